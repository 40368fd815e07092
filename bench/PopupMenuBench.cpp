// 10,000 rows added one at a time to a PopupMenu of the class library
// against the same rows added one at a time to a GtkCombo, the widget the
// PopupMenu's pane is built on, both on screen; the window drawn after the
// last row (the pending events handled, the window's updates processed and
// the display synchronised).
//
// The PopupMenu is the one an application gets (a PopupMenu object whose
// pane ControlAttach makes through the class's CreatePane), given its rows
// through the entry point compiled code calls, AddRow, with a string of the
// runtime per row. The GtkCombo is given its rows as a GTK program adds
// rows to one: a GtkListItem with a label per row, shown and added to the
// combo's list.
//
// Both must end with 10,000 items in their lists, the last one showing the
// last row. Prints each side's best time over the rounds (taken in turn,
// each round on new widgets) and "ratio popup_addrow_10k <ours / peer>";
// where i386 runs under the emulator, the guest instructions of one round
// each (BenchInstructions.h): "ratio popup_addrow_10k_insns".
//
// Then the first opening of a list of 1,000 rows, as the user drops it
// down from the keyboard (Alt+Down in the focused entry, the key handled
// as GTK's main loop hands it on): from the key to the list shown and
// drawn (its window mapped, the pending events handled, the updates
// processed, the display synchronised). Each round makes the widgets anew
// and fills them before the clock starts, so every opening is a first one
// (the list's thousand item windows are made as it first shows). Both
// lists must show with the first row selected. "ratio popup_open_1k" and,
// under the emulator, "ratio popup_open_1k_insns".
//
// Needs a display: xvfb-run -a build/bench/bench_popup_menu [rounds]
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <map>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "controls/popupmenu/PopupMenu.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "graphics/GraphicsLayer.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeObject.h"
#include "ui/UILayer.h"
#include "ui/controlbase/Control.h"
#include "ui/gtk/SystemFont.h"
#include "ui/subpane/WindowPane.h"

namespace {

constexpr int32_t kRows = 10000;
constexpr int32_t kWarmUpRows = 300;
constexpr int32_t kOpenRows = 1000;
constexpr int kWidth = 150, kHeight = 28;

int RowText(int32_t i, char* buffer, size_t size) {
  return snprintf(buffer, size, "Row %d of the popup", i);
}

void Frame() {
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
  gdk_window_process_all_updates();
  gdk_display_sync(gdk_display_get_default());
}

// The label of the list's last item, or "".
std::string LastItemText(GtkWidget* combo, int32_t* count) {
  GList* children = GTK_LIST(GTK_COMBO(combo)->list)->children;
  *count = (int32_t)g_list_length(children);
  GList* last = g_list_last(children);
  if (!last) return "";
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(last->data));
  return label ? gtk_label_get_text(GTK_LABEL(label)) : "";
}

// A key pressed in the window, handed on as GTK's main loop hands on the
// X server's keys (to the window's focus widget).
void PressKey(GtkWidget* top, guint keyval, guint state) {
  GdkEvent* key = gdk_event_new(GDK_KEY_PRESS);
  key->key.window = GDK_WINDOW(g_object_ref(top->window));
  key->key.send_event = TRUE;
  key->key.time = GDK_CURRENT_TIME;
  key->key.keyval = keyval;
  key->key.state = state;
  gtk_main_do_event(key);
  gdk_event_free(key);
}

// The combo's list window.
GtkWidget* ListWindow(GtkWidget* combo) {
  return gtk_widget_get_toplevel(GTK_COMBO(combo)->list);
}

// Drops the combo's list down from its focused entry and waits until it
// shows, drawn.
void OpenList(GtkWidget* combo) {
  GtkWidget* entry = GTK_COMBO(combo)->entry;
  if (!GTK_WIDGET_HAS_FOCUS(entry)) gtk_widget_grab_focus(entry);
  PressKey(gtk_widget_get_toplevel(combo), GDK_Down, GDK_MOD1_MASK);
  while (!GTK_WIDGET_MAPPED(ListWindow(combo))) gtk_main_iteration_do(TRUE);
  // The first frame maps the list's windows; the server's exposures of
  // them are drawn in the second.
  Frame();
  Frame();
}

