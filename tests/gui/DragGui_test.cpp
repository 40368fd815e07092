// The drag inside the application, driven by the real pointer: a press on
// one pane starts a drag of that pane's rectangle, the pointer moves onto a
// second pane and releases there. Each pane logs what it is told.
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <stdlib.h>
#include <stdio.h>

#include <map>
#include <string>
#include <vector>

#include "TestWindow.h"
#include "objects/core/ObjectRef.h"
#include "runtime/core/UpperLayers.h"
#include "ui/UILayer.h"
#include "ui/drag/DragDrop.h"
#include "ui/drag/DragItem.h"
#include "ui/input/MouseCursor.h"
#include "ui/windows/WindowSignals.h"

namespace {

std::vector<std::string> gLog;

// A user's pointer, one step at a time: each step's xdotool command (or
// action) runs once the step before it has seen its condition hold, that
// is, once the application has acted on the input. The steps are played
// from a GLib timeout, so they go on inside the drag's own loop.
class PointerScript {
 public:
  using Condition = std::function<bool()>;
  void Command(const std::string& command, Condition until) {
    mSteps.push_back({[command] { return RunCommand(command); }, until, command});
  }
  void Action(const std::string& name, std::function<bool()> act, Condition until) {
    mSteps.push_back({act, until, name});
  }
  void Start() { g_timeout_add(5, Tick, this); }
  bool Done() const { return mNext == mSteps.size() && !mFailed; }
  // The step it stopped at, for the failure message.
  std::string Where() const {
    if (mFailed) return "failed: " + mSteps[mNext].name;
    return mNext < mSteps.size() ? "waiting after: " + mSteps[mNext].name : "done";
  }
  ~PointerScript() { g_source_remove_by_user_data(this); }

