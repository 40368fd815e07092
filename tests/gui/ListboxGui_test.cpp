// A list box with three columns and a header, under a window manager, used
// with the real pointer: clicks on a heading sort by its column and flip the
// direction, the pointer near a divider shows the resize cursor, and a
// divider dragged with the button held resizes its column. Each step waits
// until the application has acted on the input. The window is saved as
// listbox_header.png and listbox_dragged.png in the screenshots folder.
#include <gtest/gtest.h>
// After gtest: X11 defines None.
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "TestWindow.h"
#include "graphics/GraphicsLayer.h"
#include "listbox/TestListbox.h"
#include "listbox/core/ColumnWidths.h"
#include "runtime/loop/LoopView.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/windows/WindowSignals.h"

namespace {

// Presses go where an application's window sends them: to the topmost of
// its panes under the pointer (the list), which hands those in its header
// on to the header.
class ListWindow : public TestWindow {
 public:
  using TestWindow::TestWindow;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override {
    mouseDowns++;
    return WindowPane::MouseDown(x, y, modifiers);
  }
};

// GTK iterations as the main loop runs them: while a view tracks the mouse
// with button 1 held, it is sent the pointer's place first.
bool PumpTracking(const std::function<bool()>& condition) {
  return PumpUntil([&] {
    LoopView* tracking = RuntimeGetTrackingView();
    int32_t h = 0, v = 0;
    if (tracking && tracking->MouseButtonHeld(&h, &v)) tracking->MouseDrag(h, v);
    return condition();
  });
}

class ListboxGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  // A list of 420 pixels of rows: a long heading over 100 pixels, Name
  // (140), and Size taking the rest (180).
  void SetUp() override {
    window = new ListWindow(480, 260);
    gtk_widget_add_events(window->TopLevel(), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                  GDK_BUTTON_RELEASE_MASK);
    WindowConnectSignals(window);
    list = new TestListbox(window, R(20, 20, 443, 220), true);
    list->SetColumnCount(3);
    list->SetHasHeading(true);
    CommonListboxSetHeading(list, -1, string("Modification date and time\tName\tSize"));
    CommonListboxComputeColumnWidths(list);
    CommonListboxSetWidthExpression(list, 0, string("100"));
    CommonListboxSetWidthExpression(list, 1, string("140"));
    CommonListboxSetWidthExpression(list, 2, string("*"));
    CommonListboxSetUserResizable(list, true);
    window->Show();
  }
  void TearDown() override {
    RunCommand("xdotool mouseup 1");
    RuntimeClearTrackingView();
    window->Close();
  }
  // Moves the real pointer to a point of the window's content; done once the
  // window has it there.
  bool MoveTo(int32_t x, int32_t y) { return PointerTo(window, x, y); }
  // Moves the pointer there until the condition holds: the window manager may
  // still be placing a window just shown, so the point is worked out again
  // and the pointer moved again (as a user's hand would), for as long as any
  // other wait of the tests lasts (a loaded machine answers slowly).
  bool MoveUntil(int32_t x, int32_t y, const std::function<bool()>& condition) {
    for (int attempt = 0; attempt < 12; ++attempt) {
      if (attempt > 0 && !MoveTo(x + 1, y)) return false;
      if (!MoveTo(x, y)) return false;
      if (PumpUntil(condition, 5000)) return true;
    }
    return false;
  }
  // The cursor the window shows (the arrow when it shows its default).
  GdkCursorType ShownCursor() {
    GdkCursor* cursor = gdk_window_get_cursor(window->Fixed()->window);
    return cursor ? gdk_cursor_get_cursor_type(cursor) : GDK_LEFT_PTR;
  }
  int32_t Divider(int32_t c) { return list->HeadingButton(c)->Bounds().right; }
  int32_t HeaderMiddle() {
    const QN::Rect& b = list->HeadingButton(0)->Bounds();
    return (b.top + b.bottom) / 2;
  }
  void Screenshot(const char* name) {
    gdk_window_process_all_updates();
    gdk_flush();
    const char* folder = getenv("QN_SCREENSHOTS");
    std::string path = std::string(folder ? folder : ".") + "/" + name;
    g_mkdir_with_parents(folder ? folder : ".", 0755);
    g_unlink(path.c_str());
    EXPECT_TRUE(RunCommand("import -window " +
                           std::to_string(GDK_WINDOW_XID(window->TopLevel()->window)) + " " + path));
    EXPECT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
  }

