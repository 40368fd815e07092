// 100,000 rows into a Listbox of the class library against a GtkTreeView
// over a GtkListStore: the rows appended one at a time while the list is on
// screen, then the list scrolled from the top to the bottom a page at a
// time, each page drawn before the next (the pending events handled, the
// window's updates processed and the display synchronised), on both sides
// alike.
//
// The Listbox is the one an application gets: an object of the Listbox
// class whose pane the control base makes (ControlAttach raises the class's
// CreatePane, which builds the list box pane with its cells, borders and
// event handlers), then driven only through the entry points compiled code
// calls (AddRow with a runtime string per row, ListCount, ScrollPosition).
// The pane draws the rows itself, cell by cell, through the drawing port.
//
// Both lists have the same size, the same row height (the tree view's,
// given to the Listbox as its DefaultRowHeight), one column of the same
// texts in the same font, a vertical scroll bar, a border, and hold their
// rows themselves; the tree view is the plain one of a text column, with
// fixed-height mode (all rows alike, as the Listbox's are). A page is the
// rows that fit less one on both sides, so both draw the same rows in the
// same number of pages. After the last page both must show text where the
// rows are, or the side fails.
//
// Each side runs in a process of its own (a fork, before GTK starts), so
// that its resident memory is its own: the growth of the resident set
// from before the rows to after the last page, over the number of rows.
// A warm-up list of a few thousand rows goes through the same work first,
// so that neither side's growth holds the code that runs once (under the
// emulator its translated code is part of the resident set). Prints each
// side's best time over the rounds (taken in turn) and its memory per row,
// and "ratio listbox_scroll_100k <ours / peer>" and "ratio
// listbox_memory_per_row <ours / peer>".
//
// Where i386 runs under the emulator, the guest instructions of the same
// work are counted too (BenchInstructions.h): "ratio
// listbox_scroll_100k_insns".
//
// Needs a display: xvfb-run -a build/bench/bench_listbox [rounds]
#include <gtk/gtk.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "graphics/GraphicsLayer.h"
#include "graphics/port/Graphics.h"
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeObject.h"
#include "ui/UILayer.h"
#include "ui/controlbase/Control.h"
#include "ui/gtk/SystemFont.h"
#include "ui/subpane/WindowPane.h"

namespace {

constexpr int32_t kRows = 100000;
constexpr int32_t kWarmUpRows = 3000;
// The list's size on both sides, border and scroll bar included.
constexpr int kListWidth = 300, kListHeight = 400;

// Row i's text: a number and a few words, 20 to 40 bytes, some of them
// outside ASCII.
int RowText(int32_t i, char* buffer, size_t size) {
  static const char* words[] = {"alpha", "beta", "gamma", "d\xC3\xA9j\xC3\xA0", "epsilon",
                                "zeta", "\xE2\x82\xAC" "42", "theta", "iota", "kappa"};
  uint32_t x = (uint32_t)i * 2654435761u;
  return snprintf(buffer, size, "Row %d %s %s %s", i, words[x % 10], words[(x >> 8) % 10],
                  words[(x >> 16) % 10]);
}

// Everything pending handled and drawn, and the display caught up.
void Frame() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_window_process_all_updates();
  gdk_display_sync(gdk_display_get_default());
}

long ResidentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = fopen("/proc/self/statm", "r")) {
    if (fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

// Whether the list's rows area on the screen shows text (dark pixels), once
// the last page was drawn.
bool Drawn(GtkWidget* top) {
  GdkPixbuf* pixels = gdk_pixbuf_get_from_drawable(nullptr, top->window, nullptr, 14, 14, 0, 0,
                                                   kListWidth - 40, kListHeight - 10);
  if (!pixels) return false;
  int dark = 0, stride = gdk_pixbuf_get_rowstride(pixels), step = gdk_pixbuf_get_n_channels(pixels);
  const guchar* bytes = gdk_pixbuf_get_pixels(pixels);
  for (int y = 0; y < gdk_pixbuf_get_height(pixels); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(pixels); ++x) dark += bytes[y * stride + x * step] < 100;
  g_object_unref(pixels);
  return dark > 100;
}

// A window pane whose content is a GtkFixed in a GtkWindow, as the
// application's windows are.
class BenchWindow : public WindowPane {
 public:
  BenchWindow() : WindowPane(QN::Rect{0, 0, kListHeight + 20, kListWidth + 20}) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(top), kListWidth + 20, kListHeight + 20);
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};

// The runtime's side: a Listbox object of the class library on the window,
// its pane made as a window makes its controls' panes (ControlAttach raises
// the class's CreatePane), and then used only through the entry points
// compiled code calls: AddRow with a string of the runtime, ListCount and
// ScrollPosition.
class Ours {
 public:
  explicit Ours(int32_t rowHeight) : mRowHeight(rowHeight) {
    mWindow = new BenchWindow();
    mList = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
    listboxConstructor(mList);
    ListboxObject* o = ListboxFields(mList);
    o->control.visible = 1;
    o->control.enabled = 1;
    o->control.bounds = ControlBounds{10, 10, 10 + kListHeight, 10 + kListWidth};
    o->control.nativeWindow = mWindow;
    o->scrollBarVertical = 1;
    // The tree view's row height, as DefaultRowHeight.
    o->defaultRowHeight = rowHeight;
    ControlAttach(mList);
    gtk_widget_show_all(mWindow->TopLevel());
    Frame();
  }
  ~Ours() { mWindow->Close(); Frame(); }

  bool Made() { return ListboxPane(mList) != nullptr; }
  GtkWidget* TopLevel() { return mWindow->TopLevel(); }

  // Appends the rows, shows them and scrolls through them, a page (the rows
  // that fit less one) at a time: the pages.
  int32_t Run(int32_t rows) {
    if (!Made()) return -1;
    char text[64];
    for (int32_t i = 0; i < rows; ++i) {
      string row(text, RowText(i, text, sizeof text), kEncodingUTF8);
      RuntimeListAddRow(mList, row.Storage());
    }
    Frame();
    int32_t fit = ContentHeight() / mRowHeight;
    int32_t last = listCountGetter(mList, 0) - fit;
    int32_t pages = 0;
    for (int32_t top = listScrollPositionGetter(mList, 0); top < last; ++pages) {
      top = std::min(top + fit - 1, last);
      listScrollPositionSetter(mList, 0, top);
      Frame();
    }
    return pages;
  }

  bool AtTheEnd(int32_t rows) {
    if (!Made()) return false;
    int32_t fit = ContentHeight() / mRowHeight;
    return listCountGetter(mList, 0) == rows &&
           listScrollPositionGetter(mList, 0) == rows - fit;
  }

 private:
  // The height of the list's rows area: the pane's, less its frame.
  int32_t ContentHeight() {
    RuntimeListbox* pane = ListboxPane(mList);
    QN::Rect content = pane->GetContentRect();
    return content.bottom - content.top;
  }

  int32_t mRowHeight;
  WindowPane* mWindow;
  RuntimeObject* mList;
};

// The tree view's side: a window with a scrolled tree view of the same size.
class Peer {
 public:
  Peer() {
    mStore = gtk_list_store_new(1, G_TYPE_STRING);
    mView = gtk_tree_view_new_with_model(GTK_TREE_MODEL(mStore));
    g_object_unref(mStore);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(mView), FALSE);
    GtkTreeViewColumn* column = gtk_tree_view_column_new_with_attributes(
        "", gtk_cell_renderer_text_new(), "text", 0, nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, kListWidth - 24);
    gtk_tree_view_append_column(GTK_TREE_VIEW(mView), column);
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(mView), TRUE);
    mScrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(mScrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(mScrolled), GTK_SHADOW_IN);
    gtk_widget_set_size_request(mScrolled, kListWidth, kListHeight);
    gtk_container_add(GTK_CONTAINER(mScrolled), mView);
    g_signal_connect_after(mView, "expose-event", G_CALLBACK(CountExpose), &exposes);
    mTop = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(mTop), kListWidth + 20, kListHeight + 20);
    gtk_container_add(GTK_CONTAINER(mTop), fixed);
    gtk_fixed_put(GTK_FIXED(fixed), mScrolled, 10, 10);
    gtk_widget_show_all(mTop);
    Frame();
  }
  ~Peer() { gtk_widget_destroy(mTop); Frame(); }

  // The height of the tree view's rows, with one row in it.
  int32_t RowHeight() {
    GtkTreeIter iter;
    gtk_list_store_insert_with_values(mStore, &iter, -1, 0, "Row 0", -1);
    Frame();
    GdkRectangle area;
    GtkTreePath* path = gtk_tree_path_new_first();
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(mView), path, nullptr, &area);
    gtk_tree_path_free(path);
    gtk_list_store_clear(mStore);
    Frame();
    return area.height;
  }

  int32_t Run(int32_t rows) {
    char text[64];
    GtkTreeIter iter;
    for (int32_t i = 0; i < rows; ++i) {
      RowText(i, text, sizeof text);
      gtk_list_store_insert_with_values(mStore, &iter, -1, 0, text, -1);
    }
    Frame();
    GdkRectangle area;
    GtkTreePath* path = gtk_tree_path_new_first();
    gtk_tree_view_get_background_area(GTK_TREE_VIEW(mView), path, nullptr, &area);
    gtk_tree_path_free(path);
    GtkAdjustment* adjustment = gtk_tree_view_get_vadjustment(GTK_TREE_VIEW(mView));
    // The rows that fit less one, as the Listbox side pages.
    double step = ((int32_t)adjustment->page_size / area.height - 1) * area.height;
    int32_t pages = 0;
    for (double value = adjustment->value; value < adjustment->upper - adjustment->page_size;
         ++pages) {
      value = std::min(value + step, adjustment->upper - adjustment->page_size);
      gtk_adjustment_set_value(adjustment, value);
      Frame();
    }
    return pages;
  }

  bool AtTheEnd(int32_t rows) {
    GtkAdjustment* adjustment = gtk_tree_view_get_vadjustment(GTK_TREE_VIEW(mView));
    return gtk_tree_model_iter_n_children(GTK_TREE_MODEL(mStore), nullptr) == rows &&
           adjustment->value == adjustment->upper - adjustment->page_size && exposes > 0;
  }

  long exposes = 0;
  GtkWidget* TopLevel() { return mTop; }

 private:
  static gboolean CountExpose(GtkWidget*, GdkEventExpose*, long* count) {
    ++*count;
    return FALSE;
  }

  GtkListStore* mStore;
  GtkWidget* mView;
  GtkWidget* mScrolled;
  GtkWidget* mTop;
};

