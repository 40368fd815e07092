// The radio buttons' group update counter, and the debugger's stop loop
// raising it around its wait once the controls layer is registered.
#include <gtest/gtest.h>

#include "controls/ControlsLayer.h"
#include "controls/radiobutton/RadioButtonGroupLock.h"
#include "runtime/debugger/DebuggerStopHolds.h"

namespace {

TEST(RadioButtonGroupLock, NestsAndNeverGoesBelowZero) {
  EXPECT_FALSE(RadioButtonGroupLocked());
  RadioButtonGroupLock();
  RadioButtonGroupLock();
  RadioButtonGroupUnlock();
  EXPECT_TRUE(RadioButtonGroupLocked());
  RadioButtonGroupUnlock();
  EXPECT_FALSE(RadioButtonGroupLocked());
  RadioButtonGroupUnlock();  // one too many
  RadioButtonGroupLock();
  EXPECT_TRUE(RadioButtonGroupLocked());
  RadioButtonGroupUnlock();
  EXPECT_FALSE(RadioButtonGroupLocked());
}

TEST(RadioButtonGroupLock, TheDebuggerStopHoldsTheGroups) {
  RegisterControlsLayer();
  DebuggerHoldUpperLayers();
  EXPECT_TRUE(RadioButtonGroupLocked());
  DebuggerReleaseUpperLayers();
  EXPECT_FALSE(RadioButtonGroupLocked());
}

}  // namespace
