// The GTK edit pane: construction, the widget's signals, mouse, focus,
// menus and the selection watch.
#include "controls/editcontrol/EditControlGTK.h"

#include <gtk/gtk.h>

#include "controls/editcontrol/EditControlDelegate.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/controlbase/ControlForWindow.h"
#include "ui/gtk/GTKLabels.h"
#include "ui/subpane/GTKWidgets.h"
#include "ui/subpane/PaneSignals.h"
#include "ui/subpane/PaneCall.h"

namespace {

void TextChangedSignal(gpointer, EditControlGTK* pane) {
  if (EditControlDelegate* delegate = pane->Reporting())
    PaneCallApplication(pane, [&] { delegate->TextChanged(pane); });
}

gboolean ButtonReleaseSignal(GtkWidget* widget, GdkEventButton* event, EditControlGTK* pane) {
  if (PaneCallApplication(pane, [&] { pane->CheckSelectionChanged(); }) == PaneCallResult::kDied)
    return TRUE;
  return PaneButtonReleaseSignal(widget, event, pane);
}

gboolean KeyReleaseSignal(GtkWidget*, GdkEventKey*, EditControlGTK* pane) {
  PaneCallApplication(pane, [&] { pane->CheckSelectionChanged(); });
  return FALSE;
}

// GTK's scrolled window takes the wheel over the text when it has a bar
// shown for its direction, so the window never walks its panes for it:
// the control's MouseWheel is asked here first, as the window asks it over
// any other pane (True keeps the text still). Without such a bar the
// scrolled window passes the wheel on and the window asks the control.
gboolean ScrollSignal(GtkWidget* widget, GdkEventScroll* event, EditControlGTK* pane) {
  if (event->type != GDK_SCROLL) return FALSE;
  GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
  bool vertical = event->direction == GDK_SCROLL_UP || event->direction == GDK_SCROLL_DOWN;
  GtkWidget* bar = vertical ? gtk_scrolled_window_get_vscrollbar(scrolled)
                            : gtk_scrolled_window_get_hscrollbar(scrolled);
  WindowPane* window = SubPane::GetOwnerWindow(pane);
  if (!bar || !GTK_WIDGET_VISIBLE(bar) || !window) return FALSE;
  QN::Point where = WindowGetMouseLocation(window);
  int32_t delta = event->direction == GDK_SCROLL_UP ? -3 : 3;
  return ControlOfferWheel(pane, where.h, where.v, delta) ? TRUE : FALSE;
}

// GTK from 2.4 on wraps between characters where a word is too long. The
// library is asked through a function: its version variables are data, which
// the runtime's late-bound calls into the GUI libraries cannot reach.
GtkWrapMode WrapMode() {
  bool charWrap = gtk_check_version(2, 4, 0) == nullptr;
  return charWrap ? GTK_WRAP_WORD_CHAR : GTK_WRAP_WORD;
}

}  // namespace

EditControlGTK* EditControlGTKCreate(EditControlDelegate* delegate, SubPane* parent,
                                     int32_t panelIndex, const QN::Rect& bounds, bool border,
                                     const FontSpec& font, const EditPaneKind& kind) {
  return new EditControlGTK(delegate, parent, panelIndex, bounds, border, font, kind);
}

EditControlGTK::EditControlGTK(EditControlDelegate* delegate, SubPane* parent,
                               int32_t panelIndex, const QN::Rect& bounds, bool border,
                               const FontSpec& font, const EditPaneKind& kind)
    : EditControl(parent, panelIndex, bounds),
      mBorder(border),
      mHorizontalScrollBar(kind.multiline && kind.horizontalScrollBar),
      mVerticalScrollBar(kind.multiline && kind.verticalScrollBar),
      mStyled(kind.styled),
      mDelegate(this, delegate),
      mTextViewKind(kind.multiline) {
  FontSpecInit(&mFont);
  mFont.name = font.name;
  mFont.bold = font.bold;
  mFont.italic = font.italic;
  mFont.underline = font.underline;
  mFont.size = font.size;
  SetMultiline(kind.multiline);
  if (mTextViewKind)
    BuildTextView(border, kind);
  else
    BuildEntry(border);
  GTKPutPaneWidget(this, true);
  SetFont(mFont);
  ConnectSignals();
}

