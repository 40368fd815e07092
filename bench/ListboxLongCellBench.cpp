// A list box whose one cell holds 1 MB of text, made and painted for the
// first time, against a GtkTreeView over a GtkListStore with the same cell
// (its text renderer ellipsizes at the end). Both lists are 320 x 100 on a
// shown window, in the same font; a round makes the list, adds the row,
// lets the window paint it (the pending events handled and the display
// synchronised), and takes the list away again. Prints each side's best
// time over the rounds (taken in turn) and "ratio listbox_long_cell <ours /
// peer>"; under the emulator also the guest instructions of one round of
// each, "ratio listbox_long_cell_insns".
//
// Needs a display: xvfb-run -a build/bench/bench_listbox_long_cell [rounds]
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <string>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "graphics/GraphicsLayer.h"
#include "listbox/pane/ListboxOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "ui/UILayer.h"
#include "ui/subpane/WindowPane.h"

namespace {

constexpr size_t kCellBytes = 1 << 20;
constexpr int kWidth = 320, kHeight = 100;

class BenchWindow : public WindowPane {
 public:
  BenchWindow() : WindowPane(QN::Rect{0, 0, kHeight + 20, kWidth + 20}) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(top), kWidth + 20, kHeight + 20);
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};

// The list's owner without handlers.
class Owner : public ListboxOwner {
 public:
  RuntimeObject* Object() override { return nullptr; }
  void* EventHandler(ListboxEvent) override { return nullptr; }
  bool InChange() override { return mInChange; }
  void SetInChange(bool on) override { mInChange = on; }

 private:
  bool mInChange = false;
};

// The dark pixels of the first row's place: the text was drawn.
int DarkPixels(GdkWindow* window) {
  GdkPixbuf* pixels =
      gdk_pixbuf_get_from_drawable(nullptr, window, nullptr, 12, 12, 0, 0, kWidth - 30, 14);
  if (!pixels) return 0;
  int dark = 0, stride = gdk_pixbuf_get_rowstride(pixels), step = gdk_pixbuf_get_n_channels(pixels);
  const guchar* bytes = gdk_pixbuf_get_pixels(pixels);
  for (int y = 0; y < gdk_pixbuf_get_height(pixels); ++y)
    for (int x = 0; x < gdk_pixbuf_get_width(pixels); ++x)
      dark += bytes[y * stride + x * step] < 100;
  g_object_unref(pixels);
  return dark;
}

void Settle() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_display_sync(gdk_display_get_default());
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

class Bench {
 public:
  explicit Bench(const std::string& text)
      : mText(text), mOurText(text.data(), (int32_t)text.size(), kEncodingUTF8) {
    mWindow = new BenchWindow();
    gtk_widget_show_all(mWindow->TopLevel());
    mPeerWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    mPeerFixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(mPeerWindow), kWidth + 20, kHeight + 20);
    gtk_container_add(GTK_CONTAINER(mPeerWindow), mPeerFixed);
    gtk_widget_show_all(mPeerWindow);
    Settle();
  }

  void Ours() {
    RuntimeListbox* list =
        new RuntimeListbox(&mOwner, mWindow, 0, QN::Rect{10, 10, 10 + kHeight, 10 + kWidth}, false);
    list->AddTextRow(mOurText, 0);
    list->SetVisible(true);
    Settle();
    if (mCheck) mDrawn = DarkPixels(mWindow->TopLevel()->window);
    list->Close();
    Settle();
  }

  void Peer() {
    GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
    GtkTreeIter row;
    gtk_list_store_append(store, &row);
    gtk_list_store_set(store, &row, 0, mText.c_str(), -1);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_widget_set_size_request(scrolled, kWidth, kHeight);
    GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
    g_object_unref(store);
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
    GtkCellRenderer* renderer = gtk_cell_renderer_text_new();
    g_object_set(renderer, "ellipsize", PANGO_ELLIPSIZE_END, nullptr);
    GtkTreeViewColumn* column =
        gtk_tree_view_column_new_with_attributes("", renderer, "text", 0, nullptr);
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, kWidth - 20);
    gtk_tree_view_append_column(GTK_TREE_VIEW(view), column);
    gtk_container_add(GTK_CONTAINER(scrolled), view);
    gtk_fixed_put(GTK_FIXED(mPeerFixed), scrolled, 10, 10);
    gtk_widget_show_all(scrolled);
    Settle();
    gtk_widget_destroy(scrolled);
    Settle();
  }

 private:
  std::string mText;
  string mOurText;

 public:
  bool mCheck = false;  // count what the list's first row shows (untimed rounds)
  int mDrawn = 0;

 private:
  Owner mOwner;
  BenchWindow* mWindow;
  GtkWidget* mPeerWindow;
  GtkWidget* mPeerFixed;
};

// Words of a few letters and blanks, one line.
std::string MakeText(size_t bytes) {
  std::string text;
  static const char* const kWords[] = {"list ", "cell ", "holds ", "a ", "long ", "line "};
  for (size_t i = 0; text.size() < bytes; ++i) text += kWords[i % 6];
  text.resize(bytes);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "bench_listbox_long_cell: no display\n");
    return 1;
  }
  RegisterGraphicsLayer();
  RegisterUILayer();
  Bench bench(MakeText(kCellBytes));

  if (BenchCountingRun(argc, argv)) {
    // One round of each first: the fonts and caches both share.
    bench.Ours();
    bench.Peer();
    BenchMarkStart(1);
    bench.Ours();
    BenchMarkStop(1);
    BenchMarkStart(2);
    bench.Peer();
    BenchMarkStop(2);
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  double ours = 1e9, peer = 1e9;
  for (int i = 0; i < rounds; ++i) {
    double start = BenchNow();
    bench.Ours();
    ours = std::min(ours, BenchNow() - start);
    start = BenchNow();
    bench.Peer();
    peer = std::min(peer, BenchNow() - start);
  }
  bench.mCheck = true;
  bench.Ours();
  if (bench.mDrawn < 50) {
    fprintf(stderr, "bench_listbox_long_cell: the list showed no text (%d dark pixels)\n",
            bench.mDrawn);
    return 1;
  }
  printf("1 MB cell, first paint   list box %8.1f ms   GtkTreeView %8.1f ms\n", ours * 1e3,
         peer * 1e3);
  printf("ratio listbox_long_cell %.3f\n", ours / peer);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions       list box %10.0f   GtkTreeView %10.0f\n", counts[1], counts[2]);
    printf("ratio listbox_long_cell_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
