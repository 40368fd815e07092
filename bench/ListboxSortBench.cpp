// 100,000 rows sorted by a text column of many ties, as a click on its
// heading sorts them: a Listbox of the class library against a GtkTreeView
// over a GtkListStore, both on screen, each sort followed by the list drawn
// again (the pending events handled, the window's updates processed and
// the display synchronised).
//
// The rows have two columns: "Row N" and a city, one of seven names, so
// that most compares of the city column are ties. Before each measured
// sort both lists are sorted by the first column (not measured), which
// leaves the cities scrambled; then the city column is sorted ascending.
//
// The Listbox is the one an application gets (a Listbox object whose pane
// ControlAttach makes through the class's CreatePane), filled and sorted
// through the entry points compiled code calls: AddRow, Cell, and
// PressHeader, which presses the heading as a click does (HeaderPressed,
// then the sort). Its comparison is the runtime's, without regard to case.
// The tree view's columns are sortable by their ids and sorted by
// gtk_tree_view_column_clicked, as a click on a heading sorts them; its
// comparison of a column is the ordinary sort function of a GtkTreeView
// user who wants case not counted: the two texts read from the model
// (gtk_tree_model_get) and compared with g_ascii_strcasecmp (the texts are
// ASCII, so both sides order them alike, and it is cheaper than GTK's
// default, g_utf8_collate, which would flatter the Listbox).
//
// After the last round both sides must hold the cities in order. Prints
// each side's best time over the rounds (taken in turn) and "ratio
// listbox_sort_100k <ours / peer>"; where i386 runs under the emulator, the
// guest instructions of one measured sort each (BenchInstructions.h):
// "ratio listbox_sort_100k_insns".
//
// Needs a display: xvfb-run -a build/bench/bench_listbox_sort [rounds]
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "graphics/GraphicsLayer.h"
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
constexpr int32_t kWarmUpRows = 2000;
constexpr int kListWidth = 400, kListHeight = 400;

const char* const kCities[] = {"Lisbon", "porto", "Braga", "coimbra", "Faro", "evora", "Aveiro"};

void RowTexts(int32_t i, char* name, size_t size, const char** city) {
  snprintf(name, size, "Row %d", i);
  *city = kCities[((uint32_t)i * 2654435761u >> 13) % 7];
}

void Frame() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_window_process_all_updates();
  gdk_display_sync(gdk_display_get_default());
}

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

// A Listbox of the class library with a heading and two columns.
class Ours {
 public:
  explicit Ours(int32_t rows) {
    mWindow = new BenchWindow();
    mList = RuntimeNewObject(DefinitionRuntimeClass(ListBoxClassDefinition()));
    listboxConstructor(mList);
    ListboxObject* o = ListboxFields(mList);
    o->control.visible = 1;
    o->control.enabled = 1;
    o->control.bounds = ControlBounds{10, 10, 10 + kListHeight, 10 + kListWidth};
    o->control.nativeWindow = mWindow;
    o->scrollBarVertical = 1;
    o->hasHeading = 1;
    o->columnCount = 2;
    ControlAttach(mList);
    gtk_widget_show_all(mWindow->TopLevel());
    char name[32];
    const char* city;
    for (int32_t i = 0; i < rows; ++i) {
      RowTexts(i, name, sizeof name, &city);
      string first(name, (int32_t)strlen(name), kEncodingUTF8);
      string second(city, (int32_t)strlen(city), kEncodingUTF8);
      RuntimeListAddRow(mList, first.Storage());
      listSetCell(mList, i, 1, second.Storage());
    }
    Frame();
  }
  ~Ours() {
    mWindow->Close();
    Frame();
  }

  bool Made() { return ListboxPane(mList) != nullptr; }

  void Sort(int32_t column) {
    listColumnPressHeader(mList, column);
    Frame();
  }

  // The city column in order, without regard to case.
  bool CitiesInOrder(int32_t rows) {
    if (listCountGetter(mList, 0) != rows) return false;
    string previous;
    for (int32_t r = 0; r < rows; ++r) {
      string city = string::Adopt(listGetCell(mList, r, 1));
      if (r > 0 && g_ascii_strcasecmp(previous.CString(), city.CString()) > 0) return false;
      previous = city;
    }
    return true;
  }

 private:
  WindowPane* mWindow;
  RuntimeObject* mList;
};

