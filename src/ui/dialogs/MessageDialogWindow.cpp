/*
 * Shows a MessageDialog record as a modal GTK window and waits for the answer. Run builds the
 * window, measures the texts, places the buttons and turns the main loop until a button, Escape or
 * closing the window ends it. Each of these ends in Report, which stores a code and sets the flag
 * the loop tests. Buttons and their widths are indexed by that same code: 0 cancel, 1 action, 2
 * alternate. Without a display the text goes to standard error and the record's cancel code is the
 * answer.
 */
#include "ui/dialogs/MessageDialogWindow.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <stdio.h>

#include <algorithm>

#include "builtins/text/CaptionAccelerators.h"
#include "pane/CurrentPane.h"
#include "runtime/loop/MainLoop.h"
#include "support/report/FailureReport.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "support/strings/String.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/dialogs/DialogButtonPane.h"

namespace {

const int32_t kLeftMargin = 10, kTopMargin = 12, kIconSize = 32;
const int32_t kButtonHeight = 29, kButtonGap = 8, kMinButtonWidth = 69;
const char kSource[] = "../Common/MessageDialog";

string Utf8(stringStorage* s) { return string(s).GetUTF8String(); }
// Gives the C calls a valid pointer for an empty text, whatever CString would answer for it. The
// pointer lasts only as long as the string.
const char* Text(const string& s) { return s.IsEmpty() ? "" : s.CString(); }

// "System" and "SmallSystem": the desktop's font, and the same two points
// smaller.
PangoFontDescriptionPtr DesktopFont(bool small) {
  // The settings hand out a copy of the font name, which GCharPtr frees. Without settings or a
  // name the font is Sans 10.
  gchar* filled = nullptr;
  GtkSettings* settings = gtk_settings_get_default();
  if (settings) g_object_get(settings, "gtk-font-name", &filled, NULL);
  GCharPtr name(filled);
  PangoFontDescriptionPtr font(pango_font_description_from_string(name ? name.get() : "Sans 10"));
  if (small) {
    int size = pango_font_description_get_size(font.get());
    // Pango counts sizes in units of PANGO_SCALE to the point. A 10 point font becomes 8 points; a
    // 7 point font stops at the floor of 6 and does not go down to 5.
    pango_font_description_set_size(font.get(),
                                    std::max(6 * PANGO_SCALE, size - 2 * PANGO_SCALE));
  }
  return font;
}

class MessageDialogWindow : public DialogButtonDelegate {
 public:
  explicit MessageDialogWindow(MessageDialogObject* dialog);
  ~MessageDialogWindow() override;
  int32_t Run();

  void DialogButtonAction(DialogButtonPane* button) override;

 private:
  void SetDefaultCaptions();
  void Build();
  void PlaceButtons(int32_t windowWidth, int32_t windowHeight);
  GObjectRef<PangoLayout> Layout(const string& text, const PangoFontDescriptionPtr& font,
                                 int32_t wrap);
  // The size in pixels of the text laid out so.
  void LayoutSize(const string& text, const PangoFontDescriptionPtr& font, int32_t wrap,
                  int* width, int* height);
  int32_t ButtonWidth(stringStorage* caption);
  DialogButtonPane* PaneOfCode(int32_t code);
  void Report(int32_t code);
  void Paint();
  static gboolean Expose(GtkWidget*, GdkEventExpose*, gpointer self);
  static gboolean Delete(GtkWidget*, GdkEvent*, gpointer self);
  static gboolean Key(GtkWidget*, GdkEventKey* event, gpointer self);