  ListWindow* window = nullptr;
  TestListbox* list = nullptr;
};

TEST_F(ListboxGui, ClickingAHeadingSortsByItsColumnAndAgainFlipsTheTriangle) {
  ASSERT_EQ(5, list->ButtonCount());
  BevelButton* heading = list->HeadingButton(1);
  const QN::Rect& b = heading->Bounds();
  int32_t x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;

  ASSERT_TRUE(ClickAt(window, x, y, 1));
  ASSERT_TRUE(PumpUntil([&] { return list->pressed.size() == 1; }));
  EXPECT_EQ(1, list->pressed[0]);
  EXPECT_EQ(1, heading->Value());
  EXPECT_EQ(1, list->SortDirection(1));

  ASSERT_TRUE(ClickAt(window, x, y, 1));
  ASSERT_TRUE(PumpUntil([&] { return list->pressed.size() == 2; }));
  EXPECT_EQ(1, list->pressed[1]);
  EXPECT_EQ(-1, list->SortDirection(1));
  EXPECT_EQ(-1, heading->SortDirection());
  EXPECT_FALSE(heading->Pressed());
  // Look: the first heading ends in "...", the sorted one (Name) shows a
  // triangle pointing down.
  Screenshot("listbox_header.png");
}

TEST_F(ListboxGui, ThePointerNearADividerShowsTheResizeCursor) {
  int32_t y = HeaderMiddle();
  EXPECT_TRUE(MoveUntil(Divider(0) - 3, y, [&] { return ShownCursor() == GDK_SB_H_DOUBLE_ARROW; }))
      << ShownCursor();
  EXPECT_TRUE(MoveUntil(Divider(0) - 4, y, [&] { return ShownCursor() == GDK_LEFT_PTR; }))
      << ShownCursor();
  // The heading under the pointer shows it.
  EXPECT_TRUE(PumpUntil([&] { return list->HeadingButton(0)->Hover(); }));
  // The next divider; then below the header, on the rows: the default.
  ASSERT_TRUE(MoveTo(Divider(1) + 2, y));
  EXPECT_TRUE(PumpUntil([&] { return ShownCursor() == GDK_SB_H_DOUBLE_ARROW; }));
  ASSERT_TRUE(MoveTo(Divider(1) + 2, y + 60));
  EXPECT_TRUE(PumpUntil([&] { return ShownCursor() == GDK_LEFT_PTR; })) << ShownCursor();
}

TEST_F(ListboxGui, DraggingADividerWidensItsColumnByThePointersMove) {
  int32_t y = HeaderMiddle();
  int32_t x = Divider(0) - 3;
  int32_t before = CommonListboxColumnAt(list, 0);
  int32_t next = CommonListboxColumnAt(list, 1);
  int32_t last = CommonListboxColumnAt(list, 2);
  // Moved there until the cursor shows it: a pointer that was already there
  // when the window came makes no motion for it to follow.
  ASSERT_TRUE(MoveUntil(x, y, [&] { return ShownCursor() == GDK_SB_H_DOUBLE_ARROW; }))
      << ShownCursor();

  ASSERT_TRUE(RunCommand("xdotool mousedown 1"));
  ASSERT_TRUE(PumpTracking([&] { return list->HeaderTracking(); }));
  // Held still: the width stays.
  EXPECT_EQ(before, CommonListboxColumnAt(list, 0));
  ASSERT_TRUE(MoveTo(x + 40, y));
  EXPECT_TRUE(PumpTracking([&] { return CommonListboxColumnAt(list, 0) == before + 40; }))
      << CommonListboxColumnAt(list, 0);
  EXPECT_EQ(GDK_SB_H_DOUBLE_ARROW, ShownCursor());
  ASSERT_TRUE(RunCommand("xdotool mouseup 1"));
  ASSERT_TRUE(PumpTracking([&] { return !list->HeaderTracking(); }));

  EXPECT_EQ(before + 40, CommonListboxColumnAt(list, 0));
  // With an asterisk column in the list, the next column gives the width.
  EXPECT_EQ(next - 40, CommonListboxColumnAt(list, 1));
  EXPECT_EQ(last, CommonListboxColumnAt(list, 2));
  // The divider followed the pointer; no heading was clicked.
  EXPECT_EQ(x + 40 + 3, Divider(0));
  EXPECT_TRUE(list->pressed.empty());
  Screenshot("listbox_dragged.png");
}

}  // namespace
