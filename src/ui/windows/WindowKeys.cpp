#include "ui/windows/WindowKeys.h"

#include <gtk/gtk.h>

#include <vector>

#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKKeys.h"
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
  int32_t keyCode = keyval & 0xFF;
  bool handled = false;
  if (focus && focus != window) {
    if (focus->KeyDownWide(character, modifiers, keyCode)) return true;
    GtkWidget* widget = focus->GetWidget();
    // An editable text widget handles its own keys.
    if (widget && (GTK_IS_TEXT_VIEW(widget) || GTK_IS_ENTRY(widget))) return matched;
  }
  if (!handled && window->KeyDownWide(character, modifiers, keyCode)) return true;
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