  // Borrowed: the caller keeps the record alive until Run returns.
  MessageDialogObject* mDialog;
  GtkWidget* mWindow = nullptr;
  GtkWidget* mFixed = nullptr;
  // A button that is not visible has no pane, so its entry stays null and users of the array test
  // for that.
  DialogButtonPane* mButtons[3] = {};  // by code: cancel, action, alternate
  int32_t mWidths[3] = {};
  PangoFontDescriptionPtr mMessageFont;
  PangoFontDescriptionPtr mExplanationFont;
  // Taken once in the constructor, so measuring and painting use the same text even if the program
  // changes the record while the dialog is open.
  string mMessage, mExplanation;
  GdkRectangle mMessageRect = {}, mExplanationRect = {};
  int32_t mReported = kMessageDialogNone;
  bool mEnded = false;
};

MessageDialogWindow::MessageDialogWindow(MessageDialogObject* dialog)
    : mDialog(dialog), mMessageFont(DesktopFont(false)), mExplanationFont(DesktopFont(true)) {
  mMessage = Utf8(dialog->message);
  mExplanation = Utf8(dialog->explanation);
}

// The panes go first, while their widgets still exist, and each disconnects its own signal. The
// window's handlers are cut before it is destroyed, so that no event of the teardown reaches this
// object. GTK owns a toplevel window, so it needs an explicit destroy, which takes the container
// with it.
MessageDialogWindow::~MessageDialogWindow() {
  for (DialogButtonPane*& button : mButtons) {
    delete button;
    button = nullptr;
  }
  if (mWindow) {
    g_signal_handlers_disconnect_by_data(mWindow, this);
    g_signal_handlers_disconnect_by_data(mFixed, this);
    gtk_widget_destroy(mWindow);
  }
}

// Writes the defaults into the record itself, so after the first show the caption properties
// answer them too. It must run before the buttons are measured.
void MessageDialogWindow::SetDefaultCaptions() {
  struct {
    stringStorage** field;
    const char* caption;
  } defaults[] = {{&mDialog->actionCaption, "OK"},
                  {&mDialog->cancelCaption, "Cancel"},
                  {&mDialog->alternateCaption, "Alternate Action"}};
  for (auto& d : defaults)
    if (!string(*d.field).Length()) {
      // Drops the old storage, which may be present though its text has no characters, before the
      // field is overwritten.
      string::Adopt(*d.field);
      *d.field = string(d.caption).ExtractStringStorage();
    }
}

// The layout takes its context from mWindow, so the window must exist first. With a wrap of 0 the
// text breaks only at its own line ends.
GObjectRef<PangoLayout> MessageDialogWindow::Layout(const string& text,
                                                    const PangoFontDescriptionPtr& font,
                                                    int32_t wrap) {
  auto layout =
      GObjectRef<PangoLayout>::Adopt(gtk_widget_create_pango_layout(mWindow, Text(text)));
  pango_layout_set_font_description(layout.Get(), font.get());
  if (wrap > 0) {
    // The layout's width is in Pango units, not pixels, hence the scaling. The wrap mode splits a
    // word only when it is too long for a line.
    pango_layout_set_width(layout.Get(), wrap * PANGO_SCALE);
    pango_layout_set_wrap(layout.Get(), PANGO_WRAP_WORD_CHAR);
  }
  return layout;
}

void MessageDialogWindow::LayoutSize(const string& text, const PangoFontDescriptionPtr& font,
                                     int32_t wrap, int* width, int* height) {
  pango_layout_get_pixel_size(Layout(text, font, wrap).Get(), width, height);
}

// Measures the caption as the button shows it, without accelerator marks and in the same font. A
// caption 60 pixels wide gives 88; one of 20 would give 48 and is raised to 69.
int32_t MessageDialogWindow::ButtonWidth(stringStorage* caption) {
  string shown = CaptionStripAmpersandCopy(string(caption), nullptr).GetUTF8String();
  int width = 0, height = 0;
  LayoutSize(shown, mMessageFont, 0, &width, &height);
  return std::max(kMinButtonWidth, width + 28);
}

void MessageDialogWindow::Build() {
  SetDefaultCaptions();
  mWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  string title = mDialog->layoutTheme != 0 ? Utf8(mDialog->title) : string();
  gtk_window_set_title(GTK_WINDOW(mWindow), Text(title));
  gtk_window_set_modal(GTK_WINDOW(mWindow), TRUE);
  gtk_window_set_resizable(GTK_WINDOW(mWindow), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(mWindow), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_position(GTK_WINDOW(mWindow), mDialog->layoutTheme == 0
                                                   ? GTK_WIN_POS_CENTER
                                                   : GTK_WIN_POS_CENTER_ALWAYS);
  mFixed = gtk_fixed_new();
  // With a GDK window of its own, the container is painted in coordinates that start at its top
  // left corner.
  gtk_fixed_set_has_window(GTK_FIXED(mFixed), TRUE);
  gtk_container_add(GTK_CONTAINER(mWindow), mFixed);

  mWidths[kMessageDialogAction] = ButtonWidth(mDialog->actionCaption);
  mWidths[kMessageDialogCancel] = ButtonWidth(mDialog->cancelCaption);
  mWidths[kMessageDialogAlternate] = ButtonWidth(mDialog->alternateCaption);
  // The width of the row of visible buttons. Two buttons of 69 make 69 + 8 + 69 = 146.
  int32_t row = mWidths[kMessageDialogAction];
  if (mDialog->cancelVisible) row += kButtonGap + mWidths[kMessageDialogCancel];
  if (mDialog->alternateVisible) row += kButtonGap + mWidths[kMessageDialogAlternate];

  int messageWidth = 0, explanationWidth = 0, h = 0;
  LayoutSize(mMessage, mMessageFont, 0, &messageWidth, &h);
  LayoutSize(mExplanation, mExplanationFont, 0, &explanationWidth, &h);
  // The wider text decides, plus the icon and the margins. Texts of 200 and 300 pixels give 300 +
  // 32 + 36 = 368, capped at four fifths of the screen.
  int32_t textWidth = std::max(messageWidth, explanationWidth) + kIconSize + 36;
  GdkScreen* screen = gdk_screen_get_default();
  if (screen && textWidth > 0.8 * gdk_screen_get_width(screen))
    textWidth = (int32_t)(0.8 * gdk_screen_get_width(screen));
  // The buttons have the last word: a row too wide for the text width widens the window, even
  // beyond the cap. A row of 146 needs 214, so 368 stays.
  int32_t width = std::max(textWidth, kIconSize + row + 36);

  // The heights are known only now, since a capped width may wrap the texts onto more lines.
  int32_t wrap = width - kIconSize - 36;
  int messageHeight = 0, explanationHeight = 0, w = 0;
  LayoutSize(mMessage, mMessageFont, wrap, &w, &messageHeight);
  if (!mExplanation.IsEmpty())
    LayoutSize(mExplanation, mExplanationFont, wrap, &w, &explanationHeight);
  int32_t block = messageHeight + (explanationHeight ? kButtonGap + explanationHeight : 0);
  // The 68 pixels are the top margin of 12, a gap of 15, the button's 29 and 12 below it. Texts of
  // 20 and 15 make a block of 20 + 8 + 15 = 43 and a height of 111. A block lower than the icon
  // counts as 32.
  int32_t height = std::max(block, kIconSize) + 68;

  int32_t textLeft = kLeftMargin + kIconSize + 16;
  // Both rectangles are as wide as the wrap width, 368 - 10 - 58 = 300 in the example, so Paint
  // breaks the lines just where they were measured.
  mMessageRect = {textLeft, kTopMargin, width - 10 - textLeft, messageHeight};
  mExplanationRect = {textLeft, kTopMargin + messageHeight + kButtonGap, width - 10 - textLeft,
                      explanationHeight};
  gtk_widget_set_size_request(mFixed, width, height);
  PlaceButtons(width, height);

  g_signal_connect(mFixed, "expose-event", G_CALLBACK(Expose), this);
  g_signal_connect(mWindow, "delete-event", G_CALLBACK(Delete), this);
  g_signal_connect(mWindow, "key-press-event", G_CALLBACK(Key), this);

  // The code may be -1 for no default, or name a button that is not visible; both give a null pane
  // and no default is set. This has to follow PlaceButtons, which creates the panes.
  int32_t defaultCode = mDialog->defaultCode;
  if (defaultCode < -1 || defaultCode > 2) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__, "",
                         "The MessageDialog's default button behavior was assigned to an "
                         "invalid button index");
  } else if (DialogButtonPane* button = PaneOfCode(defaultCode)) {
    button->MakeDefault();
    button->TakeFocus();
  }
  int32_t cancelCode = mDialog->cancelCode;
  if (cancelCode < -1 || cancelCode > 2) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__, "",
                         "The MessageDialog's cancel button behavior was assigned to an "
                         "invalid button index");
  } else if (DialogButtonPane* button = PaneOfCode(cancelCode)) {
    button->MakeCancel();
  }
}