bool StartGtk(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) return false;
  RegisterGraphicsLayer();
  RegisterUILayer();
  // The system font, as the runtime's main reads it: without it no text of
  // the Listbox's cells would be measured or drawn.
  GTKInitSystemFont();
  return true;
}

int32_t MeasureRowHeight() {
  Peer probe;
  return probe.RowHeight();
}

struct Result {
  double seconds = 0;
  long bytes = 0;
  int32_t pages = 0;
  bool ok = false;
};

// One side in this process: the warm-up, then the measured run.
Result RunSide(bool ours, int32_t rowHeight) {
  Result result;
  if (ours) {
    { Ours warmUp(rowHeight); warmUp.Run(kWarmUpRows); }
    long before = ResidentBytes();
    Ours side(rowHeight);
    double start = BenchNow();
    result.pages = side.Run(kRows);
    result.seconds = BenchNow() - start;
    result.bytes = ResidentBytes() - before;
    result.ok = side.AtTheEnd(kRows) && Drawn(side.TopLevel());
  } else {
    { Peer warmUp; warmUp.Run(kWarmUpRows); }
    long before = ResidentBytes();
    Peer side;
    double start = BenchNow();
    result.pages = side.Run(kRows);
    result.seconds = BenchNow() - start;
    result.bytes = ResidentBytes() - before;
    result.ok = side.AtTheEnd(kRows) && Drawn(side.TopLevel());
  }
  return result;
}

