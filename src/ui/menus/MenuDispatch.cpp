// Menu dispatch: a chosen item goes to the focus control, the window and
// the windows embedded in it (innermost first), the application, the item's
// Action event and the focus pane's built-in command, until one handles it.
#include <string>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/menus/ControlMenus.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuDispatch.h"
#include "ui/menus/MenuItem.h"
#include "ui/subpane/SubPane.h"
#include "ui/menus/MenuEnabling.h"
#include "ui/menus/MenuHandlers.h"
#include "ui/subpane/WindowList.h"
#include "ui/controlbase/WindowRecord.h"
#include "support/records/Hook.h"
#include "ui/subpane/WindowPane.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneRef.h"

namespace {

QN_HOOK(MenuControlHooks, gHooks, "RegisterMenuControlHooks");

typedef int32_t (*WindowMenuHandler)(RuntimeObject* window, int32_t index);
typedef int32_t (*ApplicationMenuHandler)(RuntimeObject* app, int32_t index, RuntimeObject* item);

// The window and the windows embedded in it, innermost last.
std::vector<ObjectRef> Collect(RuntimeObject* window) {
  std::vector<ObjectRef> windows;
  windows.emplace_back(window);
  if (gHooks->embeddedWindows) {
    std::vector<RuntimeObject*> embedded;
    gHooks->embeddedWindows(window, &embedded);
    for (RuntimeObject* w : embedded) windows.emplace_back(w);
  }
  return windows;
}

bool TryWindows(RuntimeObject* window, const string& name, int32_t index) {
  std::vector<ObjectRef> windows = Collect(window);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (auto handler = (WindowMenuHandler)MenuWindowHandler(it->Get(), name))
      if (handler(it->Get(), index)) return true;
  return false;
}

// The focus control takes the item; a control standing for an embedded
// window has no menu handlers of its own, so that window and the windows
// inside it are asked instead, innermost first.
bool TryFocus(LoopView* focus, const string& name, int32_t index) {
  RuntimeObject* inner = gHooks->focusEmbeddedWindow ? gHooks->focusEmbeddedWindow(focus) : nullptr;
  if (inner) {
    ObjectRef hold(inner);
    return TryWindows(inner, name, index);
  }
  return ControlFocusMenuHandler(focus, name, index);
}

}  // namespace

void RegisterMenuControlHooks(const MenuControlHooks& hooks) { gHooks.Fill(hooks); }

bool MenuDispatchItem(RuntimeObject* item, WindowPane* window) {
  if (!item) {
    RuntimeRaiseNilObjectException();
    return false;
  }
  Menu* element = MenuOf(item);
  if (!element) return false;
  ObjectRef holdItem(item);
  if (!window) window = WindowListFront();
  LoopView* focus = RuntimeGetFocusView();
  // A handler may close the focused pane: it is known through a PaneRef
  // afterwards, not by an address that a new pane may have taken.
  PaneRef focusPane(dynamic_cast<SubPane*>(focus));
  string name = element->name;
  int32_t index = element->index;
  bool handled = false;
  if (RuntimeObject* windowObject = window ? window->RunWindow() : nullptr) {
    ObjectRef holdWindow(windowObject);
    if (focus) handled = TryFocus(focus, name, index);
    if (!handled) handled = TryWindows(holdWindow.Get(), name, index);
  }
  if (!handled) {
    if (auto handler = (ApplicationMenuHandler)MenuApplicationHandler(name)) {
      ObjectRef app(ApplicationObject());
      handled = handler(app.Get(), index, item) != 0;
    }
  }
  if (!handled) handled = MenuItemActionEvent.Raise(item);
  if (!handled && focusPane && focusPane.Get() == RuntimeGetFocusView()) {
    SubPane* pane = focusPane.Get();
    PaneCallEvent(pane, [&] { handled = pane->HandleMenuCommand(item); });
  }
  if (handled) enableMenuItems();
  return handled;
}
