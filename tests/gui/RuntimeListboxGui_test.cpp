// The list box pane on a window under a window manager, used with the real
// pointer: rows filled from a text, a folder's triangle clicked shut and
// open again (ExpandRow adds the children anew), sorting, the Edit menu's
// copy read back from the clipboard by another program (xclip), and a row
// dragged to another place. The window is saved as listbox_pane.png.
#include <gtest/gtest.h>
// After gtest: X11 defines None.
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "PaneFixtures.h"
#include "TestWindow.h"
#include "graphics/GraphicsLayer.h"
#include "listbox/TestRuntimeListbox.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/drag/DragDrop.h"
#include "ui/menus/MenuItem.h"
#include "ui/windows/WindowSignals.h"

namespace {

// Steps of the pointer played from a GLib timeout, so that they go on
// inside the loops a press starts (the drag's own): each command runs once
// the step before it has seen its condition hold.
class PointerSteps {
 public:
  using Condition = std::function<bool()>;
  // The command is made when its turn comes (a window the window manager
  // moved meanwhile is found where it is then), and made and run again
  // while its condition does not come: a move to a point of a window that
  // the window manager was still placing went to where the window was.
  void Command(std::function<std::string()> command, Condition until) {
    mSteps.push_back({command, until, {}, true});
  }
  // Run once: a press or a release is not repeated.
  void Command(const std::string& command, Condition until) {
    mSteps.push_back({[command] { return command; }, until, {}, false});
  }
  void Start() { g_timeout_add(5, Tick, this); }
  bool Done() const { return mNext == mSteps.size() && !mFailed; }
  std::string Where() const {
    return mNext < mSteps.size() ? (mFailed ? "failed: " : "waiting after: ") + mSteps[mNext].ran
                                 : "done";
  }
  ~PointerSteps() { g_source_remove_by_user_data(this); }

 private:
  struct Step {
    std::function<std::string()> command;
    Condition until;
    std::string ran;
    bool repeated;
  };
  static constexpr gint64 kRepeatAfter = G_USEC_PER_SEC / 2;
  static gboolean Tick(gpointer data) {
    PointerSteps* self = static_cast<PointerSteps*>(data);
    if (self->mFailed || self->mNext == self->mSteps.size()) return FALSE;
    Step& step = self->mSteps[self->mNext];
    gint64 now = g_get_monotonic_time();
    if (self->mActed && step.repeated && now - self->mActedAt > kRepeatAfter)
      self->mActed = false;
    if (!self->mActed) {
      self->mActed = true;
      self->mActedAt = now;
      step.ran = step.command();
      if (!RunCommand(step.ran)) {
        self->mFailed = true;
        return FALSE;
      }
    }
    if (step.until()) {
      self->mNext++;
      self->mActed = false;
    }
    return TRUE;
  }
  std::vector<Step> mSteps;
  size_t mNext = 0;
  bool mActed = false;
  gint64 mActedAt = 0;
  bool mFailed = false;
};

// What another program reads from the clipboard: xclip runs beside the
// loop, which answers its request.
std::string ReadClipboard() {
  std::string path = std::string(g_get_tmp_dir()) + "/listbox_clip_" + std::to_string(getpid());
  g_unlink(path.c_str());
  std::string done = path + ".done";
  g_unlink(done.c_str());
  std::string command = "sh -c 'xclip -o -selection clipboard > " + path + "; touch " + done + "'";
  if (!g_spawn_command_line_async(command.c_str(), nullptr)) return "(no xclip)";
  if (!PumpUntil([&] { return g_file_test(done.c_str(), G_FILE_TEST_EXISTS); })) return "(timeout)";
  gchar* contents = nullptr;
  gsize length = 0;
  std::string text;
  if (g_file_get_contents(path.c_str(), &contents, &length, nullptr)) text.assign(contents, length);
  g_free(contents);
  g_unlink(path.c_str());
  g_unlink(done.c_str());
  return text;
}

class RuntimeListboxGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  // A list of rows of 16 pixels from y 21 (window content), column 0 from
  // x 21.
  void Make(bool hierarchical, bool multiple = false) {
    window = new TestWindow(320, 240);
    gtk_widget_add_events(window->TopLevel(), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                  GDK_BUTTON_RELEASE_MASK);
    WindowConnectSignals(window);
    list = new RuntimeListbox(&owner, window, 0, R(20, 20, 260, 200), multiple);
    owner.list = list;
    list->SetHierarchical(hierarchical);
    window->Show();
  }
  void TearDown() override {
    RunCommand("xdotool mouseup 1");
    RuntimeClearTrackingView();
    if (window) window->Close();
  }
  int32_t RowY(int32_t row) { return 21 + 16 * row + 8; }
  std::string ScreenMove(int32_t x, int32_t y) {
    int32_t sx = 0, sy = 0;
    window->ScreenPoint(x, y, &sx, &sy);
    return "xdotool mousemove --sync " + std::to_string(sx) + " " + std::to_string(sy);
  }
  // The pointer is at the point of the window's content.
  bool PointerAt(int32_t x, int32_t y) {
    QN::Point where = {0, 0};
    PaneMouseLocation(list, &where);
    return where.h == x && where.v == y;
  }
  // Moves the pointer there, waits until the window sees it there (the
  // window manager may still move the window), and clicks.
  bool ClickAt(int32_t x, int32_t y) {
    bool there = PumpUntil([&] {
      return RunCommand(ScreenMove(x, y)) && PumpUntil([&] { return PointerAt(x, y); }, 500);
    });
    return there && RunCommand("xdotool click 1");
  }
  std::string Log() {
    std::string s;
    for (auto& l : owner.log) s += (s.empty() ? "" : "|") + l;
    return s;
  }
  void Screenshot(const char* name) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();
    const char* folder = getenv("QN_SCREENSHOTS");
    std::string path = std::string(folder ? folder : ".") + "/" + name;
    g_mkdir_with_parents(folder ? folder : ".", 0755);
    g_unlink(path.c_str());
    EXPECT_TRUE(RunCommand("import -window " +
                           std::to_string(GDK_WINDOW_XID(window->TopLevel()->window)) + " " + path));
  }

  TestListboxOwner owner;
  TestWindow* window = nullptr;
  RuntimeListbox* list = nullptr;
};