EditControlGTK::~EditControlGTK() {
  // The widgets go with the pane's widget (the SubPane part); nothing of
  // them may call this part back meanwhile.
  if (mTextView)
    g_signal_handlers_disconnect_matched(mTextView.Get(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                         nullptr, this);
  if (mBuffer)
    g_signal_handlers_disconnect_matched(mBuffer.Get(), G_SIGNAL_MATCH_DATA, 0, 0, nullptr,
                                         nullptr, this);
  if (GtkWidget* widget = GetWidget())
    g_signal_handlers_disconnect_matched(widget, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         this);
}

void EditControlGTK::BuildEntry(bool border) {
  GtkWidget* entry = gtk_entry_new();
  SetWidget(entry);
  gtk_entry_set_has_frame(GTK_ENTRY(entry), border);
}

void EditControlGTK::BuildTextView(bool border, const EditPaneKind& kind) {
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  // The text view takes the focus, not the scrolled window around it: a
  // focus given to the pane grabs the pane's widget, and a focusable
  // scrolled window took it from the text view after the pane had handed
  // it on (keys typed into a field reached by Tab went nowhere).
  gtk_widget_set_can_focus(scrolled, FALSE);
  SetWidget(scrolled);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled),
                                 mHorizontalScrollBar ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER,
                                 mVerticalScrollBar ? GTK_POLICY_AUTOMATIC : GTK_POLICY_NEVER);
  mTextView = GObjectRef<GtkWidget>::Sink(gtk_text_view_new());
  GtkTextView* view = GTK_TEXT_VIEW(mTextView.Get());
  gtk_widget_show(mTextView.Get());
  mBuffer = GObjectRef<GtkTextBuffer>::Share(gtk_text_view_get_buffer(view));
  gtk_container_add(GTK_CONTAINER(scrolled), mTextView.Get());
  gtk_text_view_set_left_margin(view, 2);
  gtk_text_view_set_right_margin(view, 2);
  if (!mHorizontalScrollBar) gtk_text_view_set_wrap_mode(view, WrapMode());
  GtkTextBuffer* buffer = mBuffer.Get();
  gtk_text_buffer_create_tag(buffer, "center", "justification", GTK_JUSTIFY_CENTER, nullptr);
  gtk_text_buffer_create_tag(buffer, "right justify", "justification", GTK_JUSTIFY_RIGHT,
                             nullptr);
  if (kind.styled) {
    mBoldTag = gtk_text_buffer_create_tag(buffer, "bold", "weight", 700, nullptr);
    mItalicTag = gtk_text_buffer_create_tag(buffer, "italic", "style", PANGO_STYLE_ITALIC, nullptr);
    mUnderlineTag =
        gtk_text_buffer_create_tag(buffer, "underline", "underline", PANGO_UNDERLINE_SINGLE, nullptr);
  }
  if (border) gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_ETCHED_IN);
}

void EditControlGTK::ConnectSignals() {
  GtkWidget* widget = FocusWidget();
  if (mTextViewKind) {
    g_signal_connect(mBuffer.Get(), "changed", G_CALLBACK(TextChangedSignal), this);
    g_signal_connect(GetWidget(), "scroll-event", G_CALLBACK(ScrollSignal), this);
    // The text view has a window of its own: presses and the focus reach
    // it, not the scrolled window around it.
    g_signal_connect(widget, "grab-focus", G_CALLBACK(PaneGrabFocusSignal), this);
    g_signal_connect(widget, "button-press-event", G_CALLBACK(PaneButtonPressSignal), this);
  } else {
    g_signal_connect(widget, "changed", G_CALLBACK(TextChangedSignal), this);
    // The entry is the pane's widget: its release goes through this
    // pane's handler instead of the generic one.
    g_signal_handlers_disconnect_by_func(widget, (gpointer)PaneButtonReleaseSignal, this);
  }
  g_signal_connect(widget, "button-release-event", G_CALLBACK(ButtonReleaseSignal), this);
  g_signal_connect(widget, "key-release-event", G_CALLBACK(KeyReleaseSignal), this);
}

