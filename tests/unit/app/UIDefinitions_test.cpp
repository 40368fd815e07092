// The window layer's classes and global functions find their routines in
// the entry-point table.
#include <gtest/gtest.h>

#include "DefinitionEntryRows.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "ui/input/Keyboard.h"
#include "ui/input/MouseCursor.h"
#include "ui/input/Screen.h"

namespace {

// The getters are called one by one and each resulting definition is checked as a whole, so a
// class added to this list needs no further code.
TEST(UIDefinitions, EveryRoutineStandsInTheEntryPointTable) {
  for (auto getter : {KeyboardClassDefinition, ScreenClassDefinition, MouseCursorClassDefinition,
                      CursorsClassDefinition})
    ExpectEveryRoutineInTable(getter());
}

TEST(UIDefinitions, GlobalFunctionsFindTheirRoutines) {
  for (const char* name : {"Keyboard", "Screen", "ScreenCount", "FontCount", "Font", "ArrowCursor",
                           "WatchCursor", "IBeamCursor"}) {
    // A missing row must stop the test here, because the next check reads through the pointer.
    const MemberRow* row = FindIntrinsicFunction(name);
    ASSERT_NE(nullptr, row) << name;
    EXPECT_NE(nullptr, row->routine) << name;
  }
}

}  // namespace