 private:
  struct Step {
    std::function<bool()> act;
    Condition until;
    std::string name;
  };
  static gboolean Tick(gpointer data) {
    PointerScript* self = static_cast<PointerScript*>(data);
    if (self->mFailed || self->mNext == self->mSteps.size()) return FALSE;
    Step& step = self->mSteps[self->mNext];
    if (!self->mActed) {
      self->mActed = true;
      if (!step.act()) {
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
  bool mFailed = false;
};

std::string MoveTo(int32_t x, int32_t y) {
  return "xdotool mousemove --sync " + std::to_string(x) + " " + std::to_string(y);
}

// A frame that accepts text drops, logs the drag's calls, and starts a
// drag of its own rectangle when pressed.
class DragPane : public TestPane {
 public:
  DragPane(SubPane* parent, const QN::Rect& bounds, const char* name)
      : TestPane(parent, bounds, kFrame, name), mName(name) {
    PaneAcceptDropType(this, string("TEXT"));
  }
  bool MouseDown(int32_t, int32_t, int32_t) override {
    QN::Rect b = Bounds();
    ObjectRef item = ObjectRef::Adopt(
        DragItemNewUnowned(b.left, b.top, b.right - b.left, b.bottom - b.top));
    string text("dragged");
    dragItemTextSetter(item.Get(), 0, text.Storage());
    ObjectRef cursor = ObjectRef::Adopt(MouseCursorNew(GDK_FLEUR));
    DragItemFields(item.Get())->mouseCursor = cursor.Extract();
    DragItemDrag(item.Get());
    return true;
  }
  void DragEnter(RuntimeObject*) override { Log("enter"); }
  bool DragOver(int32_t x, int32_t y, RuntimeObject*) override {
    if (gLog.empty() || gLog.back() != mName + " over") Log("over");
    overX = x;
    overY = y;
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
  int32_t overX = -1, overY = -1;  // the last point DragOver was told
  bool Over(int32_t x, int32_t y) const { return overX == x && overY == y; }
};

// A window with the two panes: A (20,20 to 120,120) and B (220,30 to
// 370,170), which log what the drag tells them.
struct TwoPanes {
  TwoPanes() {
    window = new TestWindow(400, 200);
    gtk_widget_add_events(window->TopLevel(), GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK |
                                                  GDK_BUTTON_RELEASE_MASK);
    WindowConnectSignals(window);
    a = new DragPane(window, R(20, 20, 120, 120), "A");
    b = new DragPane(window, R(220, 30, 370, 170), "B");
    window->Show();
    gLog.clear();
  }
  // Where a point of the window's content is on the screen.
  std::pair<int32_t, int32_t> At(int32_t x, int32_t y) {
    std::pair<int32_t, int32_t> p;
    window->ScreenPoint(x, y, &p.first, &p.second);
    return p;
  }
  std::string MoveTo(int32_t x, int32_t y) {
    std::pair<int32_t, int32_t> p = At(x, y);
    return ::MoveTo(p.first, p.second);
  }
  TestWindow* window;
  DragPane* a;
  DragPane* b;
};

void InitDragDisplay() {
  static bool done = false;
  if (done) return;
  int argc = 0;
  char** argv = nullptr;
  ASSERT_TRUE(gtk_init_check(&argc, &argv)) << "no display";
  RegisterUILayer();
  done = true;
}

TEST(DragGui, ADragBetweenTwoPanesTellsEachAndDropsOnTheOneUnderThePointer) {
  InitDragDisplay();
  TwoPanes w;
  // Halfway, the window is saved with the outline between the panes.
  const char* folder = getenv("QN_SCREENSHOTS");
  std::string shot = std::string(folder ? folder : ".") + "/drag_outline.png";
  g_mkdir_with_parents(folder ? folder : ".", 0755);
  g_unlink(shot.c_str());
  std::string capture = "import -window " +
                        std::to_string(GDK_WINDOW_XID(w.window->TopLevel()->window)) + " " + shot;

  // Press at (50, 60) in A, move in steps onto (300, 100) in B, release;
  // each step waits until the panes were told of the one before.
  // The window found under the pointer where it asked first: the window
  // manager has placed it, and the points below are where they stay.
  ASSERT_TRUE(PointerTo(w.window, 50, 60));
  PointerScript script;
  script.Command(w.MoveTo(50, 60), [] { return true; });
  script.Command("xdotool mousedown 1", [] { return DragInProgress(); });
  script.Command(w.MoveTo(80, 70), [&] { return w.a->Over(60, 50); });
  script.Command(w.MoveTo(190, 85), [] { return !gLog.empty() && gLog.back() == "A exit"; });
  script.Action("screenshot", [&] {
    // The outline's move is laid out and drawn by idle work of GTK's: all
    // of it is done before the picture.
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_flush();
    return RunCommand(capture);
  }, [] { return true; });
  script.Command(w.MoveTo(300, 100), [&] { return w.b->Over(80, 70); });
  script.Command("xdotool mouseup 1", [&] { return !w.b->dropText.empty(); });
  script.Start();
  EXPECT_TRUE(PumpUntil([&] { return script.Done(); })) << script.Where();

  std::vector<std::string> expected = {"A enter", "A over", "A exit", "B enter", "B over", "B drop"};
  EXPECT_EQ(expected, gLog);
  EXPECT_EQ("dragged", w.b->dropText);
  EXPECT_EQ("", w.a->dropText);
  EXPECT_FALSE(DragInProgress());
  EXPECT_EQ(nullptr, CurrentDragItem());
  // The drag's own cursor is gone with the drag: the window shows the
  // application's (the default arrow) again.
  EXPECT_EQ(nullptr, gdk_window_get_cursor(w.window->TopLevel()->window));
  // The rectangle followed the pointer (250, 40) and is given relative to
  // B: A's left 20 + 250 - 220, top 20 + 40 - 30.
  EXPECT_EQ(50, w.b->dropLeft);
  EXPECT_EQ(30, w.b->dropTop);
  EXPECT_EQ(100, w.b->dropWidth);
  // The outlines are gone: only the two panes' widgets stay on the window.
  GList* children = gtk_container_get_children(GTK_CONTAINER(w.window->Fixed()));
  EXPECT_EQ(2u, g_list_length(children));
  g_list_free(children);
  EXPECT_TRUE(g_file_test(shot.c_str(), G_FILE_TEST_EXISTS));
  w.window->Close();
}

// A busy application reads the press only after the pointer has moved on:
// the rectangle still follows the pointer from where the button went down,
// not from where the pointer was when the press was read.
TEST(DragGui, ThePressReadLateStillStartsTheDragWhereTheButtonWentDown) {
  InitDragDisplay();
  TwoPanes w;
  ASSERT_TRUE(PointerTo(w.window, 20, 150));  // placed, as above; outside both panes
  std::pair<int32_t, int32_t> press = w.At(50, 60), moved = w.At(80, 70);
  // Nothing is read from the display meanwhile: the press and the move
  // wait in the queue together.
  ASSERT_TRUE(RunCommand(::MoveTo(press.first, press.second) + " mousedown 1 mousemove --sync " +
                         std::to_string(moved.first) + " " + std::to_string(moved.second)));
  PointerScript script;
  script.Action("reading the press", [] { return true; }, [] { return DragInProgress(); });
  script.Command(w.MoveTo(300, 100), [&] { return w.b->Over(80, 70); });
  script.Command("xdotool mouseup 1", [&] { return !w.b->dropText.empty(); });
  script.Start();
  EXPECT_TRUE(PumpUntil([&] { return script.Done(); })) << script.Where();
  EXPECT_EQ(50, w.b->dropLeft);
  EXPECT_EQ(30, w.b->dropTop);
  EXPECT_FALSE(DragInProgress());
  w.window->Close();
}

// What the files layer would make of each dropped path: any object stands
// for the FolderItem, and the path is remembered.
std::map<RuntimeObject*, std::string>& Folders() {
  static std::map<RuntimeObject*, std::string> folders;
  return folders;
}

void GiveURIs(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer) {
  static const char kList[] =
      "file:///tmp/first%20file\r\nhttp://example.com/skipped\r\nfile:///tmp/second\r\n"
      "file://localhost/tmp/third\r\n";
  gtk_selection_data_set(data, data->target, 8, (const guchar*)kList, sizeof kList - 1);
}

// A frame that accepts file drops and reads every item of the drop.
class FileDropPane : public TestPane {
 public:
  FileDropPane(SubPane* parent, const QN::Rect& bounds)
      : TestPane(parent, bounds, kFrame, "files") {
    // More types on one widget: still one handler, one delivery a drop.
    PaneAcceptFileDropType(this, string("????"));
    PaneAcceptFileDropType(this, string("TEXT"));
    PaneAcceptDropType(this, string("TEXT"));
  }
  void NotifyDelegate(int32_t, int32_t) override {
    RuntimeObject* item = CurrentDragItem();
    if (!item) return;
    do {
      ObjectRef folder = ObjectRef::Adopt(dragItemFolderItemGetter(item, 0));
      paths.push_back(Folders()[folder.Get()]);
    } while (DragItemNextItem(item));
  }
  std::vector<std::string> paths;
};

TEST(DragGui, AURIListDroppedFromAGtkDragSourceGivesOneItemAFile) {
  FilesLayerHooks saved = FilesLayer();
  FilesLayerHooks hooks = saved;
  hooks.folderItemFromPath = [](const string& path) {
    RuntimeObject* folder = DragItemNewUnowned(0, 0, 0, 0);
    Folders()[folder] = std::string(path.CString(), (size_t)path.Length());
    return folder;
  };
  RegisterFilesLayerHooks(hooks);
  InitDragDisplay();
  TestWindow* window = new TestWindow(400, 200);
  FileDropPane* target = new FileDropPane(window, R(220, 30, 370, 170));
  // The source: a labelled event box of plain GTK on the same window.
  GtkWidget* source = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(source), gtk_label_new("source"));
  gtk_widget_set_size_request(source, 100, 100);
  gtk_fixed_put(GTK_FIXED(window->Fixed()), source, 20, 30);
  static const GtkTargetEntry kURIs[] = {{(gchar*)"text/uri-list", 0, 0}};
  gtk_drag_source_set(source, GDK_BUTTON1_MASK, kURIs, 1, GDK_ACTION_COPY);
  g_signal_connect(source, "drag-data-get", G_CALLBACK(GiveURIs), nullptr);
  // What the source is told: the press, and the drag's context once GTK
  // begins it.
  int presses = 0;
  GdkDragContext* drag = nullptr;
  g_signal_connect(source, "button-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventButton*, int* count) {
                     ++*count;
                     return FALSE;
                   }),
                   &presses);
  g_signal_connect(source, "drag-begin", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context,
                                                        GdkDragContext** kept) {
                     *kept = GDK_DRAG_CONTEXT(g_object_ref(context));
                   }),
                   &drag);
  window->Show();

  int32_t x, y;
  ASSERT_TRUE(PointerTo(window, 200, 150));  // placed, as above; beside the source
  PointerScript script;
  window->ScreenPoint(70, 80, &x, &y);
  script.Command(MoveTo(x, y), [] { return true; });
  script.Command("xdotool mousedown 1", [&] { return presses == 1; });
  // Past GTK's drag threshold: the drag begins.
  window->ScreenPoint(100, 90, &x, &y);
  script.Command(MoveTo(x, y), [&] { return drag != nullptr; });
  // Over the target, until it has answered that it takes the drop.
  window->ScreenPoint(300, 100, &x, &y);
  script.Command(MoveTo(x, y), [&] { return drag && drag->action != 0; });
  script.Command("xdotool mouseup 1", [&] { return !target->paths.empty(); });
  script.Start();
  EXPECT_TRUE(PumpUntil([&] { return script.Done(); })) << script.Where();
  if (drag) g_object_unref(drag);
  std::vector<std::string> expected = {"/tmp/first file", "/tmp/second", "/tmp/third"};
  EXPECT_EQ(expected, target->paths);
  EXPECT_EQ(nullptr, CurrentDragItem());
  window->Close();
  RegisterFilesLayerHooks(saved);
}

}  // namespace
