// What a control names without holding it (its linked control, its
// initial parent) is forgotten when that control is finalized.
#include <gtest/gtest.h>

#include "controls/base/Control.h"
#include "objects/classes/DefinitionConverter.h"
#include "ui/windows/WindowObject.h"

namespace {

RuntimeObject* New(ObjectDefinition* definition) {
  return RuntimeNewObject(DefinitionRuntimeClass(definition));
}

TEST(ControlLifetime, AFinalizedControlIsNoLongerNamedByTheControlsOfItsWindow) {
  RuntimeObject* window = New(WindowClassDefinition());
  RuntimeObject* gone = New(RectControlClassDefinition());
  RuntimeObject* stays = New(RectControlClassDefinition());
  EXPECT_EQ(ControlFieldsOf(gone)->index, QN_CONTROL_NO_INDEX);
  WindowFields(window)->controls = new WindowControlMap();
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

}  // namespace
