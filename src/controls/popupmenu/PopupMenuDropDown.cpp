// The popup menu's drop-down list (PopupMenuGTK.h): while it is down the
// user only moves its highlight; the event that takes it away decides
// whether the highlighted row is chosen. The GtkCombo puts the highlighted
// row into the entry on its own at some of those events (a click's
// release, the space bar, Return): the pane does not take that as a
// choice, and undoes it when the list goes up with nothing chosen.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include "controls/popupmenu/PopupMenuFocusX11.h"
#include "controls/popupmenu/PopupMenuGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/PaneCall.h"

namespace {

bool ChoosingKey(guint keyval) {
  return keyval == GDK_Return || keyval == GDK_KP_Enter || keyval == GDK_ISO_Enter;
}

// A focus change of the window, seen as the X server reports it (GDK keeps
// those that come while a grab holds the keyboard to itself).
GdkFilterReturn WindowFocusFilter(GdkXEvent* xevent, GdkEvent*, gpointer pane) {
  switch (XFocusChangeWhileGrabbed(xevent)) {
    case kFocusLeftWindow:
      static_cast<PopupMenuGTK*>(pane)->WindowLostFocus();
      break;
    case kFocusInWindow:
      static_cast<PopupMenuGTK*>(pane)->WindowFocusReturned();
      break;
    default:
      break;
  }
  return GDK_FILTER_CONTINUE;
}

}  // namespace

// The list drops down selecting the chosen row, which takes the list's
// keyboard focus (the combo gave it to the row it matched).
void PopupMenuGTK::ListShown() {
  mDown = true;
  mEntryAtDrop = EntryText();
  SelectTarget(true);
  if (mListSelection >= 0) gtk_widget_grab_focus(Item(mListSelection));
  WatchFocus(true);
}

// While the list is down the user moves its highlight (keys, pointer):
// nothing is chosen yet. Otherwise the combo matched the entry's text to
// the first item with that text, as it does before the list drops down:
// the list selects the chosen row again once it shows (ListShown).
void PopupMenuGTK::ListSelectionChanged() {
  if (mQuiet || !mDown) return;
  mListSelection = SelectedRow();
}

void PopupMenuGTK::ListHidden() {
  if (!mDown) return;
  mDown = false;
  WatchFocus(false);
  bool windowLeft = mTakingAway;
  mTakingAway = false;
  if (Closing()) {
    mFocusHeld = false;
    return;
  }
  int32_t row = ChoosesFromList() ? SelectedRow() : -1;
  if (row >= 0)
    ChooseFromList(row);
  else
    KeepChoice();
  EndFocusHold(windowLeft);
}

// The keys GTK's lists follow that the combo's list does not: its items
// scroll sideways at Home and End and pass letters by. At Space the combo
// would write the highlighted row into the entry with nothing chosen: the
// highlight moves to the row that has the list's keyboard focus instead,
// as a list's Space selects its cursor row. With Control or Alt a key is
// GTK's (Control+Home, Alt+Up).
bool PopupMenuGTK::ListKey(guint keyval, guint state) {
  if (!mDown || Closing() || mTexts.empty()) return false;
  state &= gtk_accelerator_get_default_mod_mask();
  GtkWidget* list = GTK_COMBO(GetWidget())->list;
  int32_t row = -1;
  if (keyval == GDK_Home || keyval == GDK_KP_Home) {
    if (state) return false;
    row = 0;
  } else if (keyval == GDK_End || keyval == GDK_KP_End) {
    if (state) return false;
    row = RowCount() - 1;
  } else if (keyval == GDK_space || keyval == GDK_KP_Space) {
    if (state) return false;
    GtkWidget* focus = GTK_CONTAINER(list)->focus_child;
    if (focus) row = gtk_list_child_position(GTK_LIST(list), focus);
  } else {
    // A letter, typed with Shift or without.
    gunichar character = gdk_keyval_to_unicode(keyval);
    if ((state & ~GDK_SHIFT_MASK) || !character || !g_unichar_isgraph(character)) return false;
    row = RowBeginningWith(character, mListSelection);
  }
  // Where no row is to go to, the highlight stays; the key is the list's.
  if (row >= 0) Highlight(row);
  return true;
}

void PopupMenuGTK::Highlight(int32_t row) {
  GtkWidget* item = Item(row);
  if (!item) return;
  // The combo writes no selection into the entry while its list shows:
  // the selection is the highlight, and ListSelectionChanged records it.
  gtk_list_select_item(GTK_LIST(GTK_COMBO(GetWidget())->list), row);
  // The list's focus row: the arrows go on from it, and the list scrolls
  // to show it.
  gtk_widget_grab_focus(item);
}

int32_t PopupMenuGTK::RowBeginningWith(gunichar character, int32_t after) const {
  gunichar wanted = g_unichar_tolower(character);
  int32_t rows = RowCount();
  if (after < -1 || after >= rows) after = -1;
  for (int32_t step = 1; step <= rows; ++step) {
    int32_t row = (after + step) % rows;
    const string& text = mTexts[row];
    if (text.IsEmpty()) continue;
    gunichar first = g_utf8_get_char_validated(text.CString(), text.Length());
    if (first != (gunichar)-1 && first != (gunichar)-2 && g_unichar_tolower(first) == wanted)
      return row;
  }
  return -1;
}