// Whether the list shows, its first row selected.
bool ShowsFirstRow(GtkWidget* combo) {
  GtkList* list = GTK_LIST(GTK_COMBO(combo)->list);
  return GTK_WIDGET_MAPPED(ListWindow(combo)) && list->selection &&
         list->selection->data == list->children->data;
}

// Takes the list away as Escape does.
void CloseList(GtkWidget* combo) {
  PressKey(ListWindow(combo), GDK_Escape, 0);
  Frame();
}

class BenchWindow : public WindowPane {
 public:
  BenchWindow() : WindowPane(QN::Rect{0, 0, kHeight + 40, kWidth + 40}) {
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(top), kWidth + 40, kHeight + 40);
    gtk_container_add(GTK_CONTAINER(top), fixed);
    SetWindowWidgets(top, nullptr, fixed);
  }
};

// A PopupMenu of the class library on a window of its own.
class Ours {
 public:
  Ours() {
    mWindow = new BenchWindow();
    mPopup = RuntimeNewObject(DefinitionRuntimeClass(PopupMenuClassDefinition()));
    ControlObject* c = &PopupMenuFields(mPopup)->control;
    c->visible = 1;
    c->enabled = 1;
    c->bounds = ControlBounds{20, 20, 20 + kHeight, 20 + kWidth};
    c->nativeWindow = mWindow;
    ControlAttach(mPopup);
    gtk_widget_show_all(mWindow->TopLevel());
    Frame();
  }
  ~Ours() {
    mWindow->Close();
    Frame();
    RuntimeUnlockObject(mPopup);
  }

  bool Made() { return dynamic_cast<PopupMenuPane*>(ControlPane(mPopup)) != nullptr; }
  GtkWidget* Combo() { return ControlPane(mPopup)->GetWidget(); }
  // As an application chooses a row: ListIndex.
  void ChooseFirst() { RuntimeComboBoxSelectionSetter(mPopup, 0, 0); }

  void Run(int32_t rows) {
    char text[64];
    for (int32_t i = 0; i < rows; ++i) {
      string row(text, RowText(i, text, sizeof text), kEncodingUTF8);
      RuntimeComboBoxAddRow(mPopup, row.Storage());
    }
    Frame();
  }

  bool Holds(int32_t rows) {
    char text[64];
    RowText(rows - 1, text, sizeof text);
    int32_t count = 0;
    SubPane* pane = ControlPane(mPopup);
    return Made() && RuntimeComboBoxCountGetter(mPopup, 0) == rows &&
           LastItemText(pane->GetWidget(), &count) == text && count == rows;
  }

 private:
  WindowPane* mWindow;
  RuntimeObject* mPopup;
};

// A GtkCombo of the same size on a window of its own.
class Peer {
 public:
  Peer() {
    mTop = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* fixed = gtk_fixed_new();
    gtk_window_set_default_size(GTK_WINDOW(mTop), kWidth + 40, kHeight + 40);
    gtk_container_add(GTK_CONTAINER(mTop), fixed);
    mCombo = gtk_combo_new();
    gtk_widget_set_size_request(mCombo, kWidth, kHeight);
    gtk_editable_set_editable(GTK_EDITABLE(GTK_COMBO(mCombo)->entry), FALSE);
    gtk_fixed_put(GTK_FIXED(fixed), mCombo, 20, 20);
    gtk_widget_show_all(mTop);
    Frame();
  }
  ~Peer() {
    gtk_widget_destroy(mTop);
    Frame();
  }

  void Run(int32_t rows) {
    char text[64];
    GtkContainer* list = GTK_CONTAINER(GTK_COMBO(mCombo)->list);
    for (int32_t i = 0; i < rows; ++i) {
      RowText(i, text, sizeof text);
      GtkWidget* item = gtk_list_item_new_with_label(text);
      gtk_widget_show(item);
      gtk_container_add(list, item);
    }
    Frame();
  }

  bool Holds(int32_t rows) {
    char text[64];
    RowText(rows - 1, text, sizeof text);
    int32_t count = 0;
    return LastItemText(mCombo, &count) == text && count == rows;
  }
  GtkWidget* Combo() { return mCombo; }
  // As a GTK program chooses a row: the list selects it, and the entry
  // shows its text.
  void ChooseFirst() { gtk_list_select_item(GTK_LIST(GTK_COMBO(mCombo)->list), 0); }

