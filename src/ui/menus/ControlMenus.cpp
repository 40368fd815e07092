#include "ui/menus/ControlMenus.h"

#include "ui/controlbase/Control.h"
#include "objects/core/ObjectRef.h"
#include "ui/menus/ContextualClick.h"
#include "ui/menus/MenuItem.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/WindowObject.h"

namespace {

typedef int32_t (*ControlMenuHandlerFunction)(RuntimeObject* control, int32_t index);

// Offers the chosen item along the chain: each RectControl's
// ContextualMenuAction, up through the Parents, then the window's.
bool ActionChain(RuntimeObject* control, RuntimeObject* item) {
  ObjectRef current(control);
  ObjectRef window(ControlFieldsOf(control)->view);
  while (IsRectControl(current.Get())) {
    if (ControlContextualMenuActionEvent.Raise(current.Get(), item)) return true;
    current = ObjectRef::Adopt(ControlParentGetter(current.Get(), 0));
  }
  return window && WindowContextualMenuActionEvent.Raise(window.Get(), item);
}

}  // namespace

bool ControlFocusMenuHandler(LoopView* focus, const string& name, int32_t index) {
  SubPane* pane = dynamic_cast<SubPane*>(focus);
  RuntimeObject* control = pane ? pane->RunControl() : nullptr;
  if (!control || IsEmbeddedWindowControl(control)) return false;
  auto handler = reinterpret_cast<ControlMenuHandlerFunction>(ControlMenuHandler(control, name));
  if (!handler) return false;
  ObjectRef hold(control);
  return handler(control, index) != 0;
}

bool ControlContextualClickAt(RuntimeObject* control, int32_t x, int32_t y) {
  RuntimeObject* window = control ? ControlFieldsOf(control)->view : nullptr;
  if (!IsRectControl(control) || !window) return window && WindowContextualClick(window, x, y);
  ObjectRef hold(control);
  ObjectRef holdWindow(window);
  ObjectRef base = ObjectRef::Adopt(MenuItemNew());
  if (!base) {
    ControlReport(__LINE__, "sDisplay");
    return false;
  }
  // Each control is asked with the point relative to its own pane.
  ObjectRef current(control);
  bool built = false;
  while (IsRectControl(current.Get())) {
    SubPane* pane = ControlPane(current.Get());
    int32_t left = pane ? pane->Left() : 0, top = pane ? pane->Top() : 0;
    if (ControlConstructContextualMenuEvent.IsHandled(current.Get()) &&
        ControlConstructContextualMenuEvent.Raise(current.Get(), base.Get(), x - left, y - top)) {
      built = true;
      break;
    }
    current = ObjectRef::Adopt(ControlParentGetter(current.Get(), 0));
  }
  if (!built) return WindowContextualClick(window, x, y);
  ObjectRef chosen = ObjectRef::Adopt(ContextualMenuPopUpBase(window, base.Get(), x, y));
  if (!chosen) return false;
  return ActionChain(control, chosen.Get());
}
