#include "ui/menus/MenuEnabling.h"

#include <gtk/gtk.h>

#include <vector>

#include "objects/core/ObjectRef.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/loop/MainLoopViews.h"
#include "support/platform/GLibOwners.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/controlbase/WindowRecord.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuHandlers.h"
#include "ui/menus/MenuItem.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/WindowList.h"
#include "ui/subpane/WindowPane.h"

namespace {

// The items below menu, depth-first, an item before its children.
template <typename F>
void ForEachItem(Menu* menu, F f) {
  for (int32_t i = 0; i < menu->Count(); ++i) {
    ObjectRef child(menu->ChildObject(i));
    Menu* element = MenuOf(child.Get(), "child->mImp");
    if (!element) continue;
    f(child.Get(), element);
    ForEachItem(element, f);
  }
}

// The input event a pass before opening ran for: its window, time and
// type. GTK stamps each event with the server's time; events without one
// (GDK_CURRENT_TIME) are never taken for the same.
struct PassMark {
  WindowPane* window = nullptr;
  guint32 time = GDK_CURRENT_TIME;
  GdkEventType type = GDK_NOTHING;
};
PassMark gLastPass;

// The mark of the event being handled now (time GDK_CURRENT_TIME: none).
PassMark CurrentEventMark(WindowPane* window) {
  PassMark mark;
  mark.window = window;
  if (GdkEventPtr event{gtk_get_current_event()}) {
    mark.time = gdk_event_get_time(event.get());
    mark.type = event->type;
  }
  return mark;
}

}  // namespace

bool MenuEnableBeforeOpening(WindowPane* window) {
  PassMark now = CurrentEventMark(window);
  if (now.time != GDK_CURRENT_TIME && now.window == gLastPass.window &&
      now.time == gLastPass.time && now.type == gLastPass.type)
    return !window || !window->EventsHeld();
  gLastPass = now;
  if (!window) {
    RuntimeUpdateMenuItems(false, nullptr);
    return true;
  }
  bool modal = window->IsModal();
  return PaneCallEvent(window, [&] { RuntimeUpdateMenuItems(modal, window); }) ==
         PaneCallResult::kAlive;
}

// Auto-enabled items are disabled; then, unless skipDefault, those with
// children, a menu handler or an Action handler are enabled, and each
// item's EnableMenu runs.
void EnableMenuBar(RuntimeObject* menuBar, RuntimeObject* window, bool skipDefault) {
  Menu* bar = MenuOf(menuBar, "menuBar->mImp");
  if (!bar) return;
  ForEachItem(bar, [](RuntimeObject*, Menu* element) {
    element->Update();
    if (element->autoEnable) element->Disable();
  });
  if (skipDefault) return;
  ForEachItem(bar, [&](RuntimeObject* item, Menu* element) {
    if (!element->autoEnable) return;
    bool enable = element->Count() > 0 || MenuItemActionEvent.IsHandled(item) ||
                  MenuWindowHandler(window, element->name) ||
                  MenuApplicationHandler(element->name);
    if (enable) element->Enable();
  });
  ForEachItem(bar, [](RuntimeObject* item, Menu*) { MenuItemEnableMenuEvent.Raise(item); });
}

extern "C" void RuntimeUpdateMenuItems(bool skipDefault, WindowPane* window) {
  if (!window) {
    WindowPane* front = WindowListFront();
    if (front && front->IsRuntimeWindow()) window = front;
  }
  RuntimeObject* object = window ? window->RunWindow() : nullptr;
  RuntimeObject* app = ApplicationObject();
  ObjectRef holdWindow(object), holdApp(app);
  RuntimeObject* menuBar = object ? WindowFields(object)->menuBar
                                  : app ? ApplicationFields(app)->menuBar : nullptr;
  ObjectRef holdBar(menuBar);
  if (menuBar) EnableMenuBar(menuBar, object, skipDefault);
  // The focused pane takes part only while it lives in the window served (a
  // pane of another window has no say in this menu bar, a closing one hears
  // nothing).
  // Each handler may close its control or the window: the window is known
  // through a PaneRef, and the pass over its controls ends when it goes.
  PaneRef windowAlive(window);
  auto gone = [&] { return window && (!windowAlive || windowAlive->EventsHeld()); };
  SubPane* focus = dynamic_cast<SubPane*>(RuntimeGetFocusView());
  if (focus && (!window || SubPane::GetOwnerWindow(focus) == window))
    PaneCallEvent(focus, [&] { focus->EnableMenuItems(); });
  if (object && !gone() && WindowFields(object)->controls) {
    std::vector<ObjectRef> controls;
    for (auto& entry : *WindowFields(object)->controls)
      if (IsControl(entry.second)) controls.emplace_back(entry.second);
    for (auto it = controls.rbegin(); it != controls.rend() && !gone(); ++it) {
      SubPane* pane = ControlPane(it->Get());
      if (pane && pane->Enabled() && pane->Shown())
        PaneCallEvent(pane, [&] { pane->EnableMenuItems(); });
    }
  }
  // Then the window and the embedded windows it serves, innermost first
  // (an embedded window that hears keys of its own is served by its
  // control's EnableMenuItems, among the controls above).
  if (window && !gone()) PaneCallEvent(window, [&] { window->EnableWindowMenuItems(); });
  if (!skipDefault && app) AppEnableMenuItemsEvent.Raise(app);
}

extern "C" void enableMenuItems() { RuntimeUpdateMenuItems(false, nullptr); }