void MessageDialogWindow::PlaceButtons(int32_t width, int32_t height) {
  GCharPtr fontName(pango_font_description_to_string(mMessageFont.get()));
  const char* font = fontName.get();
  // Button height plus the bottom margin: a window 111 high puts the row at 70 to 99.
  int32_t top = height - 41;
  auto make = [&](int32_t code, int32_t left) {
    stringStorage* caption = code == kMessageDialogAction   ? mDialog->actionCaption
                             : code == kMessageDialogCancel ? mDialog->cancelCaption
                                                            : mDialog->alternateCaption;
    // The rectangle's order is top, left, bottom, right, in 16-bit coordinates.
    QN::Rect bounds = {(int16_t)top, (int16_t)left, (int16_t)(top + kButtonHeight),
                       (int16_t)(left + mWidths[code])};
    mButtons[code] = DialogButtonNew(bounds, mFixed, string(caption), font, this);
  };
  bool cancel = mDialog->cancelVisible, alternate = mDialog->alternateVisible;
  if (mDialog->layoutTheme == 0) {
    // Action sits at the right edge with cancel to its left, and alternate stands apart under the
    // text. In a window 368 wide with buttons of 69, action starts at 289, cancel at 212 and
    // alternate at 58, the left edge of the text.
    int32_t actionLeft = width - 10 - mWidths[kMessageDialogAction];
    make(kMessageDialogAction, actionLeft);
    if (cancel) make(kMessageDialogCancel, actionLeft - kButtonGap - mWidths[kMessageDialogCancel]);
    if (alternate) make(kMessageDialogAlternate, kIconSize + 26);
  } else if (mDialog->layoutTheme == 1) {
    int32_t row = mWidths[kMessageDialogAction] +
                  (alternate ? kButtonGap + mWidths[kMessageDialogAlternate] : 0) +
                  (cancel ? kButtonGap + mWidths[kMessageDialogCancel] : 0);
    // Centres the row. With a width of 368 and a row of 146 it starts at 184 - 73 = 111, the
    // second button at 188, and the row ends at 257, again 111 from the edge.
    int32_t left = width / 2 - row / 2;
    make(kMessageDialogAction, left);
    left += mWidths[kMessageDialogAction] + kButtonGap;
    if (alternate) {
      make(kMessageDialogAlternate, left);
      left += mWidths[kMessageDialogAlternate] + kButtonGap;
    }
    if (cancel) make(kMessageDialogCancel, left);
  } else {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, __LINE__, "",
                         "Unknown theme -- buttons not positioned");
    // The buttons still exist, so that the dialog can be answered.
    make(kMessageDialogAction, 0);
    if (cancel) make(kMessageDialogCancel, 0);
    if (alternate) make(kMessageDialogAlternate, 0);
  }
}

