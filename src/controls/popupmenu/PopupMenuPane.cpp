// The popup menu pane on GTK (PopupMenuGTK.h): the GtkCombo, its signals,
// the mouse, the focus and the drawing into another port. The rows and the
// chosen row are in PopupMenuRows.cpp.
#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <string.h>

#include "controls/popupmenu/PopupMenuGTK.h"
#include "graphics/port/GraphicsGTK.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/PaneSignals.h"

int32_t PopupMenuPane::IndexOfTag(RuntimeObject* tag) const {
  for (int32_t i = 0, n = RowCount(); i < n; ++i)
    if (GetRowTag(i) == tag) return i;
  return -1;
}

namespace {

void EntryChangedSignal(GtkEditable*, gpointer pane) {
  static_cast<PopupMenuGTK*>(pane)->EntryChanged();
}

void ListSelectionChangedSignal(GtkList*, gpointer pane) {
  static_cast<PopupMenuGTK*>(pane)->ListSelectionChanged();
}

void ListWindowShownSignal(GtkWidget*, gpointer pane) {
  static_cast<PopupMenuGTK*>(pane)->ListShown();
}

void ListWindowHiddenSignal(GtkWidget*, gpointer pane) {
  static_cast<PopupMenuGTK*>(pane)->ListHidden();
}

// The list's window hears of every event before its "key-press-event" and
// "button-press-event" handlers, the combo's among them.
gboolean ListWindowEventSignal(GtkWidget*, GdkEvent* event, gpointer data) {
  PopupMenuGTK* pane = static_cast<PopupMenuGTK*>(data);
  switch (event->type) {
    case GDK_KEY_PRESS:
      return pane->ListKey(event->key.keyval, event->key.state);
    // GDK follows a press that comes within the double-click time of the
    // one before, at the same place, with a second event for the same
    // press. The press itself was handled (a click on the combo's button
    // that dropped the list down): the combo would take its repeat for a
    // click outside the list and take the list away at once.
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
      return pane->ListDown();
    default:
      return FALSE;
  }
}

// Whether the event being handled is the window's loss of the keyboard
// focus (its deactivation).
bool HandlingFocusOut() {
  GdkEvent* event = gtk_get_current_event();
  if (!event) return false;
  bool out = event->type == GDK_FOCUS_CHANGE && !event->focus_change.in;
  gdk_event_free(event);
  return out;
}

// Up and Down step from the chosen row (the combo's own arrows step from
// the first row whose text the entry shows).
gboolean EntryKeySignal(GtkWidget*, GdkEventKey* event, gpointer pane) {
  if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK)) return FALSE;
  int32_t step = 0;
  if (event->keyval == GDK_Up || event->keyval == GDK_KP_Up) step = -1;
  if (event->keyval == GDK_Down || event->keyval == GDK_KP_Down) step = 1;
  return step && static_cast<PopupMenuGTK*>(pane)->StepChoice(step);
}

}  // namespace