// A GtkTreeView of the same two columns, each sortable by its id.
class Peer {
 public:
  explicit Peer(int32_t rows) {
    mStore = gtk_list_store_new(2, G_TYPE_STRING, G_TYPE_STRING);
    for (int id = 0; id < 2; ++id)
      gtk_tree_sortable_set_sort_func(GTK_TREE_SORTABLE(mStore), id, CompareTexts,
                                      GINT_TO_POINTER(id), nullptr);
    mView = gtk_tree_view_new_with_model(GTK_TREE_MODEL(mStore));
    g_object_unref(mStore);
    for (int id = 0; id < 2; ++id) {
      mColumns[id] = gtk_tree_view_column_new_with_attributes(
          id ? "City" : "Name", gtk_cell_renderer_text_new(), "text", id, nullptr);
      gtk_tree_view_column_set_sizing(mColumns[id], GTK_TREE_VIEW_COLUMN_FIXED);
      gtk_tree_view_column_set_fixed_width(mColumns[id], kListWidth / 2 - 12);
      gtk_tree_view_column_set_sort_column_id(mColumns[id], id);
      gtk_tree_view_append_column(GTK_TREE_VIEW(mView), mColumns[id]);
    }
    gtk_tree_view_set_fixed_height_mode(GTK_TREE_VIEW(mView), TRUE);
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER,
                                   GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
    gtk_widget_set_size_request(scrolled, kListWidth, kListHeight);
    gtk_container_add(GTK_CONTAINER(scrolled), mView);
    mTop = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(mTop), kListWidth + 20, kListHeight + 20);
    gtk_container_add(GTK_CONTAINER(mTop), fixed);
    gtk_fixed_put(GTK_FIXED(fixed), scrolled, 10, 10);
    gtk_widget_show_all(mTop);
    char name[32];
    const char* city;
    GtkTreeIter iter;
    for (int32_t i = 0; i < rows; ++i) {
      RowTexts(i, name, sizeof name, &city);
      gtk_list_store_insert_with_values(mStore, &iter, -1, 0, name, 1, city, -1);
    }
    Frame();
  }
  ~Peer() {
    gtk_widget_destroy(mTop);
    Frame();
  }

  // A click on the heading: ascending by that column.
  void Sort(int32_t column) {
    gtk_tree_view_column_clicked(mColumns[column]);
    gint id = -1;
    GtkSortType order = GTK_SORT_ASCENDING;
    if (gtk_tree_sortable_get_sort_column_id(GTK_TREE_SORTABLE(mStore), &id, &order) &&
        order != GTK_SORT_ASCENDING)
      gtk_tree_view_column_clicked(mColumns[column]);
    Frame();
  }

  bool CitiesInOrder(int32_t rows) {
    GtkTreeModel* model = GTK_TREE_MODEL(mStore);
    if (gtk_tree_model_iter_n_children(model, nullptr) != rows) return false;
    GtkTreeIter iter;
    gchar* previous = nullptr;
    bool ordered = true;
    for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more && ordered;
         more = gtk_tree_model_iter_next(model, &iter)) {
      gchar* city = nullptr;
      gtk_tree_model_get(model, &iter, 1, &city, -1);
      if (previous && g_ascii_strcasecmp(previous, city) > 0) ordered = false;
      g_free(previous);
      previous = city;
    }
    g_free(previous);
    return ordered;
  }

 private:
  static gint CompareTexts(GtkTreeModel* model, GtkTreeIter* a, GtkTreeIter* b, gpointer id) {
    gchar* first = nullptr;
    gchar* second = nullptr;
    gtk_tree_model_get(model, a, GPOINTER_TO_INT(id), &first, -1);
    gtk_tree_model_get(model, b, GPOINTER_TO_INT(id), &second, -1);
    gint order = g_ascii_strcasecmp(first ? first : "", second ? second : "");
    g_free(first);
    g_free(second);
    return order;
  }

  GtkListStore* mStore;
  GtkWidget* mView;
  GtkTreeViewColumn* mColumns[2];
  GtkWidget* mTop;
};

bool StartGtk(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) return false;
  RegisterGraphicsLayer();
  RegisterUILayer();
  GTKInitSystemFont();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  if (!StartGtk(&argc, &argv)) {
    fprintf(stderr, "bench_listbox_sort: no display\n");
    return 1;
  }
  // The code that runs once, on both sides, before anything is measured.
  {
    Ours warmUp(kWarmUpRows);
    warmUp.Sort(0);
    warmUp.Sort(1);
    Peer peerWarmUp(kWarmUpRows);
    peerWarmUp.Sort(0);
    peerWarmUp.Sort(1);
  }
  Ours ours(kRows);
  Peer peer(kRows);
  if (!ours.Made()) {
    fprintf(stderr, "bench_listbox_sort: the Listbox has no pane\n");
    return 1;
  }
  if (counting) {
    ours.Sort(0);
    BenchMarkStart(1);
    ours.Sort(1);
    BenchMarkStop(1);
    peer.Sort(0);
    BenchMarkStart(2);
    peer.Sort(1);
    BenchMarkStop(2);
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  double oursBest = 1e9, peerBest = 1e9;
  for (int i = 0; i < rounds; ++i) {
    ours.Sort(0);
    double start = BenchNow();
    ours.Sort(1);
    oursBest = std::min(oursBest, BenchNow() - start);
    peer.Sort(0);
    start = BenchNow();
    peer.Sort(1);
    peerBest = std::min(peerBest, BenchNow() - start);
  }
  if (!ours.CitiesInOrder(kRows) || !peer.CitiesInOrder(kRows)) {
    fprintf(stderr, "bench_listbox_sort: the %s's cities are out of order\n",
            ours.CitiesInOrder(kRows) ? "tree view" : "Listbox");
    return 1;
  }
  printf("%d rows, 7 cities, sorted by the city column and drawn\n", kRows);
  printf("sort + draw         Listbox %8.1f ms   GtkTreeView %8.1f ms\n", oursBest * 1e3,
         peerBest * 1e3);
  printf("ratio listbox_sort_100k %.3f\n", oursBest / peerBest);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions  Listbox %10.0f   GtkTreeView %10.0f\n", counts[1], counts[2]);
    printf("ratio listbox_sort_100k_insns %.3f\n", counts[1] / counts[2]);
  }
  return 0;
}