 private:
  GtkWidget* mTop;
  GtkWidget* mCombo;
};

// One first opening of a list of kOpenRows rows on new widgets, the first
// row chosen: its time (its instructions marked as the region, when one is
// given, in the counting run); negative when the list did not show with
// the first row selected.
template <typename Side>
double FirstOpening(int region) {
  Side side;
  side.Run(kOpenRows);
  if (!side.Holds(kOpenRows)) return -1;
  side.ChooseFirst();
  if (region) BenchMarkStart(region);
  double start = BenchNow();
  OpenList(side.Combo());
  double took = BenchNow() - start;
  if (region) BenchMarkStop(region);
  bool shown = ShowsFirstRow(side.Combo());
  CloseList(side.Combo());
  return shown ? took : -1;
}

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
    fprintf(stderr, "bench_popup_menu: no display\n");
    return 1;
  }
  {
    Ours warmUp;
    if (!warmUp.Made()) {
      fprintf(stderr, "bench_popup_menu: the PopupMenu has no pane\n");
      return 1;
    }
    warmUp.Run(kWarmUpRows);
    Peer peerWarmUp;
    peerWarmUp.Run(kWarmUpRows);
  }
  if (counting) {
    Ours ours;
    BenchMarkStart(1);
    ours.Run(kRows);
    BenchMarkStop(1);
    Peer peer;
    BenchMarkStart(2);
    peer.Run(kRows);
    BenchMarkStop(2);
    FirstOpening<Ours>(3);
    FirstOpening<Peer>(4);
    return 0;
  }

  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  double oursBest = 1e9, peerBest = 1e9;
  for (int i = 0; i < rounds; ++i) {
    {
      Ours ours;
      double start = BenchNow();
      ours.Run(kRows);
      oursBest = std::min(oursBest, BenchNow() - start);
      if (!ours.Holds(kRows)) {
        fprintf(stderr, "bench_popup_menu: the PopupMenu does not hold the rows\n");
        return 1;
      }
    }
    {
      Peer peer;
      double start = BenchNow();
      peer.Run(kRows);
      peerBest = std::min(peerBest, BenchNow() - start);
      if (!peer.Holds(kRows)) {
        fprintf(stderr, "bench_popup_menu: the GtkCombo does not hold the rows\n");
        return 1;
      }
    }
  }
  double oursOpen = 1e9, peerOpen = 1e9;
  for (int i = 0; i < rounds; ++i) {
    double ours = FirstOpening<Ours>(0);
    double peer = FirstOpening<Peer>(0);
    if (ours < 0 || peer < 0) {
      fprintf(stderr, "bench_popup_menu: the %s list did not show its first row\n",
              ours < 0 ? "PopupMenu's" : "GtkCombo's");
      return 1;
    }
    oursOpen = std::min(oursOpen, ours);
    peerOpen = std::min(peerOpen, peer);
  }
  printf("%d rows added one at a time and drawn\n", kRows);
  printf("AddRow              PopupMenu %8.1f ms   GtkCombo %8.1f ms\n", oursBest * 1e3,
         peerBest * 1e3);
  printf("ratio popup_addrow_10k %.3f\n", oursBest / peerBest);
  printf("the first opening of a list of %d rows\n", kOpenRows);
  printf("open                PopupMenu %8.1f ms   GtkCombo %8.1f ms\n", oursOpen * 1e3,
         peerOpen * 1e3);
  printf("ratio popup_open_1k %.3f\n", oursOpen / peerOpen);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions  PopupMenu %10.0f   GtkCombo %10.0f\n", counts[1], counts[2]);
    printf("ratio popup_addrow_10k_insns %.3f\n", counts[1] / counts[2]);
  }
  if (counts.count(3) && counts.count(4) && counts[4] > 0) {
    printf("guest instructions  PopupMenu %10.0f   GtkCombo %10.0f (open)\n", counts[3],
           counts[4]);
    printf("ratio popup_open_1k_insns %.3f\n", counts[3] / counts[4]);
  }
  return 0;
}
