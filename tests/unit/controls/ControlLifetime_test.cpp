// What a control names without holding it (its linked control, its
// initial parent, its window) is forgotten when that object goes.
#include <gtest/gtest.h>

#include "controls/ControlsLayer.h"
#include "ui/controlbase/Control.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowObjectInternal.h"

namespace {

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

TEST(ControlLifetime, AFinalizedControlIsNoLongerNamedByTheControlsOfItsWindow) {
  RuntimeObject* window = New(WindowClassDefinition());
  RuntimeObject* gone = New(RectControlClassDefinition());
  RuntimeObject* stays = New(RectControlClassDefinition());
  EXPECT_EQ(ControlFieldsOf(gone)->index, QN_CONTROL_NO_INDEX);
  if (!WindowFields(window)->controls) WindowFields(window)->controls = new WindowControlMap();
  (*WindowFields(window)->controls)["Stays"] = stays;  // the map's reference is ours
  ControlFieldsOf(gone)->view = window;
  ControlFieldsOf(stays)->view = window;
  ControlFieldsOf(stays)->initialParent = gone;
  ControlFieldsOf(stays)->linkedControl = gone;
  RuntimeUnlockObject(gone);
  EXPECT_EQ(ControlFieldsOf(stays)->initialParent, nullptr);
  EXPECT_EQ(ControlFieldsOf(stays)->linkedControl, nullptr);
  RuntimeUnlockObject(window);
}

// A window that lets its controls go (as it closes) unlinks those the
// application still holds: the window object may then go first, and the
// control's end must not read it.
TEST(ControlLifetime, AControlHeldPastItsWindowsCloseForgetsTheWindow) {
  RegisterControlsLayer();  // the windows learn what a control is from it
  RuntimeObject* window = New(WindowClassDefinition());
  RuntimeObject* control = New(RectControlClassDefinition());
  if (!WindowFields(window)->controls) WindowFields(window)->controls = new WindowControlMap();
  RuntimeLockObject(control);  // the map's reference
  (*WindowFields(window)->controls)["Held"] = control;
  ControlFieldsOf(control)->view = window;
  WindowReleaseControls(window);
  EXPECT_EQ(ControlFieldsOf(control)->view, nullptr);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(control);  // the application's
}

}  // namespace
