// Panes on a real display: placement, enabling, the layout pass on a real
// resize, clicks through the real pointer, deferred destruction, and the
// screen's size. Run by run_gui.py on a virtual display of its own.
#include <gtest/gtest.h>
// After gtest: X11 defines None.
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>

#include <string>

#include "LockedControls.h"
#include "TestWindow.h"
#include "ui/UILayer.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/input/Screen.h"
#include "ui/subpane/PaneControlLink.h"

namespace {

class PaneGui : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int argc = 0;
    char** argv = nullptr;
    ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
    RegisterUILayer();
  }
  void TearDown() override {
    // Closing the window closes its panes and destroys them and the
    // GtkWindow.
    if (window) window->Close();
    window = nullptr;
  }
  TestWindow* NewWindow(int32_t width, int32_t height) {
    window = new TestWindow(width, height);
    return window;
  }
  // A shown window of that size with a group (a frame 10 in from its edges)
  // holding a box; answers the box.
  TestPane* ShowBoxInGroup(int32_t width, int32_t height, const QN::Rect& bounds, const char* text,
                           const char* colour) {
    NewWindow(width, height);
    group = new TestPane(window, R(10, 10, width - 10, height - 10), TestPane::kFrame, "Group");
    TestPane* box = new TestPane(window, bounds, TestPane::kBox, text, colour);
    window->Show();
    EXPECT_EQ(group, box->GetParent());
    return box;
  }
  // Kept after the window's panes are gone: they name these.
  LockedControls controls;
  TestWindow* window = nullptr;
  TestPane* group = nullptr;
};

TEST_F(PaneGui, APaneCreatedOnTheWindowLandsInTheInnermostEnclosingGroup) {
  NewWindow(400, 300);
  TestPane* outer = new TestPane(window, R(10, 10, 390, 290), TestPane::kFrame, "Outer");
  TestPane* inner = new TestPane(window, R(30, 40, 370, 270), TestPane::kFrame, "Inner");
  TestPane* deep = new TestPane(window, R(60, 80, 160, 140), TestPane::kBox, "deep", "#88c");
  TestPane* edge = new TestPane(window, R(12, 20, 28, 30), TestPane::kBox, "e", "#c88");
  // On another page of a panel: no group of page 0 takes it.
  TestPane* paged = new TestPane(window, R(60, 150, 160, 200), TestPane::kBox, "p", "#8c8", 2);
  window->Show();
  EXPECT_EQ(window, outer->GetParent());
  EXPECT_EQ(outer, inner->GetParent());
  EXPECT_EQ(inner, deep->GetParent());
  EXPECT_EQ(outer, edge->GetParent());
  EXPECT_EQ(window, paged->GetParent());
  EXPECT_EQ(5u, window->Panes().size());
  EXPECT_EQ(window, SubPane::GetOwnerWindow(deep));
  // All widgets sit on the window's one GtkFixed, at their panes' places.
  EXPECT_EQ(window->Fixed(), deep->GetWidget()->parent);
  EXPECT_EQ(60, deep->GetWidget()->allocation.x);
  EXPECT_EQ(80, deep->GetWidget()->allocation.y);
}

TEST_F(PaneGui, AChildOfADisabledContainerStaysDisabledUntilTheContainerIsEnabled) {
  TestPane* child = ShowBoxInGroup(300, 200, R(40, 40, 140, 80), "child", "#ccc");
  group->SetEnabled(false, true);
  EXPECT_FALSE(child->Enabled());
  EXPECT_FALSE(GTK_WIDGET_IS_SENSITIVE(child->GetWidget()));
  child->SetEnabled(true, true);
  EXPECT_FALSE(child->Enabled());
  EXPECT_FALSE(GTK_WIDGET_IS_SENSITIVE(child->GetWidget()));
  group->ChangeState(kPaneStateEnable);
  EXPECT_TRUE(group->Enabled());
  EXPECT_TRUE(child->Enabled());
  EXPECT_TRUE(GTK_WIDGET_IS_SENSITIVE(child->GetWidget()));
}

TEST_F(PaneGui, LockedChildrenStretchOrMoveWhenTheWindowIsResized) {
  NewWindow(400, 300);
  TestPane* stretched = new TestPane(window, R(10, 10, 110, 40), TestPane::kBox, "LR", "#aac");
  TestPane* moved = new TestPane(window, R(200, 50, 260, 80), TestPane::kBox, "R", "#caa");
  TestPane* kept = new TestPane(window, R(10, 100, 60, 130), TestPane::kBox, "-", "#aca");
  stretched->SetRunControl(controls.Make(kLockLeft | kLockRight));
  moved->SetRunControl(controls.Make(kLockRight));
  window->Show();
  ASSERT_EQ(400, window->Width());

  gtk_window_resize(GTK_WINDOW(window->TopLevel()), 500, 300);
  ASSERT_TRUE(PumpUntil([&] { return window->Width() == 500; })) << window->Width();
  EXPECT_EQ("10,10,210,40", Edges(stretched->Bounds()));
  EXPECT_EQ("300,50,360,80", Edges(moved->Bounds()));
  EXPECT_EQ("10,100,60,130", Edges(kept->Bounds()));
  // The widgets follow their panes.
  EXPECT_TRUE(PumpUntil([&] { return moved->GetWidget()->allocation.x == 300; }));
  EXPECT_TRUE(PumpUntil([&] { return stretched->GetWidget()->allocation.width == 200; }));
}

