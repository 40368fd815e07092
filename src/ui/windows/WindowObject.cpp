// The Window object's life: the initializer, the implicit windows, opening
// the native window, the walk that sends Open, showing, hiding, closing
// and the finalizer.
#include "ui/windows/WindowObject.h"

#include <string>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionQueries.h"
#include "runtime/loop/MainLoop.h"
#include "support/records/Hook.h"
#include "support/report/FailureReport.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/windows/WindowObjectInternal.h"

namespace {

// Takes a window object from creation through opening, showing and closing to the release of what
// its fields hold. RuntimeCreateWindow raises Layout and makes the two maps, then splits: a
// ContainerControl gets its controls at once, while any other window goes through WindowObjectOpen
// to WindowOpenNative. Open events are a separate step, sent by WindowDefaultConstructor for
// ordinary windows and by WindowObjectOpen for containers. Showing and hiding depend on
// nativeWindow, which may turn null when application code runs. The map of implicit windows is
// shared by RuntimeGetImplicitWindow, RuntimeCreateWindow and WindowForgetImplicit.
typedef ObjectDefinition* (*ClassGetter)();
QN_HOOK(ClassGetter, gContainerControlClass, "RegisterContainerControlClass");

// Class name to its implicit window (null until one is made).
std::map<std::string, RuntimeObject*>* gImplicitWindows = nullptr;

std::string ClassName(RuntimeObject* window) {
  RuntimeClass* c = window->runtimeClass;
  return c && c->className ? std::string(string(c->className).CString()) : std::string();
}

void DestroyMaps(WindowObject* w) {
  delete w->controls;
  w->controls = nullptr;
  delete w->menuHandlers;
  w->menuHandlers = nullptr;
}

void ReleaseField(RuntimeObject** field) {
  // The field is cleared before the unlock, so code that runs because of the release finds null
  // instead of a dying object.
  RuntimeObject* old = *field;
  *field = nullptr;
  if (old) RuntimeUnlockObject(old);
}

void ReleaseString(stringStorage** field) {
  stringStorage* old = *field;
  *field = nullptr;
  string::Adopt(old);
}

}  // namespace

WindowFrameKind WindowKindOfFrame(int32_t frame) {
  // Indexed by Frame: Frame 3 gives {1, 0}, kind 1 with placement 0. The bound tested below must
  // follow the table's last index, 10.
  static const WindowFrameKind kTable[] = {{8, 4}, {3, 2},  {2, 2},  {1, 0}, {4, 2}, {5, 2},
                                           {6, 4}, {9, 0}, {10, 0}, {11, 4}, {12, 0}};
  // Any other Frame opens a document window rather than an undefined kind.
  if (frame < 0 || frame > 10) return {8, 4};
  return kTable[frame];
}

void WindowReport(int line, const char* condition, const char* message) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/ClassLib/RuntimeWindow",
                       line, condition, message);
}

void RegisterContainerControlClass(ObjectDefinition* (*getter)()) {
  gContainerControlClass.Set(getter);
}

// The getter is tested before it is called, so until one is registered every window counts as an
// ordinary one.
bool WindowIsContainerControl(RuntimeObject* window) {
  return window && gContainerControlClass &&
         RuntimeObjectIsaDefinition(window, gContainerControlClass());
}

void WindowForgetImplicit(RuntimeObject* window) {
  WindowObject* w = WindowFields(window);
  if (!w->implicit || !gImplicitWindows) return;
  w->implicit = 0;
  auto it = gImplicitWindows->find(ClassName(window));
  if (it != gImplicitWindows->end() && it->second == window) {
    // The entry goes before the unlock, which may free the window and would leave a dead pointer
    // in the map. With the entry gone, a new window of the class becomes implicit only after
    // RuntimeGetImplicitWindow has asked for it again.
    gImplicitWindows->erase(it);
    RuntimeUnlockObject(window);
  }
}