// The range test lets callers pass -1, which would otherwise index before the array.
DialogButtonPane* MessageDialogWindow::PaneOfCode(int32_t code) {
  return code >= 0 && code <= 2 ? mButtons[code] : nullptr;
}

void MessageDialogWindow::Report(int32_t code) {
  mReported = code;
  mEnded = true;
}

// Finds the code by the pane's place in the array; hidden entries are null and match no pressed
// button.
void MessageDialogWindow::DialogButtonAction(DialogButtonPane* button) {
  for (int32_t code = 0; code < 3; ++code)
    if (mButtons[code] == button) Report(code);
}

void MessageDialogWindow::Paint() {
  // Indexed by the icon number, so the order matters: 0 information, 1 warning, 2 error, 3
  // question. The setter also allows 4, which draws no icon while the text keeps its place.
  static const char* const kStock[] = {GTK_STOCK_DIALOG_INFO, GTK_STOCK_DIALOG_WARNING,
                                       GTK_STOCK_DIALOG_ERROR, GTK_STOCK_DIALOG_QUESTION};
  GdkWindow* window = mFixed->window;
  GtkStyle* style = gtk_widget_get_style(mFixed);
  if (mDialog->icon >= 0 && mDialog->icon <= 3) {
    // Both calls return new references, adopted so that each repaint frees them. If the theme
    // yields no icon, the drawing is skipped.
    auto icon = GObjectRef<GdkPixbuf>::Adopt(
        gtk_widget_render_icon(mFixed, kStock[mDialog->icon], GTK_ICON_SIZE_DIALOG, nullptr));
    auto sized = GObjectRef<GdkPixbuf>::Adopt(
        icon ? gdk_pixbuf_scale_simple(icon.Get(), kIconSize, kIconSize, GDK_INTERP_BILINEAR)
             : nullptr);
    if (sized)
      gdk_draw_pixbuf(window, nullptr, sized.Get(), 0, 0, kLeftMargin, kTopMargin, kIconSize,
                      kIconSize, GDK_RGB_DITHER_NORMAL, 0, 0);
  }
  GdkGC* gc = style->text_gc[GTK_STATE_NORMAL];
  gdk_draw_layout(window, gc, mMessageRect.x, mMessageRect.y,
                  Layout(mMessage, mMessageFont, mMessageRect.width).Get());
  if (!mExplanation.IsEmpty())
    gdk_draw_layout(window, gc, mExplanationRect.x, mExplanationRect.y,
                    Layout(mExplanation, mExplanationFont, mExplanationRect.width).Get());
}

