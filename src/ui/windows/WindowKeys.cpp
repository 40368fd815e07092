#include "ui/windows/WindowKeys.h"

#include <gtk/gtk.h>

#include <vector>

#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/menus/MenuPopUp.h"
#include "ui/menus/MenuShortcutKeys.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"

namespace {

enum : uint32_t {
  kKeyShiftLeft = 0xFFE1,
  kKeyHyperEnd = 0xFFE7,  // Shift, Control, Caps Lock, Shift Lock below it
  kKeyAltLeft = 0xFFE9,
  kKeyAltRight = 0xFFEA,
  kKeyF10 = 0xFFC7,
  kKeyMenu = 0xFF67,
};

// The Tab order: the window itself stands before the first pane, and only
// panes that can take the focus count.
SubPane* TabTarget(WindowPane* window, SubPane* focus, bool backwards) {
  std::vector<SubPane*> order;
  for (SubPane* pane : window->Panes())
    if (pane->CanTakeFocus()) order.push_back(pane);
  if (order.empty()) return nullptr;
  int32_t at = -1;
  SubPane* entry = focus && focus != window ? focus->GetOwner() : nullptr;
  for (size_t i = 0; i < order.size(); ++i)
    if (order[i] == entry || order[i] == focus) at = (int32_t)i;
  if (!focus) return order.front();
  int32_t n = (int32_t)order.size();
  if (backwards) return at > 0 ? order[at - 1] : order[n - 1];
  return at + 1 < n ? order[at + 1] : order[0];
}

// Return is the focused widget's own, not the default button's: a button
// (a push button acts, a check box or radio button is clicked) and the
// entry of an editable combo.
bool TakesReturn(GtkWidget* widget) {
  if (GTK_IS_BUTTON(widget)) return true;
  return GTK_IS_COMBO(widget) && gtk_editable_get_editable(GTK_EDITABLE(GTK_COMBO(widget)->entry));
}

// Tab and Shift+Tab move the focus in the window's order from every pane,
// a text field included: GTK's own focus chain (its GtkFixed orders
// widgets by their place) is never a second order. With Control or Alt,
// Tab is not the window's.
bool MovesFocus(int32_t character, int32_t modifiers) {
  return character == 9 && !(modifiers & (kModifierControl | kModifierOption | kModifierCommand));
}

// A text field whose keys GTK handles: an editable entry, or the editable
// text view of a multi-line field (its pane's widget is the scrolled
// window around it). A read-only one leaves its keys to the window.
bool EditableText(GtkWidget* widget) {
  if (GTK_IS_SCROLLED_WINDOW(widget)) widget = gtk_bin_get_child(GTK_BIN(widget));
  if (widget && GTK_IS_ENTRY(widget)) return gtk_editable_get_editable(GTK_EDITABLE(widget));
  if (widget && GTK_IS_TEXT_VIEW(widget)) return gtk_text_view_get_editable(GTK_TEXT_VIEW(widget));
  return false;
}

}  // namespace

bool WindowHandleKey(WindowPane* window, uint32_t keyval, uint32_t state) {
  int32_t modifiers = GTKSetModifierMask(state);
  if (keyval >= kKeyShiftLeft && keyval < kKeyHyperEnd) return false;
  if (keyval == kKeyAltLeft || keyval == kKeyAltRight) {
    GTKSetModifierMask(state | GDK_MOD1_MASK);
    return false;
  }
  SubPane* focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  // The contextual menu's keys: Shift+F10, and the keyboard's Menu key,
  // which is no character (its low byte would read as "g"). A contextual
  // menu that showed took the key, chosen from or not; when none showed,
  // Shift+F10 goes on as a key, and GTK has the Menu key for the focused
  // widget's own menu.
  bool menuKey = keyval == kKeyMenu && modifiers == 0;
  if ((keyval == kKeyF10 && modifiers == kModifierShift) || menuKey) {
    int32_t x = focus ? focus->Left() : 0, y = focus ? focus->Top() : 0;
    uint32_t shown = MenuPopUpsShown();
    if (window->ContextualMenuKey(x, y) || MenuPopUpsShown() != shown) return true;
    if (menuKey) return false;
  }
  int32_t character = GTKKeyvalToChar(keyval);
  char text[2] = {(char)character, 0};
  bool matched = false;
  if (MenuHandleShortcut(text, modifiers, window, &matched)) return true;
  // The caller holds the window; a menu handler may still have closed it,
  // or moved the focus.
  if (window->EventsHeld()) return true;
  focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  int32_t keyCode = keyval & 0xFF;
  if (focus && focus != window) {
    bool handled = false;
    PaneCallResult call = PaneCallEvent(
        focus, [&] { handled = focus->KeyDownWide(character, modifiers, keyCode); });
    if (call == PaneCallResult::kDied || handled || window->EventsHeld()) return true;
    GtkWidget* widget = call == PaneCallResult::kAlive ? focus->GetWidget() : nullptr;
    // An editable text field handles its own keys (Escape and Return
    // included), one line or several alike; Tab moves the focus.
    if (widget && EditableText(widget) && !MovesFocus(character, modifiers)) return matched;
    if ((character == 13 || character == 3) && widget && TakesReturn(widget)) {
      if (GTK_IS_BUTTON(widget) && GTK_WIDGET_IS_SENSITIVE(widget)) gtk_widget_activate(widget);
      return true;
    }
  }
  if (window->KeyDownWide(character, modifiers, keyCode) || window->EventsHeld()) return true;
  if (MovesFocus(character, modifiers)) {
    // The window's KeyDown may have moved the focus, or closed its pane.
    focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
    SubPane* target = TabTarget(window, focus, (modifiers & kModifierShift) != 0);
    if (target && target != focus) {
      target->FocusByTab();
      SubPane::SetFocus(target);
    }
    // Taken even where the focus stays: GTK would move it in its order.
    return true;
  }
  if (character == 27) {
    if (SubPane* button = window->FindCancelButton()) {
      button->PressButton();
      return true;
    }
  } else if (character == 13 || character == 3) {
    if (SubPane* button = window->FindDefaultButton()) {
      button->PressButton();
      return true;
    }
  }
  return matched;
}
