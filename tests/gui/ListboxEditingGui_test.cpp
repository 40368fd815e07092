// A list box's cells edited in place with the real pointer and keyboard,
// under a window manager: a slow second click on an editable cell opens
// the editor with its text selected, typing and Return store the text
// (CellAction, then CellLostFocus), Escape keeps the old text (no
// CellAction), Tab moves to the next editable cell and Shift+Tab back, and
// a click on a check box toggles it (CellAction). The open editor is saved
// as listbox_editing.png.
#include <gtest/gtest.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "controls/editcontrol/EditControl.h"
#include "graphics/GraphicsLayer.h"
#include "listbox/TestRuntimeListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/windows/WindowSignals.h"

namespace {

class ListboxEditingGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  // Two rows of three columns of 80 pixels, rows of 16 pixels from y 21:
  // columns 0 and 2 editable, column 1 check boxes.
  void SetUp() override {
    owner.handled = {kListboxChange,     kListboxCellAction,     kListboxCellGotFocus,
                     kListboxCellLostFocus, kListboxCellTextChange, kListboxCellKeyDown};
    window = new TestWindow(320, 240);
    gtk_widget_add_events(window->TopLevel(), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                  GDK_BUTTON_RELEASE_MASK | GDK_KEY_PRESS_MASK);
    WindowConnectSignals(window);
    list = new RuntimeListbox(&owner, window, 0, R(20, 20, 280, 200), false);
    owner.list = list;
    list->SetColumnCount(3);
    for (int32_t c = 0; c < 3; ++c) CommonListboxSetWidthExpression(list, c, string("80"));
    CommonListboxComputeColumnWidths(list);
    list->SetCellText(-1, -1, string("a\tb\tc\nd\te\tf"), false);
    for (int32_t r = 0; r < 2; ++r) {
      list->FindCell(r, 0, true)->type = kCellTypeEditable;
      list->FindCell(r, 1, true)->type = kCellTypeCheckBox;
      list->FindCell(r, 2, true)->type = kCellTypeEditable;
    }
    window->Show();
  }
  void TearDown() override {
    RunCommand("xdotool mouseup 1");
    RuntimeClearTrackingView();
    if (window) window->Close();
  }
  int32_t RowY(int32_t row) { return 21 + 16 * row + 8; }
  int32_t CellX(int32_t column) { return list->Column(column).left + 40; }
  std::string ScreenMove(int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(x, y, &sx, &sy);
    return "xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy);
  }
  bool PointerAt(int32_t x, int32_t y) {
    QN::Point where = {0, 0};
    PaneMouseLocation(list, &where);
    return where.h == x && where.v == y;
  }
  // Moves the pointer there, waits until the window sees it there (the
  // window manager may still move the window), and clicks.
  bool Click(int32_t x, int32_t y) {
    bool there = PumpUntil([&] {
      return RunCommand(ScreenMove(x, y)) && PumpUntil([&] { return PointerAt(x, y); }, 500);
    });
    return there && RunCommand("xdotool click 1");
  }
  bool Keys(const std::string& keys) { return RunCommand("xdotool " + keys); }
  std::string CellText(int32_t row, int32_t column) {
    string s = list->GetCellText(true, row, column);
    return std::string(s.CString(), s.Length());
  }
  std::string EditorText() {
    string s = list->Editor()->GetText(kEncodingUTF8);
    return std::string(s.CString(), s.Length());
  }
  // The log without the keys and text changes, joined by "|".
  std::string Events() {
    std::string s;
    for (auto& l : owner.log)
      if (l.rfind("CellKeyDown", 0) != 0 && l.rfind("CellTextChange", 0) != 0)
        s += (s.empty() ? "" : "|") + l;
    return s;
  }
  std::string All() {
    std::string s;
    for (auto& l : owner.log) s += (s.empty() ? "" : "|") + l;
    return s;
  }
  bool Logged(const std::string& line) {
    for (auto& l : owner.log)
      if (l == line) return true;
    return false;
  }
  bool EditingAt(int32_t row, int32_t column) {
    return list->EditOpen() && list->EditRow() == row && list->EditColumn() == column &&
           RuntimeGetFocusView() == static_cast<LoopView*>(list->Editor());
  }
  void Screenshot(const char* name) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();
    const char* folder = getenv("QN_SCREENSHOTS");
    std::string path = std::string(folder ? folder : ".") + "/" + name;
    g_mkdir_with_parents(folder ? folder : ".", 0755);
    g_unlink(path.c_str());
    // The window's content, cut from the screen.
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(0, 0, &sx, &sy);
    EXPECT_TRUE(RunCommand("import -window root -crop 320x240+" + std::to_string(sx) + "+" +
                           std::to_string(sy) + " " + path));
  }

  TestListboxOwner owner;
  TestWindow* window = nullptr;
  RuntimeListbox* list = nullptr;
};