TEST_F(PaneGui, RealClicksReachTheTreeOnceWithThePointersPosition) {
  TestPane* box = ShowBoxInGroup(400, 300, R(200, 100, 300, 160), "box", "#fc8");

  // On the frame, which has no GDK window of its own: the GtkWindow gets
  // the press, and the window its position.
  ASSERT_TRUE(ClickAt(window, 50, 70, 1));
  ASSERT_TRUE(PumpUntil([&] { return window->mouseDowns == 1; }));
  EXPECT_EQ(50, window->lastX);
  EXPECT_EQ(70, window->lastY);
  EXPECT_EQ(0, window->contextClicks);

  // On the box: GTK hands the press from the box to its parents (nobody
  // claimed it), but the tree sees it once (a second delivery would also
  // show in the counts after the next click, which comes after it).
  ASSERT_TRUE(ClickAt(window, 250, 130, 1));
  ASSERT_TRUE(PumpUntil([&] { return box->mouseDowns == 1; }));
  EXPECT_EQ(2, window->mouseDowns);
  EXPECT_EQ(1, box->mouseDowns);
  EXPECT_GE(window->topLevelPresses, 2);

  // The right button is a context click, never a mouse down.
  ASSERT_TRUE(ClickAt(window, 260, 140, 3));
  ASSERT_TRUE(PumpUntil([&] { return box->contextClicks == 1; }));
  EXPECT_EQ(1, window->contextClicks);
  EXPECT_EQ(2, window->mouseDowns);
  EXPECT_EQ(1, box->mouseDowns);

  // Shift held with the press is in the modifier mask.
  ASSERT_TRUE(RunCommand("xdotool keydown shift"));
  ASSERT_TRUE(ClickAt(window, 60, 60, 1));
  RunCommand("xdotool keyup shift");
  ASSERT_TRUE(PumpUntil([&] { return window->mouseDowns == 3; }));
  EXPECT_EQ(kModifierShift, window->lastModifiers);
  EXPECT_EQ(kModifierShift, GTKModifierMask());
}

TEST_F(PaneGui, APaneClosedInItsOwnHandlerGoesOnlyAfterTheHandler) {
  NewWindow(300, 200);
  TestPane* box = new TestPane(window, R(50, 50, 150, 120), TestPane::kBox, "close", "#c8f");
  bool destroyed = false, aliveAfterClose = false;
  box->destroyed = &destroyed;
  box->aliveAfterClose = &aliveAfterClose;  // the pane is gone when the test looks
  box->closeInMouseDown = true;
  window->Show();
  ASSERT_TRUE(ClickAt(window, 100, 80, 1));
  ASSERT_TRUE(PumpUntil([&] { return destroyed; }));
  EXPECT_TRUE(aliveAfterClose);
  EXPECT_TRUE(window->lastDispatchDestroyed);
  EXPECT_TRUE(window->Children().empty());
  EXPECT_TRUE(window->Panes().empty());
  // Closed and gone: the next press finds nothing there.
  ASSERT_TRUE(ClickAt(window, 100, 80, 1));
  ASSERT_TRUE(PumpUntil([&] { return window->mouseDowns == 2; }));
}

TEST_F(PaneGui, TheScreenIsTheVirtualDisplaysGeometry) {
  const char* geometry = getenv("QN_GUI_GEOMETRY");
  if (!geometry) GTEST_SKIP() << "run through run_gui.py";
  int width = 0, height = 0, depth = 0;
  ASSERT_EQ(3, sscanf(geometry, "%dx%dx%d", &width, &height, &depth));
  RuntimeObject* screen = getScreen(0);
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(width, screenWidthGetter(screen, 0));
  EXPECT_EQ(height, screenHeightGetter(screen, 0));
  EXPECT_EQ(depth, screenDepthGetter(screen, 0));
  EXPECT_EQ(0, screenLeftGetter(screen, 0));
  ScreenObject* s = reinterpret_cast<ScreenObject*>(screen);
  EXPECT_EQ(width, s->availableWidth);
  EXPECT_EQ(height, s->availableHeight);
  RuntimeUnlockObject(screen);
  EXPECT_EQ(nullptr, getScreen(1));
  EXPECT_EQ(1, getScreenCount());
  EXPECT_EQ(depth, GTKScreenDepth());
}

// A window to look at: nested groups, coloured panes, a mnemonic caption,
// a disabled pane and a tooltip. Saved as panes.png in the screenshots
// folder (QN_SCREENSHOTS; else the working folder).
TEST_F(PaneGui, ScreenshotOfTheTestWindow) {
  NewWindow(420, 260);
  new TestPane(window, R(10, 10, 410, 250), TestPane::kFrame, "Outer group");
  new TestPane(window, R(30, 40, 250, 230), TestPane::kFrame, "Inner group");
  TestPane* a = new TestPane(window, R(50, 70, 230, 110), TestPane::kBox, "", "#9cf");
  GTKSetLabelTextWithMnemonic(a->label, string("&Files && _Folders"), nullptr);
  TestPane* b = new TestPane(window, R(50, 130, 230, 170), TestPane::kBox, "disabled", "#fc9");
  b->SetEnabled(false, true);
  TestPane* c = new TestPane(window, R(270, 70, 390, 170), TestPane::kBox, "tip", "#9f9");
  c->SetHelpTag(string("a tooltip"));
  window->Show();
  EXPECT_STREQ("_Files & __Folders", gtk_label_get_label(GTK_LABEL(a->label)));
  const char* folder = getenv("QN_SCREENSHOTS");
  std::string path = std::string(folder ? folder : ".") + "/panes.png";
  g_mkdir_with_parents(folder ? folder : ".", 0755);
  g_unlink(path.c_str());
  EXPECT_TRUE(RunCommand("import -window " +
                         std::to_string(GDK_WINDOW_XID(window->TopLevel()->window)) + " " + path));
  EXPECT_TRUE(g_file_test(path.c_str(), G_FILE_TEST_EXISTS));
}

}  // namespace
