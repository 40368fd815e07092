// Which entry points need the GUI: the static rows as the build recorded
// them, any other entry by the GUI layers' functions, and nothing from the
// record while no functions were handed over (as in programs that link the
// GUI libraries themselves).
#include <gtest/gtest.h>

#include "runtime/core/RuntimeMain.h"
#include "runtime/linking/GuiEntryPoints.h"

namespace {

int gWindow, gDraw, gText, gSocket;

class GuiEntryPointsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    RegisterGuiEntryRows(nullptr, 0, nullptr, 0);
    RegisterGuiEntryPoints(nullptr, 0);
  }

  // The GUI layers' functions: the drawing's, the window's and one the
  // program does not link.
  void* const functions_[3] = {&gDraw, nullptr, &gWindow};
  // Rows 0 and 2 are recorded as needing the GUI.
  const RelocEntry rows_[4] = {{"NewWindow", &gWindow, 0, 0},
                               {"Len", &gText, 0, 0},
                               {"DrawLine", &gDraw, 0, 0},
                               {"OpenSocket", &gSocket, 0, 0}};
  const uint16_t guiRows_[2] = {0, 2};
};

TEST_F(GuiEntryPointsTest, StaticRowsFromTheRecordOtherEntriesFromTheFunctions) {
  RegisterGuiEntryPoints(functions_, 3);
  RegisterGuiEntryRows(rows_, 4, guiRows_, 2);
  // Entries added at run time (a class's, a plug-in's) live outside the rows.
  const RelocEntry added[] = {{"DrawLineAgain", &gDraw, 0, 0},
                              {"LenAgain", &gText, 0, 0},
                              {"App", (void*)&RuntimeRegisterAppObject, 0, 0}};
  const struct {
    const RelocEntry* entry;
    bool gui;
  } cases[] = {{&rows_[0], true},  {&rows_[1], false}, {&rows_[2], true}, {&rows_[3], false},
               {&added[0], true},  {&added[1], false}, {&added[2], true}, {nullptr, false}};
  for (const auto& c : cases)
    EXPECT_EQ(c.gui, IsGuiEntryPoint(c.entry)) << (c.entry ? c.entry->name : "null");
  // The record alone answers a static row: one recorded wrongly shows it.
  const uint16_t shifted[2] = {1, 3};
  RegisterGuiEntryRows(rows_, 4, shifted, 2);
  EXPECT_FALSE(IsGuiEntryPoint(&rows_[0]));
  EXPECT_TRUE(IsGuiEntryPoint(&rows_[3]));
  EXPECT_TRUE(IsGuiEntryPoint(&added[0]));
}

TEST_F(GuiEntryPointsTest, WithoutTheFunctionsTheRecordIsNotUsed) {
  RegisterGuiEntryRows(rows_, 4, guiRows_, 2);
  EXPECT_FALSE(IsGuiEntryPoint(&rows_[0]));
  const RelocEntry app = {"App", (void*)&RuntimeRegisterAppObject, 0, 0};
  EXPECT_TRUE(IsGuiEntryPoint(&app)) << "registering an application needs the GUI";
}

TEST_F(GuiEntryPointsTest, WithoutARecordTheRowsAreAnsweredByTheFunctions) {
  RegisterGuiEntryPoints(functions_, 3);
  RegisterGuiEntryRows(rows_, 4, nullptr, 0);
  EXPECT_TRUE(IsGuiEntryPoint(&rows_[0]));
  EXPECT_FALSE(IsGuiEntryPoint(&rows_[1]));
  EXPECT_TRUE(IsGuiEntryPoint(&rows_[2]));
}

}  // namespace
