// The Window object that the tests of controls put their controls on, and
// how those tests end. Making a Window object opens its native window, as
// for an application, and that native window holds a reference of its own:
// a test that only lets go of its own reference leaves the object, its
// native window and its maps behind. Controls are listed by name without a
// reference (as the tests of binding need them), so each goes with its own
// release and takes itself off the list; the window is closed after them.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "ui/controlbase/Control.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeObject.h"
#include "runtime/binding/DataControlLink.h"
#include "ui/controlbase/WindowControlMap.h"
#include "ui/windows/WindowObject.h"

// A Window object whose controls the test names itself.
inline RuntimeObject* NewControlWindow() {
  RuntimeObject* window = RuntimeNewObject(DefinitionRuntimeClass(WindowClassDefinition()));
  if (window && !WindowFields(window)->controls)
    WindowFields(window)->controls = new WindowControlMap();
  return window;
}

// Puts a control on the window under a name, without a reference.
inline void ListControl(RuntimeObject* window, const char* name, RuntimeObject* control) {
  ControlFieldsOf(control)->view = window;
  (*WindowFields(window)->controls)[name] = control;
}

// Lets go of the controls, then closes the window and lets go of it, and
// puts back a data control link that binds nothing.
inline void ReleaseControlsAndWindow(std::initializer_list<RuntimeObject*> controls,
                                     RuntimeObject* window) {
  for (RuntimeObject* control : controls) RuntimeUnlockObject(control);
  RuntimeCloseWindow(window);
  RuntimeUnlockObject(window);
  RegisterDataControlLink({[](RuntimeObject*, RuntimeObject*, int32_t) { return false; },
                           [](RuntimeObject*, RuntimeObject*, int32_t) {},
                           [](RuntimeObject*) {}});
}

// The number of live objects when a test starts, compared when it ends:
// whatever a test makes, it lets go of.
class LiveObjectsCheck {
 public:
  LiveObjectsCheck() : mBefore(RuntimeLiveObjectCount()) {}
  void ExpectNoneLeft() const {
    EXPECT_EQ(mBefore, RuntimeLiveObjectCount()) << "objects made by the test are still alive";
  }

 private:
  uint32_t mBefore;
};
