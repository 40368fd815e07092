// A window's controls and menu handlers: adding them by key, the objects
// made by the window's __New member, counting and picking controls, and
// letting them go when the window closes.
#include <string>
#include <vector>

#include "objects/exceptions/ExceptionRaise.h"
#include "ui/subpane/PaneRef.h"
#include "ui/subpane/SubPane.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/controlbase/HigherControls.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"

extern "C" void WindowAddControl(RuntimeObject* window, stringStorage* nameRecord,
                                 RuntimeObject* control) {
  if (!window) {
    WindowReport(__LINE__, "self");
    return;
  }
  if (!control) return;
  WindowObject* w = WindowFields(window);
  if (!w->controls) w->controls = new WindowControlMap();
  string name(nameRecord);
  bool isControl = IsControl(control);
  int32_t index = isControl ? ControlIndex(control) : kControlNoIndex;
  if (w->controlsCreated) {
    // A control made while the window is open takes the first free index.
    for (index = 0; w->controls->count(WindowControlKey(name, index)); ++index) {
    }
    if (isControl) ControlSetIndex(control, index);
  }
  if (isControl) {
    RuntimeObject* parent = w->parentWindow;
    RuntimeViewWindow* view =
        parent ? WindowFields(parent)->nativeWindow : w->nativeWindow;
    ControlSetWindow(control, window, view);
    if (ControlName(control).IsEmpty()) ControlSetName(control, name);
  }
  std::string key = WindowControlKey(name, index);
  RuntimeObject*& slot = (*w->controls)[key];
  if (slot != control) {
    RuntimeLockObject(control);
    if (slot) RuntimeUnlockObject(slot);
    slot = control;
  }
  if (!w->controlsCreated || !isControl || IsEmbeddedWindowControl(control)) return;
  ControlAttach(control);
  SubPane* pane = ControlPane(control);
  SubPane* parentPane = pane ? pane->GetParent() : nullptr;
  // A copy of a control-array member becomes the member's sibling.
  for (auto& entry : *w->controls) {
    if (!parentPane || entry.second == control || ControlPane(entry.second) != parentPane ||
        entry.second->runtimeClass != control->runtimeClass)
      continue;
    if (SubPane* grand = parentPane->GetParent()) {
      parentPane->RemoveChild(pane);
      grand->AddChild(pane);
    }
    break;
  }
  if (pane)
    if (SubPane* up = pane->GetParent()) pane->SetPageShown(up->ChildPageShown(pane, up->PageShown()));
  // The Open handler may close the window and the pane with it.
  PaneRef alive(pane);
  ControlSendOpen(control);
  if (alive) alive->InvalidateBounds(false);
}

extern "C" void WindowAddMenuHandler(RuntimeObject* window, stringStorage* name, void* handler) {
  if (!window) {
    WindowReport(__LINE__, "self");
    return;
  }
  if (!name) {
    WindowReport(__LINE__, "name");
    return;
  }
  if (!handler) return;
  WindowObject* w = WindowFields(window);
  if (!w->menuHandlers) w->menuHandlers = new WindowMenuHandlerMap();
  (*w->menuHandlers)[string(name).CString()] = handler;
}

extern "C" RuntimeObject* WindowAllocateObject(RuntimeObject* window, RuntimeClass* classToCreate) {
  if (!classToCreate) return nullptr;
  RuntimeObject* object = RuntimeNewObject(classToCreate);
  if (object && IsControl(object)) {
    ControlSetWindow(object, window, window ? WindowFields(window)->nativeWindow : nullptr);
  }
  return object;
}

extern "C" int32_t windowControlCountGetter(RuntimeObject* window, int32_t) {
  if (!window || !WindowFields(window)->controls) return 0;
  int32_t n = 0;
  for (auto& entry : *WindowFields(window)->controls)
    if (IsControl(entry.second)) ++n;
  return n;
}

extern "C" RuntimeObject* windowControl(RuntimeObject* window, int32_t index) {
  if (window && WindowFields(window)->controls && index >= 0) {
    for (auto& entry : *WindowFields(window)->controls) {
      if (!IsControl(entry.second) || index--) continue;
      RuntimeLockObject(entry.second);
      return entry.second;
    }
  }
  RuntimeRaiseOutOfBoundsException();
  return nullptr;
}

namespace {

// The object the window's control map holds under the key; not locked.
RuntimeObject* ControlByKey(RuntimeObject* window, const std::string& key) {
  WindowControlMap* map = window ? WindowFields(window)->controls : nullptr;
  if (!map) return nullptr;
  auto found = map->find(key);
  return found == map->end() ? nullptr : found->second;
}

RuntimeObject* Locked(RuntimeObject* object) {
  if (object) RuntimeLockObject(object);
  return object;
}

}  // namespace

extern "C" RuntimeObject* RuntimeControlFetch(RuntimeObject* window, stringStorage* name) {
  return ControlByKey(window, WindowControlKey(string(name), kControlNoIndex));
}

extern "C" RuntimeObject* RuntimeControlReference(RuntimeObject* window, stringStorage* name) {
  return Locked(RuntimeControlFetch(window, name));
}

extern "C" RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window,
                                                           stringStorage* name, int32_t index) {
  // A negative index names no element (the key would be the plain name).
  if (index < 0) return nullptr;
  return Locked(ControlByKey(window, WindowControlKey(string(name), index)));
}

void WindowReleaseControls(RuntimeObject* window) {
  WindowControlMap* map = WindowFields(window)->controls;
  if (!map) return;
  // Every entry goes with its reference: a pointer the map no longer holds
  // a reference for could outlive its object. A control that the
  // application still holds forgets the window too: its link to it is not
  // counted, and the window object may go first, when the window's
  // destructor no longer finds the control in its map.
  std::vector<RuntimeObject*> objects;
  for (auto& entry : *map) {
    RuntimeObject* object = entry.second;
    if (IsControl(object) && ControlWindow(object) == window)
      ControlSetWindow(object, nullptr, nullptr);
    objects.push_back(object);
  }
  map->clear();
  for (RuntimeObject* object : objects) RuntimeUnlockObject(object);
}