TEST_F(RuntimeListboxGui, TextRowsFoldersSortingAndCopy) {
  owner.handled = {kListboxChange, kListboxExpandRow, kListboxCollapseRow};
  Make(true);
  list->SetCellText(-1, -1, string("a\tb\nc"), false);
  EXPECT_EQ(2, list->RowCount());
  EXPECT_EQ(2, list->ColumnCount());

  // A folder with two children under the two rows, sorted descending by
  // column 0: the children stay under their folder.
  list->AddTextRow(string("m"), kRowCollapsed);
  owner.onExpand = [&](int32_t row) {
    list->AddTextRow(string("m1"), kRowPlain);
    list->AddTextRow(string("m2"), kRowPlain);
  };
  ASSERT_TRUE(list->ExpandRow(2));
  EXPECT_EQ("a,b|c,|m,|.m1,|.m2,", ListRows(list));
  CommonListboxSetSortDirection(list, 0, -1, true);
  list->SortByColumn(0);
  EXPECT_EQ("m,|.m2,|.m1,|c,|a,b", ListRows(list));
  Screenshot("listbox_pane.png");

  // The real pointer on the folder's triangle (row 0, x 25 to 36): it
  // collapses, removing exactly its children; again, and ExpandRow adds
  // them anew.
  owner.log.clear();
  ASSERT_TRUE(ClickAt(30, RowY(0)));
  ASSERT_TRUE(PumpUntil([&] { return list->RowCount() == 3; })) << ListRows(list);
  EXPECT_EQ("m,|c,|a,b", ListRows(list));
  WaitOutDoubleClickTime();
  ASSERT_TRUE(RunCommand("xdotool click 1"));
  ASSERT_TRUE(PumpUntil([&] { return list->RowCount() == 5; })) << ListRows(list);
  EXPECT_EQ("m,|.m1,|.m2,|c,|a,b", ListRows(list));
  EXPECT_EQ("CollapseRow 0|ExpandRow 0", Log());
  EXPECT_EQ(-1, NuListboxFirstSelectedRow(list));  // a triangle does not select

  // A click on row 4 selects it (Change), and EditCopy puts its cells,
  // joined by a tab, on the clipboard.
  owner.log.clear();
  ASSERT_TRUE(ClickAt(120, RowY(4)));
  ASSERT_TRUE(PumpUntil([&] { return NuListboxFirstSelectedRow(list) == 4; }));
  EXPECT_EQ("Change", Log());
  // The click gave the list the keyboard focus, and it keeps it.
  EXPECT_EQ(static_cast<LoopView*>(list), RuntimeGetFocusView());
  EXPECT_TRUE(list->Focused());
  ObjectRef item = ObjectRef::Adopt(MenuItemNew());
  RuntimeMenuItemNameSetter(item.Get(), 0, string("EditCopy").Storage());
  EXPECT_TRUE(list->HandleMenuCommand(item.Get()));
  EXPECT_EQ("a\tb", ReadClipboard());
}

