// The list box engine with a vertical scroll bar, under a window manager,
// used with the real pointer and keyboard: clicks with Shift and Control,
// the arrow keys, a double click and the wheel. Each step waits until the
// application has acted on the input. The window is saved as
// listbox_rows.png in the screenshots folder.
#include <gtest/gtest.h>
// After gtest: X11 defines None.
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>

#include "PaneFixtures.h"
#include "TestWindow.h"
#include "graphics/GraphicsLayer.h"
#include "listbox/TestNuListbox.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/UILayer.h"
#include "ui/windows/WindowSignals.h"

namespace {

class NuListboxGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterGraphicsLayer();
    RegisterUILayer();
  }
  // 100 rows of 16 pixels in a row area of 160 (bounds 163 high less the
  // borders), with a vertical bar.
  void SetUp() override {
    window = new TestWindow(320, 240);
    gtk_widget_add_events(window->TopLevel(), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                  GDK_BUTTON_RELEASE_MASK | GDK_SCROLL_MASK);
    WindowConnectSignals(window);
    list = new TestNuListbox(window, R(20, 20, 240, 183), true, true);
    list->AddRows(100);
    list->CreateVScrollBar();
    window->Show();
  }
  void TearDown() override {
    RunCommand("xdotool mouseup 1 keyup shift keyup ctrl");
    RuntimeClearTrackingView();
    window->Close();
  }
  int32_t RowY(int32_t row) { return 21 + 16 * (row - NuListboxTopRow(list)) + 8; }
  // Clicks row, with the keys held (xdotool names) when given, and waits
  // for the change to be closed.
  bool ClickRow(int32_t row, const std::string& keys = "") {
    size_t before = list->log.size();
    if (!PointerTo(window, 60, RowY(row))) return false;
    std::string click = keys.empty() ? "xdotool click 1"
                                     : "xdotool keydown " + keys + " click 1 keyup " + keys;
    if (!RunCommand(click)) return false;
    return PumpUntil([&] {
      return list->log.size() > before && list->log.back() == "changed" &&
             list->SelectionChangeNesting() == 0;
    });
  }
  std::string Since(size_t from) {
    std::string s;
    for (size_t i = from; i < list->log.size(); ++i) s += (s.empty() ? "" : " ") + list->log[i];
    return s;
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
  }

  TestWindow* window = nullptr;
  TestNuListbox* list = nullptr;
};

TEST_F(NuListboxGui, TheBarFollowsTheRows) {
  Scroller* bar = list->VScrollBar();
  ASSERT_NE(nullptr, bar);
  EXPECT_EQ(10, list->VisibleRowCount());
  EXPECT_EQ(90, bar->GetMaximum());
  EXPECT_EQ(9, bar->GetPageStep());
  EXPECT_FALSE(GTK_WIDGET_CAN_FOCUS(bar->GetWidget()));
  // Fewer rows than fit: nothing to scroll.
  list->RemoveRows(5, 95);
  list->UpdateVScrollBar();
  EXPECT_EQ(0, bar->GetMaximum());
}

TEST_F(NuListboxGui, ClicksKeysDoubleClickAndWheel) {
  size_t mark = list->log.size();
  ASSERT_TRUE(ClickRow(2));
  EXPECT_EQ("changing changed", Since(mark));
  EXPECT_EQ("2+1", list->Ranges());

  mark = list->log.size();
  ASSERT_TRUE(ClickRow(5, "shift"));
  EXPECT_EQ("changing changed", Since(mark));
  EXPECT_EQ(4, NuListboxSelectedCount(list));
  EXPECT_EQ(2, NuListboxFirstSelectedRow(list));
  EXPECT_EQ(5, NuListboxLastSelectedRow(list));

  // Down leaves the last selected row alone; a second Down selects 6.
  ASSERT_TRUE(RunCommand("xdotool key Down"));
  ASSERT_TRUE(PumpUntil([&] { return list->Ranges() == "5+1"; })) << list->Ranges();
  ASSERT_TRUE(RunCommand("xdotool key Down"));
  ASSERT_TRUE(PumpUntil([&] { return list->Ranges() == "6+1"; })) << list->Ranges();

  // Control toggles a row on and off again.
  ASSERT_TRUE(ClickRow(8, "ctrl"));
  EXPECT_TRUE(NuListboxRowIsSelected(list, 8));
  EXPECT_TRUE(NuListboxRowIsSelected(list, 6));
  WaitOutDoubleClickTime();
  ASSERT_TRUE(ClickRow(8, "ctrl"));
  EXPECT_FALSE(NuListboxRowIsSelected(list, 8));
  Screenshot("listbox_rows.png");

  // Two clicks within the double-click time.
  ASSERT_TRUE(PointerTo(window, 60, RowY(3)));
  ASSERT_TRUE(RunCommand("xdotool click --repeat 2 --delay 40 1"));
  ASSERT_TRUE(PumpUntil([&] { return !list->log.empty() && list->log.back() == "double"; }));
  EXPECT_EQ("3+1", list->Ranges());

  // One notch of the wheel scrolls 3 rows, through the bar.
  ASSERT_TRUE(RunCommand("xdotool click 5"));
  ASSERT_TRUE(PumpUntil([&] { return NuListboxTopRow(list) == 3; })) << NuListboxTopRow(list);
  EXPECT_EQ(3, list->VScrollBar()->GetValue());
  EXPECT_EQ("scroll -48", list->log.back());
}

}  // namespace