PopupMenuGTK::PopupMenuGTK(PopupMenuDelegate* delegate, const FontSpec& font, SubPane* parent,
                           int32_t panelIndex, const QN::Rect& bounds, bool editable)
    : PopupMenuPane(parent, panelIndex, bounds, delegate, editable) {
  SetWidget(gtk_combo_new());
  GTKPutPaneWidget(this, true);
  GtkCombo* combo = GTK_COMBO(GetWidget());
  GtkWidget* entry = combo->entry;
  mChangedId = g_signal_connect(entry, "changed", G_CALLBACK(EntryChangedSignal), this);
  SetFont(font);
  mShownWidth = Width();
  gtk_editable_set_editable(GTK_EDITABLE(entry), editable);
  // The combo would choose the first item whose text the entry shows after
  // every change of it (its own handler of the entry's "changed"), and its
  // arrows would step from that item: the pane keeps the chosen row itself,
  // by its index. The matching the combo still makes as its list drops down
  // counts case, so that it never rewrites what the user typed or code set.
  g_signal_handlers_block_matched(
      entry, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
      g_signal_lookup("changed", GTK_TYPE_EDITABLE), 0, nullptr, nullptr, combo);
  gtk_combo_set_use_arrows(combo, FALSE);
  gtk_combo_set_case_sensitive(combo, TRUE);
  g_signal_connect(combo->list, "selection-changed", G_CALLBACK(ListSelectionChangedSignal),
                   this);
  g_signal_connect_after(gtk_widget_get_toplevel(combo->list), "show",
                         G_CALLBACK(ListWindowShownSignal), this);
  g_signal_connect_after(gtk_widget_get_toplevel(combo->list), "hide",
                         G_CALLBACK(ListWindowHiddenSignal), this);
  g_signal_connect(gtk_widget_get_toplevel(combo->list), "event",
                   G_CALLBACK(ListWindowEventSignal), this);
  g_signal_connect(entry, "key-press-event", G_CALLBACK(EntryKeySignal), this);
  SubPane* pane = this;
  g_signal_connect(entry, "grab-focus", G_CALLBACK(PaneGrabFocusSignal), pane);
  g_signal_connect(entry, "button-press-event", G_CALLBACK(PaneButtonPressSignal), pane);
  g_signal_connect(entry, "button-release-event", G_CALLBACK(PaneButtonReleaseSignal), pane);
}

PopupMenuGTK::~PopupMenuGTK() {
  if (GetWidget()) {
    GtkCombo* combo = GTK_COMBO(GetWidget());
    for (GtkWidget* widget : {combo->entry, combo->list, gtk_widget_get_toplevel(combo->list)}) {
      g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                           this);
      g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                           static_cast<SubPane*>(this));
    }
  }
  if (mReportSource) g_source_remove(mReportSource);
  if (mTakeAwaySource) g_source_remove(mTakeAwaySource);
  WatchFocus(false);
  for (RuntimeObject* tag : mTags)
    if (tag) RuntimeUnlockObject(tag);
  if (RuntimeGetTrackingView() == static_cast<LoopView*>(this)) RuntimeClearTrackingView();
}

GtkWidget* PopupMenuGTK::Entry() const { return GTK_COMBO(GetWidget())->entry; }

string PopupMenuGTK::EntryText() const {
  const char* text = gtk_entry_get_text(GTK_ENTRY(Entry()));
  return text ? string(text, (int32_t)strlen(text), kEncodingUTF8) : string();
}

void PopupMenuGTK::SetEntryText(const string& text) {
  string utf8 = text.GetUTF8String();
  gtk_entry_set_text(GTK_ENTRY(Entry()), utf8.IsEmpty() ? "" : utf8.CString());
}

bool PopupMenuGTK::SelectionChanged() {
  mReportChange = false;  // a choice from the list not reported yet is reported now
  PopupMenuDelegate* delegate = mDelegate.Reporting();
  if (!delegate) return true;
  if (PaneCallApplication(this, [&] { delegate->Change(this); }) == PaneCallResult::kDied)
    return false;
  mLastReported = GetListIndex();
  return true;
}

// The rows go (their tags let go) before the pane closes.
void PopupMenuGTK::Close() {
  if (!Closing()) DeleteAllRows();
  PopupMenuPane::Close();
}

// The control's action notice: a choice not reported yet is reported.
int32_t PopupMenuGTK::ChangeState(int32_t code) {
  if (code != kPaneStateAction) return PopupMenuPane::ChangeState(code);
  ApplicationChange change;
  if (GetListIndex() != mLastReported) SelectionChanged();
  return 1;
}

bool PopupMenuGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  PopupMenuDelegate* delegate = mDelegate.Reporting();
  if (!Enabled() || !delegate) return false;
  bool claimed = false;
  PaneCallResult call = PaneCallApplication(
      this, [&] { claimed = delegate->MouseDown(this, x - Left(), y - Top()); });
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (call == PaneCallResult::kDied) return true;
  if (claimed) RuntimeSetTrackingView(this);
  return claimed;
}