extern "C" RuntimeObject* RuntimeGetImplicitWindow(stringStorage* className) {
  if (!gImplicitWindows) gImplicitWindows = new std::map<std::string, RuntimeObject*>();
  std::string name = className ? string(className).CString() : "";
  auto it = gImplicitWindows->find(name);
  // A miss leaves a null entry behind as a request, which RuntimeCreateWindow fills with the next
  // ordinary window of that class.
  if (it == gImplicitWindows->end()) {
    (*gImplicitWindows)[name] = nullptr;
    return nullptr;
  }
  // This lock belongs to the caller; the map holds its own, taken in RuntimeCreateWindow.
  if (it->second) RuntimeLockObject(it->second);
  return it->second;
}

extern "C" void RuntimeCreateWindow(RuntimeObject* window) {
  WindowObject* w = WindowFields(window);
  w->embeddedWidthSet = w->embeddedHeightSet = 0;
  bool container = WindowIsContainerControl(window);
  if (!container && gImplicitWindows) {
    auto it = gImplicitWindows->find(ClassName(window));
    // Only a null entry is filled: the first window made after the request becomes the implicit
    // one, and further windows of the class leave it alone.
    if (it != gImplicitWindows->end() && !it->second) {
      it->second = window;
      w->implicit = 1;
      RuntimeLockObject(window);
    }
  }
  if (container && !w->embeddingControl)
    w->embeddingControl = HigherControls().newEmbeddedWindowControl(window);
  // Layout comes before the native window exists, and CreateControls comes after the maps are in
  // place.
  WindowLayoutEvent.Raise(window);
  if (!w->controls) w->controls = new WindowControlMap();
  if (!w->menuHandlers) w->menuHandlers = new WindowMenuHandlerMap();
  if (container) {
    WindowCreateControlsEvent.Raise(window);
    w->controlsCreated = 1;
  } else {
    WindowObjectOpen(window, 0);
  }
}

bool WindowOpenNative(RuntimeObject* window, int32_t defaultPlacement) {
  WindowObject* w = WindowFields(window);
  if (w->nativeWindow) return true;
  w->opened = 1;
  WindowFrameKind frame = WindowKindOfFrame(w->frame);
  QN::Rect placed = w->bounds;
  // A placement of 0 on the object defers to the frame: Frame 1 then gives kind 3 and placement 2.
  // The rectangle is moved in place and replaces the design-time bounds below.
  WindowPlace(&placed, w->placement ? w->placement : frame.placement, frame.kind);
  w->placedBounds = w->restoreBounds = placed;
  w->bounds = placed;
  // Keeps the object alive through the opening steps, so that w can still be read after them.
  ObjectRef hold(window);
  RuntimeViewWindow* view = new RuntimeViewWindow(window, placed, frame.kind);
  view->SetPlacementCode(w->placement == 1 ? -1 : w->placement == 2 ? -3 : -2);
  // The opening steps call into the application, which may close the
  // window meanwhile.
  if (view->LockChain()) {
    view->Open();
    view->UnlockChain();
  }
  if (w->nativeWindow) HigherControls().updatePanelVisibility(window);
  // The answer comes from the field and not from the local view, which may be gone if the window
  // was closed while it opened.
  return w->nativeWindow != nullptr;
}

extern "C" void WindowObjectOpen(RuntimeObject* window, int32_t defaultPlacement) {
  if (!window) return;
  WindowOpenNative(window, defaultPlacement);
  // WindowDefaultConstructor skips containers, so they get their Open events here.
  if (WindowIsContainerControl(window)) WindowSendOpenEvents(window);
}

void WindowSendOpenEvents(RuntimeObject* window) {
  // Children come first, depth first: a window with a button and a container holding a field sends
  // Open to the button, the field, the container, then the window. A container takes the recursive
  // branch only, so its Open is not sent twice.
  for (ObjectRef& control : WindowControlObjects(window)) {
    if (WindowIsContainerControl(control.Get())) {
      WindowSendOpenEvents(control.Get());
      continue;
    }
    if (IsControl(control.Get())) ControlSendOpen(control.Get());
  }
  WindowOpenEvent.Raise(window);
}