// This handler runs before the container's own, and FALSE lets that one go on and pass the
// exposure to the buttons.
gboolean MessageDialogWindow::Expose(GtkWidget*, GdkEventExpose*, gpointer self) {
  static_cast<MessageDialogWindow*>(self)->Paint();
  return FALSE;  // the buttons draw themselves
}

// Closing the window answers the cancel code, and the window stays for
// the dialog to destroy.
gboolean MessageDialogWindow::Delete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<MessageDialogWindow*>(self)->Report(kMessageDialogCancel);
  // TRUE stops GTK from destroying the window, which the destructor still needs.
  return TRUE;
}

// Keys other than Escape go on to GTK, which moves the focus and activates the default button.
// Escape is used up even when no visible button has the cancel mark, and the dialog then stays
// open. Press only records the answer, so the panes remain valid through the loop.
gboolean MessageDialogWindow::Key(GtkWidget*, GdkEventKey* event, gpointer self) {
  MessageDialogWindow* me = static_cast<MessageDialogWindow*>(self);
  if (event->keyval != GDK_Escape) return FALSE;
  for (int32_t code = 0; code < 3; ++code)
    if (me->mButtons[code] && me->mButtons[code]->IsCancel()) me->mButtons[code]->Press();
  return TRUE;
}

// The events that arrive in the loop call back into this object and set mEnded. The window is
// still up on return; the destructor takes it down.
int32_t MessageDialogWindow::Run() {
  Build();
  gtk_widget_show_all(mWindow);
  gtk_window_present(GTK_WINDOW(mWindow));
  while (!mEnded) RuntimeDoEventsOnce(true);
  return mReported;
}

}  // namespace

int32_t MessageDialogWindowRun(MessageDialogObject* dialog) {
  if (!gdk_display_get_default()) {
    string message = Utf8(dialog->message), explanation = Utf8(dialog->explanation);
    fprintf(stderr, "%s\n", Text(message));
    if (!explanation.IsEmpty()) fprintf(stderr, "%s\n", Text(explanation));
    fflush(stderr);
    // Nobody could press a button here, so the call answers at once and does not wait.
    return dialog->cancelCode;
  }
  PaneClearCurrent();
  // Lives on the stack, so its destructor closes the window after the code has been taken and
  // before the caller goes on.
  MessageDialogWindow window(dialog);
  return window.Run();
}