GtkWidget* EditControlGTK::FocusWidget() const {
  return mTextViewKind ? mTextView.Get() : GetWidget();
}

// Mouse, focus and menus

bool EditControlGTK::MouseDown(int32_t x, int32_t y, int32_t) {
  EditControlDelegate* delegate = Reporting();
  if (!delegate) return false;
  bool claimed = false;
  PaneCallResult call = PaneCallApplication(
      this, [&] { claimed = delegate->MouseDown(this, x - Left(), y - Top()); });
  // A pane its handler closed is gone: GTK must not go on with the press.
  if (call == PaneCallResult::kDied) return true;
  if (!claimed) return false;
  RuntimeSetTrackingView(this);
  return true;
}

void EditControlGTK::MouseUp(int32_t x, int32_t y) {
  if (EditControlDelegate* delegate = Reporting()) delegate->MouseUp(this, x - Left(), y - Top());
}

// GTK's keyboard focus comes with the runtime's, one line or several: the
// typed keys go where the KeyDowns are raised. A field given the focus
// back keeps its caret and selection.
void EditControlGTK::FocusGained() {
  GTKGiveFocusWithin(FocusWidget());
  EditControlDelegate* delegate = Reporting();
  if (delegate &&
      PaneCallApplication(this, [&] { delegate->GotFocus(this); }) != PaneCallResult::kAlive)
    return;
  if (Closing()) return;
  mLastSelStart = GetSelStart();
  mLastSelLength = GetSelLength();
}

void EditControlGTK::FocusLost() {
  if (EditControlDelegate* delegate = Reporting())
    PaneCallApplication(this, [&] { delegate->LostFocus(this); });
}

bool EditControlGTK::EnableMenuItems() {
  if (EditControlDelegate* delegate = Reporting()) delegate->EnableMenuItems(this);
  return EditControl::EnableMenuItems();
}

bool EditControlGTK::HandleMenuCommand(RuntimeObject* menuItem) {
  if (EditControlDelegate* delegate = Reporting()) {
    bool handled = false;
    PaneCallResult call =
        PaneCallApplication(this, [&] { handled = delegate->MenuCommand(this, menuItem, 0); });
    if (call == PaneCallResult::kDied || handled) return true;
  }
  return EditControl::HandleMenuCommand(menuItem);
}

// A release or key that GTK handled in a window whose close has begun
// tells nothing.
void EditControlGTK::CheckSelectionChanged() {
  EditControlDelegate* delegate = Reporting();
  if (!delegate) return;
  if (GetSelStart() == mLastSelStart && GetSelLength() == mLastSelLength) return;
  delegate->EnableMenuItems(this);
  if (!Reporting()) return;
  delegate->SelectionChanged(this);
  if (Closing()) return;
  mLastSelStart = GetSelStart();
  mLastSelLength = GetSelLength();
}

// Font and colours

void EditControlGTK::SetFont(const FontSpec& font) {
  mStyleRunsStale = true;
  mFont.name = font.name;
  mFont.bold = font.bold;
  mFont.italic = font.italic;
  mFont.underline = font.underline;
  mFont.size = font.size;
  // Ports made for the pane draw in its font too.
  SetTextFont(font.name);
  SetTextSize(font.size);
  SetTextStyle(FontSpecGetStyleBits(&mFont));
  GTKSetPaneFont(FocusWidget(), mFont);
}

void EditControlGTK::GetFont(FontSpec* out) {
  out->name = mFont.name;
  out->bold = mFont.bold;
  out->italic = mFont.italic;
  out->underline = mFont.underline;
  out->size = mFont.size;
}

void EditControlGTK::SetTextColor(const RGBColor& colour) {
  mStyleRunsStale = true;
  GdkColor c = {0, colour.red, colour.green, colour.blue};
  gtk_widget_modify_text(FocusWidget(), GTK_STATE_NORMAL, &c);
}

void EditControlGTK::SetBackColor(const RGBColor& colour) {
  GdkColor c = {0, colour.red, colour.green, colour.blue};
  gtk_widget_modify_base(FocusWidget(), GTK_STATE_NORMAL, &c);
}
