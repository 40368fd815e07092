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
#include "ui/subpane/PaneControlLink.h"

namespace {

std::vector<std::string> gLog;

// Runs the shell command line (xdotool steps) beside the test, which pumps
// GTK meanwhile: the drag runs inside the application's own loop.
bool StartPointerScript(const char* commandLine) {
  gchar** args = nullptr;
  if (!g_shell_parse_argv(commandLine, nullptr, &args, nullptr)) return false;
  // GLib reaps the child when it ends.
  bool started =
      g_spawn_async(nullptr, args, nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, nullptr);
  g_strfreev(args);
  return started;
}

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
    ObjectRef cursor = ObjectRef::Adopt(MouseCursorNew(GDK_FLEUR));
    DragItemFields(item.Get())->mouseCursor = cursor.Extract();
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
  // Halfway, the window is saved with the outline between the panes.
  const char* folder = getenv("QN_SCREENSHOTS");
  std::string shot = std::string(folder ? folder : ".") + "/drag_outline.png";
  g_mkdir_with_parents(folder ? folder : ".", 0755);
  g_unlink(shot.c_str());
  char script[1024];
  snprintf(script, sizeof script,
           "sh -c 'xdotool mousemove %d %d; sleep 0.5; xdotool mousedown 1; sleep 1; "
           "xdotool mousemove %d %d; sleep 1; xdotool mousemove %d %d; sleep 1.5; "
           "import -window %lu %s; xdotool mousemove %d %d; sleep 1; xdotool mouseup 1'",
           x0, y0, xm, ym, (xm + x1) / 2, (ym + y1) / 2,
           (unsigned long)GDK_WINDOW_XID(window->TopLevel()->window), shot.c_str(), x1, y1);
  ASSERT_TRUE(StartPointerScript(script));
  EXPECT_TRUE(PumpUntil([&] { return !b->dropText.empty(); }, 60000));

  std::vector<std::string> expected = {"A enter", "A over", "A exit", "B enter", "B over", "B drop"};
  EXPECT_EQ(expected, gLog);
  EXPECT_EQ("dragged", b->dropText);
  EXPECT_EQ("", a->dropText);
  EXPECT_FALSE(DragInProgress());
  EXPECT_EQ(nullptr, CurrentDragItem());
  // The drag's own cursor is gone with the drag: the window shows the
  // application's (the default arrow) again.
  EXPECT_EQ(nullptr, gdk_window_get_cursor(window->TopLevel()->window));
  // The rectangle followed the pointer (250, 40) and is given relative to
  // B: A's left 20 + 250 - 220, top 20 + 40 - 30.
  EXPECT_EQ(50, b->dropLeft);
  EXPECT_EQ(30, b->dropTop);
  EXPECT_EQ(100, b->dropWidth);
  // The outlines are gone: only the two panes' widgets stay on the window.
  GList* children = gtk_container_get_children(GTK_CONTAINER(window->Fixed()));
  EXPECT_EQ(2u, g_list_length(children));
  g_list_free(children);
  EXPECT_TRUE(g_file_test(shot.c_str(), G_FILE_TEST_EXISTS));
  window->Close();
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
    AcceptFileDropType(string("????"));
    AcceptFileDropType(string("TEXT"));
    AcceptDropType(string("TEXT"));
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
  window->Show();
  gtk_widget_show_all(source);
  PumpUntil([] { return false; }, 300);

  int32_t x0, y0, x1, y1;
  window->ScreenPoint(70, 80, &x0, &y0);
  window->ScreenPoint(300, 100, &x1, &y1);
  char script[512];
  snprintf(script, sizeof script,
           "sh -c 'xdotool mousemove %d %d; sleep 0.5; xdotool mousedown 1; sleep 0.5; "
           "for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- %d %d; sleep 0.3; done; "
           "xdotool mousemove %d %d; sleep 1; xdotool mousemove %d %d; sleep 1; xdotool mouseup 1'",
           x0, y0, (x1 - x0) / 7, (y1 - y0) / 7, x1, y1, x1 + 2, y1 + 1);
  ASSERT_TRUE(StartPointerScript(script));
  EXPECT_TRUE(PumpUntil([&] { return !target->paths.empty(); }, 60000));
  std::vector<std::string> expected = {"/tmp/first file", "/tmp/second", "/tmp/third"};
  EXPECT_EQ(expected, target->paths);
  EXPECT_EQ(nullptr, CurrentDragItem());
  window->Close();
  RegisterFilesLayerHooks(saved);
}

}  // namespace
