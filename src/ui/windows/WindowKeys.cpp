#include "ui/windows/WindowKeys.h"

#include <gtk/gtk.h>

#include <vector>

#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKKeys.h"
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

// GTK moves Tab among the widgets it can focus; a pane whose widget it
// cannot focus (a canvas that accepts the focus) is passed over there, and
// is reached in the runtime's order instead.
SubPane* PaneGTKPassesOver(WindowPane* window, SubPane* focus, GtkWidget* widget,
                           int32_t character, int32_t modifiers) {
  if (character != 9 || (modifiers & (kModifierControl | kModifierOption | kModifierCommand)))
    return nullptr;
  if (GTK_IS_TEXT_VIEW(widget) && gtk_text_view_get_accepts_tab(GTK_TEXT_VIEW(widget)))
    return nullptr;
  SubPane* target = TabTarget(window, focus, (modifiers & kModifierShift) != 0);
  if (!target || target == focus) return nullptr;
  GtkWidget* own = target->GetWidget();
  return own && gtk_widget_get_can_focus(own) ? nullptr : target;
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
  if (keyval == kKeyF10 && modifiers == kModifierShift) {
    int32_t x = focus ? focus->Left() : 0, y = focus ? focus->Top() : 0;
    if (window->ContextualMenuKey(x, y)) return true;
  }
  int32_t character = GTKKeyvalToChar(keyval);
  char text[2] = {(char)character, 0};
  bool matched = false;
  if (MenuHandleShortcut(text, modifiers, window, &matched)) return true;
  // The caller holds the window; a menu handler may still have closed it,
  // or moved the focus.
  if (window->Closing()) return true;
  focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  int32_t keyCode = keyval & 0xFF;
  if (focus && focus != window) {
    bool handled = false;
    PaneCallResult call = PaneCallApplication(
        focus, [&] { handled = focus->KeyDownWide(character, modifiers, keyCode); });
    if (call == PaneCallResult::kDied || handled || window->Closing()) return true;
    GtkWidget* widget = call == PaneCallResult::kAlive ? focus->GetWidget() : nullptr;
    // An editable text widget handles its own keys.
    if (widget && (GTK_IS_TEXT_VIEW(widget) || GTK_IS_ENTRY(widget))) {
      SubPane* target = PaneGTKPassesOver(window, focus, widget, character, modifiers);
      if (!target) return matched;
      target->FocusByTab();
      SubPane::SetFocus(target);
      return true;
    }
    if ((character == 13 || character == 3) && widget && TakesReturn(widget)) {
      if (GTK_IS_BUTTON(widget) && GTK_WIDGET_IS_SENSITIVE(widget)) gtk_widget_activate(widget);
      return true;
    }
  }
  if (window->KeyDownWide(character, modifiers, keyCode) || window->Closing()) return true;
  if (character == 9 && !(modifiers & (kModifierControl | kModifierOption | kModifierCommand))) {
    SubPane* target = TabTarget(window, focus, (modifiers & kModifierShift) != 0);
    if (target && target != focus) {
      target->FocusByTab();
      SubPane::SetFocus(target);
      return true;
    }
    return matched;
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