void PopupMenuGTK::MouseUp(int32_t x, int32_t y) {
  if (PopupMenuDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->MouseUp(this, x - Left(), y - Top()); });
}

void PopupMenuGTK::FocusGained() {
  if (mRegainingFocus) {
    FocusEntryKeepingSelection();
    return;
  }
  if (!GTK_WIDGET_HAS_FOCUS(Entry())) gtk_widget_grab_focus(Entry());
  if (PopupMenuDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->GotFocus(this); });
}

// The window deactivated for the pane's own list (its grab): the control
// keeps the focus; ListHidden ends the hold.
void PopupMenuGTK::FocusLost() {
  if (mDown && HandlingFocusOut()) {
    mFocusHeld = true;
    return;
  }
  if (PopupMenuDelegate* delegate = mDelegate.Reporting())
    PaneCallApplication(this, [&] { delegate->LostFocus(this); });
}

void PopupMenuGTK::FocusEntryKeepingSelection() {
  GtkEditable* entry = GTK_EDITABLE(Entry());
  gint start = 0, end = 0;
  gtk_editable_get_selection_bounds(entry, &start, &end);
  gint caret = gtk_editable_get_position(entry);
  gint other = caret == start ? end : start;
  if (!GTK_WIDGET_HAS_FOCUS(Entry())) gtk_widget_grab_focus(Entry());
  // The caret ends where the second bound is.
  gtk_editable_select_region(entry, other, caret);
}

// Drawn into another port (a picture of the window): the entry with its
// text and the button with its arrow, painted with GTK's own painters.
void PopupMenuGTK::DrawChildren(Graphics* port) {
  GraphicsGTK* gtkPort = dynamic_cast<GraphicsGTK*>(port);
  GdkDrawable* drawable = gtkPort ? gtkPort->GetGdkDrawable() : nullptr;
  GtkWidget* widget = GetWidget();
  if (drawable && widget) {
    if (!widget->window) gtk_widget_realize(widget);
    QN::Rect mapped;
    gtkPort->MapRect(Bounds(), false, &mapped);
    const int32_t kButton = 21;
    GdkRectangle area = {mapped.left, mapped.top, Width(), Height()};
    GdkRectangle entry = {area.x, area.y, area.width > kButton ? area.width - kButton : 0,
                          area.height};
    GtkStateType state = Enabled() ? GTK_STATE_NORMAL : GTK_STATE_INSENSITIVE;
    GtkStyle* style = widget->style;
    gtk_paint_flat_box(style, drawable, state, GTK_SHADOW_NONE, &area, widget, "entry_bg",
                       entry.x, entry.y, entry.width, entry.height);
    PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(Entry()));
    int32_t textHeight = 0;
    pango_layout_get_pixel_size(layout, nullptr, &textHeight);
    gtk_paint_layout(style, drawable, state, TRUE, &entry, widget, "entry", entry.x + 4,
                     entry.y + (entry.height - textHeight) / 2, layout);
    gtk_paint_shadow(style, drawable, state, GTK_SHADOW_IN, &area, widget, "entry", entry.x,
                     entry.y, entry.width, entry.height);
    int32_t buttonX = entry.x + entry.width;
    gtk_paint_box(style, drawable, state, GTK_SHADOW_OUT, &area, widget, "vscrollbar", buttonX,
                  area.y + 1, kButton, area.height - 2);
    gtk_paint_arrow(style, drawable, state, GTK_SHADOW_OUT, &area, widget, nullptr,
                    GTK_ARROW_DOWN, TRUE, buttonX + 6, area.y + 6, 10, 5);
  }
  SubPane::DrawChildren(port);
}

PopupMenuPane* PopupMenuPaneNew(PopupMenuDelegate* delegate, const FontSpec& font,
                                SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                                bool editable) {
  return new PopupMenuGTK(delegate, font, parent, panelIndex, bounds, editable);
}