TEST_F(ListboxEditingGui, ASlowSecondClickEditsReturnStoresEscapeKeepsAndTabMovesOn) {
  ASSERT_NE(nullptr, list->Editor());
  // The first click selects the row; a second one within the double-click
  // time would be a double click, a slow one opens the editor.
  ASSERT_TRUE(Click(CellX(0), RowY(0)));
  ASSERT_TRUE(PumpUntil([&] { return NuListboxFirstSelectedRow(list) == 0; }));
  EXPECT_FALSE(list->EditOpen());
  WaitOutDoubleClickTime();
  owner.log.clear();
  ASSERT_TRUE(Keys("click 1"));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(0, 0); }));
  EXPECT_EQ("a", EditorText());
  EXPECT_EQ(0, list->Editor()->GetSelStart());
  EXPECT_EQ(1, list->Editor()->GetSelEnd());  // all of it selected
  EXPECT_TRUE(Logged("CellGotFocus 0 0"));
  // The editor stands over the cell's text.
  EXPECT_GT(list->Editor()->Left(), list->Column(0).left);
  EXPECT_LT(list->Editor()->Left() + list->Editor()->Width(), list->Column(0).right);
  EXPECT_EQ(21 + 2, list->Editor()->Top());
  ASSERT_TRUE(Keys("type x"));
  ASSERT_TRUE(PumpUntil([&] { return EditorText() == "x"; }));
  Screenshot("listbox_editing.png");

  // Return: the text is stored, CellAction then CellLostFocus; the list
  // has the keyboard again with the row selected.
  owner.log.clear();
  ASSERT_TRUE(Keys("key Return"));
  ASSERT_TRUE(PumpUntil([&] { return !list->EditOpen(); }));
  EXPECT_EQ("x", CellText(0, 0));
  EXPECT_EQ("CellAction 0 0|CellLostFocus 0 0|Change", Events());
  EXPECT_EQ(kCellTypeEditable, list->CellType(0, 0));
  EXPECT_EQ(0, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(static_cast<LoopView*>(list), RuntimeGetFocusView());
  EXPECT_FALSE(list->Editor()->Shown());

  // On the selected row a click on another editable cell opens it at once
  // (the last click that opened nothing is long past); Escape keeps the
  // old text and fires no CellAction.
  ASSERT_TRUE(Click(CellX(2), RowY(0)));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(0, 2); }));
  ASSERT_TRUE(Keys("type zz"));
  ASSERT_TRUE(PumpUntil([&] { return EditorText() == "zz"; }));
  owner.log.clear();
  ASSERT_TRUE(Keys("key Escape"));
  ASSERT_TRUE(PumpUntil([&] { return !list->EditOpen(); }));
  EXPECT_EQ("c", CellText(0, 2));
  EXPECT_EQ("CellLostFocus 0 2|Change", Events());

  // Tab: the edit ends as a focus change ends it and the next editable
  // cell opens (the check box column is passed over), then the next row's;
  // Shift+Tab goes back.
  WaitOutDoubleClickTime();
  ASSERT_TRUE(Click(CellX(0), RowY(0)));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(0, 0); }));
  owner.log.clear();
  ASSERT_TRUE(Keys("type y"));
  ASSERT_TRUE(PumpUntil([&] { return EditorText() == "y"; }));
  ASSERT_TRUE(Keys("key Tab"));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(0, 2); }))
      << Events() << " open " << list->EditOpen() << " at " << list->EditRow() << ","
      << list->EditColumn() << " focus " << (RuntimeGetFocusView() == static_cast<LoopView*>(list->Editor()));
  EXPECT_EQ("y", CellText(0, 0));
  EXPECT_EQ("CellAction 0 0|CellLostFocus 0 0|Change|CellGotFocus 0 2", Events());
  ASSERT_TRUE(Keys("key Tab"));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(1, 0); }));
  EXPECT_EQ(1, NuListboxFirstSelectedRow(list));
  ASSERT_TRUE(Keys("key shift+Tab"));
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(0, 2); }));
  ASSERT_TRUE(Keys("key Escape"));
  ASSERT_TRUE(PumpUntil([&] { return !list->EditOpen(); }));
}

TEST_F(ListboxEditingGui, AClickOnACheckBoxTogglesItAndABesideItDoesNot) {
  int32_t boxX = list->Column(1).left + 10;
  ASSERT_TRUE(Click(boxX, RowY(1)));
  ASSERT_TRUE(PumpUntil([&] { return Logged("CellAction 1 1"); }));
  EXPECT_EQ(1, list->FindCell(1, 1, false)->check);
  EXPECT_EQ(-1, NuListboxFirstSelectedRow(list));  // the click was the box's
  WaitOutDoubleClickTime();
  ASSERT_TRUE(Keys("click 1"));
  ASSERT_TRUE(PumpUntil([&] { return list->FindCell(1, 1, false)->check == 0; }));

  // Beside the box, in the cell: the row is selected, nothing toggles.
  owner.log.clear();
  WaitOutDoubleClickTime();
  ASSERT_TRUE(Click(list->Column(1).left + 50, RowY(1)));
  ASSERT_TRUE(PumpUntil([&] { return NuListboxFirstSelectedRow(list) == 1; }));
  EXPECT_EQ(0, list->FindCell(1, 1, false)->check);
  EXPECT_EQ("Change", Events());
}

// A CellKeyDown handler that takes Return keeps the edit open.
TEST_F(ListboxEditingGui, ACellKeyDownHandlerThatTakesReturnKeepsTheEditOpen) {
  owner.cellKeyAnswer = true;
  // A click on a row gives the window the keyboard.
  ASSERT_TRUE(Click(CellX(0), RowY(0)));
  ASSERT_TRUE(PumpUntil([&] {
    return NuListboxFirstSelectedRow(list) == 0 && !RuntimeGetTrackingView();
  }));
  list->OpenEdit(1, 2);
  ASSERT_TRUE(PumpUntil([&] { return EditingAt(1, 2); }));
  ASSERT_TRUE(Keys("key Return"));
  ASSERT_TRUE(PumpUntil([&] { return Logged("CellKeyDown 1 2 13"); }))
      << All() << " focus " << (RuntimeGetFocusView() == static_cast<LoopView*>(list->Editor()));
  EXPECT_TRUE(EditingAt(1, 2));
  owner.cellKeyAnswer = false;
  ASSERT_TRUE(Keys("key Escape"));
  ASSERT_TRUE(PumpUntil([&] { return !list->EditOpen(); }));
  EXPECT_EQ("f", CellText(1, 2));
}

}  // namespace