// Runs one side in a child process and reads its result back.
bool RunChild(bool ours, int32_t rowHeight, int argc, char** argv, Result* result) {
  int pipes[2];
  if (pipe(pipes) != 0) return false;
  fflush(stdout);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(pipes[0]);
    Result r;
    if (StartGtk(&argc, &argv)) r = RunSide(ours, rowHeight);
    ssize_t written = write(pipes[1], &r, sizeof r);
    _exit(written == (ssize_t)sizeof r ? 0 : 1);
  }
  close(pipes[1]);
  ssize_t got = read(pipes[0], result, sizeof *result);
  close(pipes[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got == (ssize_t)sizeof *result && WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         result->ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (BenchCountingRun(argc, argv)) {
    if (!StartGtk(&argc, &argv)) return 1;
    int32_t rowHeight = MeasureRowHeight();
    { Ours warmUp(rowHeight); warmUp.Run(kWarmUpRows); }
    { Peer warmUp; warmUp.Run(kWarmUpRows); }
    Ours ours(rowHeight);
    BenchMarkStart(1);
    ours.Run(kRows);
    BenchMarkStop(1);
    Peer peer;
    BenchMarkStart(2);
    peer.Run(kRows);
    BenchMarkStop(2);
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 1;
  if (rounds < 1) rounds = 1;
  // The row height comes from a tree view in a process of its own too: the
  // parent never starts GTK, so that its children start clean.
  int32_t rowHeight = 0;
  {
    int pipes[2];
    if (pipe(pipes) != 0) return 1;
    pid_t child = fork();
    if (child == 0) {
      close(pipes[0]);
      int32_t h = StartGtk(&argc, &argv) ? MeasureRowHeight() : 0;
      _exit(write(pipes[1], &h, sizeof h) == (ssize_t)sizeof h ? 0 : 1);
    }
    close(pipes[1]);
    if (read(pipes[0], &rowHeight, sizeof rowHeight) != (ssize_t)sizeof rowHeight) rowHeight = 0;
    close(pipes[0]);
    waitpid(child, nullptr, 0);
  }
  if (rowHeight <= 0) {
    fprintf(stderr, "bench_listbox: no display\n");
    return 1;
  }

  Result best[2];
  best[0].seconds = best[1].seconds = 1e9;
  best[0].bytes = best[1].bytes = LONG_MAX;
  for (int i = 0; i < rounds; ++i)
    for (int side = 0; side < 2; ++side) {
      Result r;
      if (!RunChild(side == 0, rowHeight, argc, argv, &r)) {
        fprintf(stderr, "bench_listbox: the %s side failed\n", side == 0 ? "Listbox's" : "tree view's");
        return 1;
      }
      best[side].seconds = std::min(best[side].seconds, r.seconds);
      best[side].bytes = std::min(best[side].bytes, r.bytes);
      best[side].pages = r.pages;
    }
  double oursPerRow = (double)best[0].bytes / kRows, peerPerRow = (double)best[1].bytes / kRows;
  printf("%d rows of %d px, %d x %d   pages: Listbox %d, tree view %d\n", kRows, rowHeight,
         kListWidth, kListHeight, best[0].pages, best[1].pages);
  printf("insert + scroll     Listbox %8.1f ms   GtkTreeView %8.1f ms\n", best[0].seconds * 1e3,
         best[1].seconds * 1e3);
  printf("memory per row      Listbox %8.1f B    GtkTreeView %8.1f B\n", oursPerRow, peerPerRow);
  printf("ratio listbox_scroll_100k %.3f\n", best[0].seconds / best[1].seconds);
  if (peerPerRow > 0) printf("ratio listbox_memory_per_row %.3f\n", oursPerRow / peerPerRow);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions  Listbox %10.0f   GtkTreeView %10.0f\n", counts[1], counts[2]);
    printf("ratio listbox_scroll_100k_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