void PopupMenuGTK::EndFocusHold(bool windowLeft) {
  if (!mFocusHeld) return;
  mFocusHeld = false;
  LoopView* focus = RuntimeGetFocusView();
  if (!windowLeft && !focus) {
    mRegainingFocus = true;
    PaneSetFocusView(this);
    mRegainingFocus = false;
  } else if (focus != static_cast<LoopView*>(this)) {
    if (PopupMenuDelegate* delegate = mDelegate.Reporting())
      PaneCallApplication(this, [&] { delegate->LostFocus(this); });
  }
}

// The list goes up inside the handling of the event that took it away.
bool PopupMenuGTK::ChoosesFromList() const {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return false;
  bool chooses = false;
  if (event->type == GDK_KEY_PRESS) {
    chooses = ChoosingKey(event->key.keyval);
  } else if (event->type == GDK_BUTTON_RELEASE) {
    // Released over a row: the item's own window took the release (the
    // list's grab sends one outside the list to the list itself).
    GtkWidget* widget = gtk_get_event_widget(event);
    chooses = widget && GTK_IS_LIST_ITEM(widget) &&
              widget->parent == GTK_COMBO(GetWidget())->list;
  }
  gdk_event_free(event);
  return chooses;
}

void PopupMenuGTK::KeepChoice() {
  Quiet quiet(this);
  string shown = mEditable ? mEntryAtDrop : EntryTextFor(mChosen);
  if (EntryText().CompareWithCase(shown) != 0) SetEntryText(shown);
  SelectTarget(true);
}

// The editable pane's entry takes the row's text: a TextChanged when it
// held another, and a Change then even for the row chosen before (as
// typing that text would).
void PopupMenuGTK::ChooseFromList(int32_t row) {
  int32_t before = mChosen;
  Choose(row);
  bool textChanged = mEditable && EntryText().CompareWithCase(mEntryAtDrop) != 0;
  mReportText = mReportText || textChanged;
  mReportChange = mReportChange || row != before || textChanged;
  if ((mReportText || mReportChange) && !mReportSource)
    mReportSource = g_idle_add_full(G_PRIORITY_HIGH_IDLE, ReportPick, this, nullptr);
}

// TextChanged first, as for typing; the Change unless code reported one
// meanwhile (SelectionChanged clears it).
gboolean PopupMenuGTK::ReportPick(gpointer data) {
  PopupMenuGTK* pane = static_cast<PopupMenuGTK*>(data);
  pane->mReportSource = 0;
  bool text = pane->mReportText;
  pane->mReportText = false;
  if (text) {
    PopupMenuDelegate* delegate = pane->mDelegate.Reporting();
    if (delegate && PaneCallApplication(pane, [&] { delegate->TextChanged(pane); }) ==
                        PaneCallResult::kDied)
      return FALSE;
  }
  bool change = pane->mReportChange;
  pane->mReportChange = false;
  if (change && !pane->Closing()) pane->SelectionChanged();
  return FALSE;
}

void PopupMenuGTK::WatchFocus(bool watch) {
  if (mWatchedWindow) {
    gdk_window_remove_filter(GDK_WINDOW(mWatchedWindow), WindowFocusFilter, this);
    g_object_unref(mWatchedWindow);
    mWatchedWindow = nullptr;
  }
  GtkWidget* top = watch ? gtk_widget_get_toplevel(GetWidget()) : nullptr;
  if (!top || !GTK_WIDGET_TOPLEVEL(top) || !top->window) return;
  mWatchedWindow = g_object_ref(top->window);
  gdk_window_add_filter(top->window, WindowFocusFilter, this);
}

// Seen while GDK reads the X server's events: the list is taken away once
// they are read.
void PopupMenuGTK::WindowLostFocus() {
  if (mDown && !mTakeAwaySource)
    mTakeAwaySource = g_idle_add_full(G_PRIORITY_HIGH_IDLE, TakeListAwayLater, this, nullptr);
}

gboolean PopupMenuGTK::TakeListAwayLater(gpointer data) {
  PopupMenuGTK* pane = static_cast<PopupMenuGTK*>(data);
  pane->mTakeAwaySource = 0;
  pane->TakeListAway();
  return FALSE;
}

// The focus came (back) into the window in the same move: it went from
// GDK's focus window inside the window to an ancestor and on to the window
// again, say. The list goes only where the focus ended in another window:
// the move's last event is read before the list is taken away.
void PopupMenuGTK::WindowFocusReturned() {
  if (!mTakeAwaySource) return;
  g_source_remove(mTakeAwaySource);
  mTakeAwaySource = 0;
}

// As Escape does: the combo lets go of the pointer and the keyboard and
// hides the list; nothing is chosen (ListHidden sees no choosing event).
// The key goes where GTK would send it, to the list's window, which passes
// it on to the row that has the list's focus.
void PopupMenuGTK::TakeListAway() {
  if (!mDown || Closing()) return;
  GtkWidget* window = gtk_widget_get_toplevel(GTK_COMBO(GetWidget())->list);
  if (!window->window) return;
  GdkEvent* escape = gdk_event_new(GDK_KEY_PRESS);
  escape->key.window = GDK_WINDOW(g_object_ref(window->window));
  escape->key.send_event = TRUE;
  escape->key.time = GDK_CURRENT_TIME;
  escape->key.keyval = GDK_Escape;
  mTakingAway = true;
  gtk_widget_event(window, escape);
  mTakingAway = false;
  gdk_event_free(escape);
}