TEST_F(RuntimeListboxGui, ARowDraggedWithThePointerMovesAndFiresDragReorderRows) {
  owner.handled = {kListboxDragReorderRows, kListboxDragRow};
  Make(false);
  list->SetCellText(-1, -1, string("r0\nr1\nr2\nr3\nr4"), false);
  list->SetEnableDragReorder(true);
  // Press on r0, move down in steps into the lower half of r2, release:
  // the rows drop before r3.
  PointerSteps steps;
  steps.Command([&] { return ScreenMove(100, RowY(0)); }, [&] { return PointerAt(100, RowY(0)); });
  steps.Command("xdotool mousedown 1", [] { return DragInProgress(); });
  steps.Command([&] { return ScreenMove(100, RowY(1)); }, [&] { return list->DropRow() == 1; });
  steps.Command([&] { return ScreenMove(100, RowY(2) + 4); }, [&] { return list->DropRow() == 3; });
  steps.Command("xdotool mouseup 1", [] { return !DragInProgress(); });
  steps.Start();
  EXPECT_TRUE(PumpUntil([&] { return steps.Done() && !list->DragReorderInProgress(); }))
      << steps.Where();
  EXPECT_EQ("DragRow 0|DragReorderRows 2 -1", Log());
  EXPECT_EQ("r1|r2|r0|r3|r4", ListRows(list));
  EXPECT_EQ(2, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(1, NuListboxSelectedCount(list));
}

TEST_F(RuntimeListboxGui, DroppingInsideTheDraggedRowsMovesNothing) {
  owner.handled = {kListboxDragReorderRows};
  Make(false, true);
  list->SetCellText(-1, -1, string("r0\nr1\nr2\nr3"), false);
  list->SetEnableDragReorder(true);
  NuListboxSetRowSelected(list, 1, true);
  NuListboxSetRowSelected(list, 2, true);
  // Rows 1 and 2 taken at row 1 and let go in the upper half of row 2.
  PointerSteps steps;
  steps.Command([&] { return ScreenMove(100, RowY(1)); }, [&] { return PointerAt(100, RowY(1)); });
  steps.Command("xdotool mousedown 1", [] { return DragInProgress(); });
  steps.Command([&] { return ScreenMove(100, RowY(3)); }, [&] { return list->DropRow() == 4; });
  steps.Command([&] { return ScreenMove(100, RowY(2) - 4); }, [&] { return list->DropRow() == 2; });
  steps.Command("xdotool mouseup 1", [] { return !DragInProgress(); });
  steps.Start();
  EXPECT_TRUE(PumpUntil([&] { return steps.Done() && !list->DragReorderInProgress(); }))
      << steps.Where();
  EXPECT_EQ("", Log());
  EXPECT_EQ("r0|r1|r2|r3", ListRows(list));
  EXPECT_EQ(2, NuListboxSelectedCount(list));
}

TEST_F(RuntimeListboxGui, AClaimedMouseDownTurnsDragsAndTheReleaseIntoEvents) {
  owner.handled = {kListboxMouseDown, kListboxMouseDrag, kListboxMouseUp, kListboxChange};
  owner.mouseDownAnswer = true;
  Make(false);
  list->SetCellText(-1, -1, string("r0\nr1\nr2"), false);
  // Pressed on row 0 at (40, 29), dragged to row 2, released: the events
  // get the points relative to the list (20, 20), and nothing is selected.
  PointerSteps steps;
  steps.Command([&] { return ScreenMove(40, RowY(0)); }, [&] { return PointerAt(40, RowY(0)); });
  steps.Command("xdotool mousedown 1", [&] { return !owner.log.empty(); });
  steps.Command([&] { return ScreenMove(60, RowY(2)); },
                [&] { return owner.log.back() == "MouseDrag 40," + std::to_string(RowY(2) - 20); });
  steps.Command("xdotool mouseup 1", [&] { return owner.log.back().rfind("MouseUp", 0) == 0; });
  steps.Start();
  // The main loop's own iterations: they send the tracking view its drags.
  gint64 deadline = g_get_monotonic_time() + 60 * G_USEC_PER_SEC;
  while (!steps.Done() && g_get_monotonic_time() < deadline) RuntimeMainLoopIteration();
  EXPECT_TRUE(steps.Done()) << steps.Where() << " " << Log();
  EXPECT_EQ("MouseDown 20,9", owner.log.front());
  EXPECT_EQ("MouseUp 40," + std::to_string(RowY(2) - 20), owner.log.back());
  EXPECT_EQ(-1, NuListboxFirstSelectedRow(list));
  for (const std::string& line : owner.log) EXPECT_NE("Change", line);
}

}  // namespace