extern "C" void WindowDefaultConstructor(RuntimeObject* window) {
  if (!window || WindowIsContainerControl(window)) return;
  ObjectRef hold(window);
  WindowSendOpenEvents(window);
}

// Showing and hiding

extern "C" void RuntimeShowWindow(RuntimeObject* window) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  // Recorded even when there is nothing to show yet. An embedded container has no native window of
  // its own and is shown through its embedding control, once it has a parent.
  w->visible = 1;
  if (RuntimeViewWindow* view = w->nativeWindow) {
    view->Show();
    view->FlushShow();
  } else if (w->embeddingControl && w->parentWindow) {
    ControlSetVisible(w->embeddingControl, true);
  }
}

extern "C" void RuntimeShowAsWindow(RuntimeObject* window) {
  if (window && !WindowFields(window)->nativeWindow) WindowOpenNative(window, 0);
}

extern "C" void RuntimeHideWindow(RuntimeObject* window) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  w->visible = 0;
  if (RuntimeViewWindow* view = w->nativeWindow) view->Hide();
  else if (w->embeddingControl && w->parentWindow)
    ControlSetVisible(w->embeddingControl, false);
}

extern "C" void RuntimeShowWithinWindow(RuntimeObject* window, RuntimeObject* parent,
                                        int32_t facing) {
  if (!window) return;
  if (!parent) {
    RuntimeShowWindow(window);
    return;
  }
  WindowObject* w = WindowFields(window);
  w->visible = 1;
  if (!w->nativeWindow && !WindowOpenNative(window, 0)) return;
  w->nativeWindow->Show();
  w->nativeWindow->ShowWithin(WindowFields(parent)->nativeWindow, facing);
}

extern "C" void RuntimeShowModalWithinWindow(RuntimeObject* window, RuntimeObject* parent) {
  if (!window) return;
  WindowObject* w = WindowFields(window);
  if (!w->nativeWindow && !WindowOpenNative(window, 0)) return;
  w->visible = 1;
  // Events handled in the loop below may drop the last other reference. With the object held, w
  // stays readable and a nativeWindow that has become null ends the loop.
  ObjectRef hold(window);
  w->nativeWindow->Show();
  w->nativeWindow->ShowWithin(parent ? WindowFields(parent)->nativeWindow : nullptr, -1);
  while (w->nativeWindow && w->nativeWindow->IsVisible()) RuntimeDoEventsOnce(true);
}

extern "C" void RuntimeCloseWindow(RuntimeObject* window) {
  if (window) WindowCloseWithControls(window, false);
}

extern "C" bool WindowCancelClose(RuntimeObject* window, bool appQuitting) {
  return WindowCancelCloseEvent.Raise(window, appQuitting);
}

extern "C" bool WindowConstructContextualMenu(RuntimeObject* window, RuntimeObject* base,
                                              int32_t x, int32_t y) {
  return WindowConstructContextualMenuEvent.Raise(window, base, x, y);
}

extern "C" bool WindowContextualMenuAction(RuntimeObject* window, RuntimeObject* item) {
  return WindowContextualMenuActionEvent.Raise(window, item);
}

// The end

extern "C" void RuntimeViewDestructor(RuntimeObject* window) {
  WindowObject* w = WindowFields(window);
  ReleaseField(&w->graphics);
  // The controls are released while the maps still exist; the embedding control and the parent go
  // last.
  WindowReleaseControls(window);
  DestroyMaps(w);
  ReleaseString(&w->title);
  ReleaseField(&w->backdrop);
  ReleaseField(&w->mouseCursor);
  ReleaseString(&w->balloonHelp);
  ReleaseString(&w->floaterProcess);
  ReleaseString(&w->initialParent);
  ReleaseField(&w->menuBar);
  ReleaseField(&w->embeddingControl);
  ReleaseField(&w->parentWindow);
}
