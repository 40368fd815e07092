// Contextual clicks on windows: the menu the application builds, popped up
// at the click.
#include "ui/windows/ContextualClick.h"

#include "objects/core/ObjectRef.h"
#include "ui/controlbase/Control.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuItem.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowObject.h"

namespace {

// Descending from the window through the topmost shown pane under the
// point at each level: the control of the innermost pane that has one, or
// null.
RuntimeObject* ControlAt(SubPane* window, int32_t x, int32_t y) {
  RuntimeObject* found = nullptr;
  for (SubPane* pane = window->ShownChildAt(x, y); pane; pane = pane->ShownChildAt(x, y))
    if (pane->RunControl()) found = pane->RunControl();
  return found;
}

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

RuntimeObject* ContextualMenuPopUpBase(RuntimeObject* window, RuntimeObject* base, int32_t x,
                                       int32_t y) {
  Menu* menu = MenuOf(base, "base->mImp");
  if (!menu || menu->Count() == 0) return nullptr;
  Menu* last = MenuOf(menu->ChildObject(menu->Count() - 1), "last");
  if (last && last->text.CompareWithCase("-") == 0) menu->RemoveAt(menu->Count() - 1);
  if (menu->Count() == 0) return nullptr;
  RuntimeViewWindow* view = WindowFields(window)->nativeWindow;
  QN::Rect content = {0, 0, 0, 0};
  if (view) WindowGetContentBounds(view, &content);
  return RuntimeMenuItemPopUp(base, content.left + x, content.top + y);
}

bool WindowContextualClick(RuntimeObject* window, int32_t x, int32_t y) {
  if (!window) {
    MenuReport(__LINE__, "wnd", "../Common/runctl");
    return false;
  }
  ObjectRef hold(window);
  ObjectRef base = ObjectRef::Adopt(MenuItemNew());
  if (!base) {
    MenuReport(__LINE__, "sDisplay", "../Common/runctl");
    return false;
  }
  // The event's answer only ends a walk through controls; the menu it
  // built shows either way.
  WindowConstructContextualMenuEvent.Raise(window, base.Get(), x, y);
  ObjectRef chosen = ObjectRef::Adopt(ContextualMenuPopUpBase(window, base.Get(), x, y));
  if (!chosen) return false;
  return WindowContextualMenuActionEvent.Raise(window, chosen.Get());
}

bool ViewContextualClick(RuntimeViewWindow* view, int32_t x, int32_t y) {
  RuntimeObject* window = view->Object();
  if (!window) return false;
  RuntimeObject* control = ControlAt(view, x, y);
  if (control) {
    ObjectRef hold(control);
    return ControlContextualClickAt(control, x, y);
  }
  return WindowContextualClick(window, x, y);
}

bool RuntimeViewWindow::ContextualMenuKey(int32_t x, int32_t y) {
  return !ViewClosing() && ViewContextualClick(this, x, y);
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
