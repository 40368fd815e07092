// The drag inside the application, driven by the real pointer: a press on
// one pane starts a drag of that pane's rectangle, the pointer moves onto a
// second pane and releases there. Each pane logs what it is told.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "TestWindow.h"
#include "objects/ObjectRef.h"
#include "ui/UILayer.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/subpane/PaneControlLink.h"

namespace {

std::vector<std::string> gLog;

// A frame that accepts text drops, logs the drag's calls, and starts a
// drag of its own rectangle when pressed.
class DragPane : public TestPane {
 public:
  DragPane(SubPane* parent, const QN::Rect& bounds, const char* name)
      : TestPane(parent, bounds, kFrame, name), mName(name) {
    AcceptDropType(string("TEXT"));
  }
  bool MouseDown(int32_t, int32_t, int32_t) override {
    QN::Rect b = Bounds();
    ObjectRef item = ObjectRef::Adopt(
        DragItemNewUnowned(b.left, b.top, b.right - b.left, b.bottom - b.top));
    string text("dragged");
    dragItemTextSetter(item.Get(), 0, text.Storage());
    DragItemDrag(item.Get());
    return true;
  }
  void DragEnter(RuntimeObject*) override { Log("enter"); }
  bool DragOver(int32_t x, int32_t y, RuntimeObject*) override {
    if (gLog.empty() || gLog.back() != mName + " over") Log("over");
    return true;
  }
  void DragExit(RuntimeObject*) override { Log("exit"); }
  void NotifyDelegate(int32_t x, int32_t y) override {
    RuntimeObject* item = CurrentDragItem();
    Log("drop");
    if (!item) return;
    string text = string::Adopt(dragItemTextGetter(item, 0));
    dropText = text.IsEmpty() ? "" : text.CString();
    dropLeft = dragItemDropLeft(item, 0);
    dropTop = dragItemDropTop(item, 0);
    dropWidth = dragItemDropWidth(item, 0);
  }
  void Log(const char* what) { gLog.push_back(mName + " " + what); }

  std::string mName;
  std::string dropText;
  int32_t dropLeft = -1, dropTop = -1, dropWidth = -1;
};

TEST(DragGui, ADragBetweenTwoPanesTellsEachAndDropsOnTheOneUnderThePointer) {
  int argc = 0;
  char** argv = nullptr;
  ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
  RegisterUILayer();
  RegisterPaneControlFields({ControlLockFlags, IgnoreControlBounds});
  TestWindow* window = new TestWindow(400, 200);
  gtk_widget_add_events(window->TopLevel(),
                        GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  WindowConnectSignals(window);
  DragPane* a = new DragPane(window, R(20, 20, 120, 120), "A");
  DragPane* b = new DragPane(window, R(220, 30, 370, 170), "B");
  window->Show();

  // Press at (50, 60) in A, move in steps onto (300, 100) in B, release.
  int32_t x0, y0, x1, y1, xm, ym;
  window->ScreenPoint(50, 60, &x0, &y0);
  window->ScreenPoint(80, 70, &xm, &ym);
  window->ScreenPoint(300, 100, &x1, &y1);
  char script[512];
  snprintf(script, sizeof script,
           "sh -c 'xdotool mousemove %d %d; sleep 0.5; xdotool mousedown 1; sleep 1; "
           "xdotool mousemove %d %d; sleep 1; xdotool mousemove %d %d; sleep 1; "
           "xdotool mousemove %d %d; sleep 1; xdotool mouseup 1'",
           x0, y0, xm, ym, (xm + x1) / 2, (ym + y1) / 2, x1, y1);
  GError* error = nullptr;
  gchar** args = nullptr;
  ASSERT_TRUE(g_shell_parse_argv(script, nullptr, &args, &error));
  GPid pid;
  ASSERT_TRUE(g_spawn_async(nullptr, args, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, &pid,
                            &error));
  g_strfreev(args);
  EXPECT_TRUE(PumpUntil([&] { return !b->dropText.empty(); }, 60000));
  g_spawn_close_pid(pid);

  std::vector<std::string> expected = {"A enter", "A over", "A exit", "B enter", "B over", "B drop"};
  EXPECT_EQ(expected, gLog);
  EXPECT_EQ("dragged", b->dropText);
  EXPECT_EQ("", a->dropText);
  EXPECT_FALSE(DragInProgress());
  EXPECT_EQ(nullptr, CurrentDragItem());
  // The rectangle followed the pointer (250, 40) and is given relative to
  // B: A's left 20 + 250 - 220, top 20 + 40 - 30.
  EXPECT_EQ(50, b->dropLeft);
  EXPECT_EQ(30, b->dropTop);
  EXPECT_EQ(100, b->dropWidth);
  // The outlines are gone: only the two panes' widgets stay on the window.
  GList* children = gtk_container_get_children(GTK_CONTAINER(window->Fixed()));
  EXPECT_EQ(2u, g_list_length(children));
  g_list_free(children);
  window->Close();
}

}  // namespace
