/*
 * Builds, lays out and runs a modal message dialog described by a MessageDialogObject. The
 * constructor fills in empty captions, then Lay measures the texts, sizes and places the window,
 * makes the buttons and gives them their roles; each step needs the results of those before it. A
 * button or the close box stores its code and hides the window, which ends the wait in Run. The
 * button codes also serve as indices into the arrays of buttons and widths. Without a display,
 * another routine answers the dialog and no window is made.
 */
#include "controls/messagedialog/MessageDialogWindow.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "builtins/text/CaptionAccelerators.h"
#include "controls/pushbutton/PushButtonPane.h"
#include "graphics/fonts/FontMapping.h"
#include "graphics/port/Graphics.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"
#include "ui/dialogs/MessageDialog.h"
#include "ui/windows/RuntimeViewWindow.h"
#include "ui/windows/WindowObject.h"
#include "ui/windows/WindowSignals.h"
#include "ui/subpane/WindowPane.h"

namespace {

const int32_t kLeftMargin = 10, kTopMargin = 12, kIconSize = 32;
const int32_t kButtonHeight = 29, kButtonGap = 8, kMinButtonWidth = 69;
const int32_t kModalKind = 3, kModalWithinKind = 10;
const char kSource[] = "../Common/MessageDialog";

void Report(int32_t line, const char* message) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "", message);
}

// The longest beginning of the text, ended by "...", whose wrapped height
// stays within the limit: a dialog taller than the screen would put its
// buttons out of reach. Cuts fall on UTF-8 character starts. Returns the
// new height.
int32_t CutToHeight(Graphics* port, string* text, int32_t wrap, int32_t limit) {
  const char* bytes = text->Storage() ? text->CString() : "";
  int32_t low = 0, high = text->Length();
  // Steps back from n while it points at a UTF-8 continuation byte (10xxxxxx), so a character is
  // never split. The byte at the full length is not read.
  auto cut = [&](int32_t n) {
    while (n > 0 && n < text->Length() && (bytes[n] & 0xC0) == 0x80) --n;
    return string(bytes, n, text->Encoding()) + string("...");
  };
  while (low < high) {  // the largest n whose cut fits
    // Rounding up is what ends the loop: with low 6 and high 7, rounding down would give 6 again
    // for ever. For 10 bytes of which 6 fit, the search tries 5 (fits), 8 (too tall), 6 (fits) and
    // 7 (too tall), and stops at 6.
    int32_t mid = low + (high - low + 1) / 2;
    if (port->StringHeight(cut(mid), wrap) <= limit)
      low = mid;
    else
      high = mid - 1;
  }
  *text = low > 0 ? cut(low) : string();
  // When not even the shortest cut fits, the text is empty and its height counts as 0.
  return text->IsEmpty() ? 0 : port->StringHeight(*text, wrap);
}

// "System" (the desktop's font) at a size: 0 is the desktop's own size,
// and the desktop's size in the dialect's points is two GTK points
// smaller ("SmallSystem").
FontSpec SystemFont(int32_t size) {
  FontSpec font;
  font.name = string("System");
  font.size = (uint16_t)size;
  return font;
}

QN::Rect Box(int32_t left, int32_t top, int32_t width, int32_t height) {
  return QN::RectFromSize(left, top, width, height);
}

// The dialog is its buttons' delegate as well as their parent pane, so their presses arrive in
// Action.
class MessageDialogImp : public WindowPane, public PushButtonDelegate {
 public:
  MessageDialogImp(MessageDialogObject* dialog, WindowPane* parent);

  // Shows the window until a button or the close box answers it (or the
  // application quits); the code reported.
  int32_t Run();

  void DrawContent(Graphics* port) override;
  bool CloseRequest() override;
  void Action(PushButton* button) override;

 private:
  void SetDefaultCaptions();
  void Lay(Graphics* port);
  void MakeButtons(int32_t width, int32_t height);
  void MakeButton(int32_t code, int32_t left, int32_t top);
  void AssignRoles();
  stringStorage* CaptionOf(int32_t code) const;
  void Answer(int32_t code);

  MessageDialogObject* mDialog;
  WindowPane* mParent;
  // A slot stays null when its button is not made, and the code that assigns roles relies on that.
  PushButton* mButtons[3] = {};  // by code: cancel, action, alternate
  // Filled by Lay before any button is made; MakeButton takes its widths from here.
  int32_t mWidths[3] = {};
  int32_t mIconSize = kIconSize;
  FontSpec mMessageFont = SystemFont(0);
  FontSpec mExplanationFont = SystemFont(GTKSystemFontSize());
  FontSpec mButtonFont = SystemFont(0);
  string mMessage, mExplanation;
  QN::Rect mMessageRect = {}, mExplanationRect = {};
  // Stays at this value if the wait ends without an answer.
  int32_t mReported = kMessageDialogNone;
};

// The title is used for layout themes other than 0. The one-by-one box is a start value that Lay
// replaces once the texts are measured. The window kind depends on whether there is a parent.
MessageDialogImp::MessageDialogImp(MessageDialogObject* dialog, WindowPane* parent)
    : WindowPane(dialog->layoutTheme != 0 ? string(dialog->title) : string(), Box(0, 0, 1, 1),
                 parent ? kModalWithinKind : kModalKind, true, 0, false, false, 0),
      mDialog(dialog),
      mParent(parent),
      mMessage(dialog->message),
      mExplanation(dialog->explanation) {
  WindowConnectSignals(this);
  // Must come before Lay, which measures the captions to find the button widths.
  SetDefaultCaptions();
  Graphics* port = GraphicsNewForPane(this);
  if (port) Lay(port);
  DisposeGraphics(port);
}

// The defaults are written into the dialog object itself, so they are still there after the run.
void MessageDialogImp::SetDefaultCaptions() {
  const struct {
    stringStorage** field;
    const char* caption;
  } defaults[] = {{&mDialog->actionCaption, "OK"},
                  {&mDialog->cancelCaption, "Cancel"},
                  {&mDialog->alternateCaption, "Alternate Action"}};
  for (const auto& d : defaults)
    if (!string(*d.field).Length()) {
      // Takes over the field's old storage before the field is overwritten, so that its reference
      // is not lost.
      string::Adopt(*d.field);
      *d.field = string(d.caption).ExtractStringStorage();
    }
}

// A code that is neither action nor cancel gives the alternate caption.
stringStorage* MessageDialogImp::CaptionOf(int32_t code) const {
  return code == kMessageDialogAction   ? mDialog->actionCaption
         : code == kMessageDialogCancel ? mDialog->cancelCaption
                                        : mDialog->alternateCaption;
}

// Sizes measured in the dialog's fonts, the window placed and sized, the
// texts' rectangles, the buttons.
void MessageDialogImp::Lay(Graphics* port) {
  QN::Rect screen;
  WindowScreenBounds(0, &screen);
  int32_t screenWidth = screen.right - screen.left;
  int32_t screenHeight = screen.bottom - screen.top;
  // No more of a text is measured than the screen can show: a button's
  // caption on one screen's width, the message and the explanation wrapped
  // in as many screens' widths as the dialog may take and one screen high.
  int32_t wide = screenWidth > 0 ? screenWidth : QN::kCoordinateMax;
  int32_t high = screenHeight > 0 ? screenHeight : QN::kCoordinateMax;
  port->SetFont(mButtonFont);
  for (int32_t code = 0; code < 3; ++code) {
    string caption = port->ShownPart(string(CaptionOf(code)), wide, false, nullptr);
    string shown = CaptionStripAmpersandCopy(caption, nullptr);
    // 28 is the room around the caption: a text 50 wide makes a button of 78, while one 30 wide
    // would make 58 and is raised to the minimum of 69.
    mWidths[code] = std::max(kMinButtonWidth, port->StringWidth(shown) + 28);
  }
  // The action button always counts; the other two add their width and a gap only when visible.
  int32_t row = mWidths[kMessageDialogAction];
  if (mDialog->cancelVisible) row += kButtonGap + mWidths[kMessageDialogCancel];
  if (mDialog->alternateVisible) row += kButtonGap + mWidths[kMessageDialogAlternate];
  // The button row can be wider than the screen, and the window grows with it, so the texts are
  // cut for the larger of the two.
  int32_t widest = std::max(wide, mIconSize + row + 36);
  auto cutToScreen = [&](const FontSpec& font, string* text) {
    port->SetFont(font);
    *text = TextShownPart(*text, widest / port->NarrowestGlyph() + 1,
                          high / std::max(1, port->TextHeight()) + 1, true, nullptr);
  };
  cutToScreen(mMessageFont, &mMessage);
  cutToScreen(mExplanationFont, &mExplanation);

  port->SetFont(mMessageFont);
  int32_t messageWidth = port->StringWidth(mMessage);
  port->SetFont(mExplanationFont);
  int32_t explanationWidth = port->StringWidth(mExplanation);
  // 36 is the left margin of 10, the gap of 16 between icon and text, and the right margin of 10.
  int32_t textWidth = std::max(messageWidth, explanationWidth) + mIconSize + 36;
  // Long texts wrap at four fifths of the screen: on a screen 1000 wide, a text of 2000 gives a
  // width of 800 and, with the icon of 32, a wrap of 732. The next line may widen the window
  // again, as the buttons must fit side by side.
  if (screenWidth > 0 && textWidth > 0.8 * screenWidth) textWidth = (int32_t)(0.8 * screenWidth);
  int32_t width = std::max(textWidth, mIconSize + row + 36);

  int32_t wrap = width - mIconSize - 36;
  port->SetFont(mMessageFont);
  int32_t messageHeight = port->StringHeight(mMessage, wrap);
  port->SetFont(mExplanationFont);
  int32_t explanationHeight = mExplanation.IsEmpty() ? 0 : port->StringHeight(mExplanation, wrap);
  // Within the screen: the message keeps what room there is, the
  // explanation the rest.
  int32_t room = screenHeight > 0 ? (int32_t)(0.9 * screenHeight) - 68 : 0;
  // A message that fills the room alone is cut, and the explanation is dropped entirely.
  if (room > 0 && messageHeight > room) {
    port->SetFont(mMessageFont);
    messageHeight = CutToHeight(port, &mMessage, wrap, room);
    mExplanation = string();
    explanationHeight = 0;
  } else if (room > 0 && explanationHeight > 0 &&
             messageHeight + kButtonGap + explanationHeight > room) {
    // The gap is taken off as well, so message, gap and explanation together stay within the room.
    // An explanation cut to nothing has height 0 and adds no gap to the block below.
    explanationHeight =
        CutToHeight(port, &mExplanation, wrap, room - messageHeight - kButtonGap);
  }
  int32_t block = messageHeight + (explanationHeight > 0 ? kButtonGap + explanationHeight : 0);
  // A text shorter than the icon still leaves the icon its full height.
  int32_t height = std::max(block, mIconSize) + 68;

  QN::Rect place = Box(0, 0, width, height);
  // Placing needs the final size, so it comes after all measuring; the left and top are then read
  // back from the rectangle.
  WindowPlace(&place, mDialog->layoutTheme == 0 ? 3 : 5, Kind());
  MoveContent(place.left, place.top, true);
  ResizeContent(width, height, true);

  int32_t textLeft = kLeftMargin + mIconSize + 16;
  // This equals the wrap width used for measuring: for a width of 800, 800 - 10 - 58 = 732. If the
  // two differed, the text could break into other lines than those its height was measured for.
  int32_t textWidthInside = width - 10 - textLeft;
  mMessageRect = Box(textLeft, kTopMargin, textWidthInside, messageHeight);
  mExplanationRect = Box(textLeft, mMessageRect.bottom + kButtonGap, textWidthInside,
                         explanationHeight);
  MakeButtons(width, height);
  // Roles are given last, because AssignRoles looks at which buttons exist.
  AssignRoles();
}

// The button goes into the slot of its code, by which Action later tells the buttons apart.
void MessageDialogImp::MakeButton(int32_t code, int32_t left, int32_t top) {
  mButtons[code] = PushButtonNew(this, mButtonFont, this, 0,
                                 Box(left, top, mWidths[code], kButtonHeight),
                                 string(CaptionOf(code)));
}

void MessageDialogImp::MakeButtons(int32_t width, int32_t height) {
  // 41 is the button height of 29 and a margin of 12 below.
  int32_t top = height - 41;
  bool cancel = mDialog->cancelVisible, alternate = mDialog->alternateVisible;
  const int32_t kAction = kMessageDialogAction, kCancel = kMessageDialogCancel,
                kAlternate = kMessageDialogAlternate;
  if (mDialog->layoutTheme == 0) {
    // Action stands at the right edge with cancel to its left: in a width of 400 with buttons of
    // 69, they start at 321 and 244. The alternate button starts at 58, level with the text (10 +
    // 32 + 16).
    int32_t actionLeft = width - 10 - mWidths[kAction];
    MakeButton(kAction, actionLeft, top);
    if (cancel) MakeButton(kCancel, actionLeft - kButtonGap - mWidths[kCancel], top);
    if (alternate) MakeButton(kAlternate, mIconSize + 26, top);
  } else if (mDialog->layoutTheme == 1) {
    int32_t row = mWidths[kAction] + (alternate ? kButtonGap + mWidths[kAlternate] : 0) +
                  (cancel ? kButtonGap + mWidths[kCancel] : 0);
    // The row is centred in the order action, alternate, cancel. Three buttons of 69 make a row of
    // 223, so in a width of 400 they start at 89, 166 and 243.
    int32_t left = width / 2 - row / 2;
    MakeButton(kAction, left, top);
    left += mWidths[kAction] + kButtonGap;
    if (alternate) {
      MakeButton(kAlternate, left, top);
      left += mWidths[kAlternate] + kButtonGap;
    }
    if (cancel) MakeButton(kCancel, left, top);
  } else {
    Report(__LINE__, "Unknown theme -- buttons not positioned");
    // The buttons still exist, so that the dialog can be answered.
    MakeButton(kAction, 0, top);
    if (cancel) MakeButton(kCancel, 0, top);
    if (alternate) MakeButton(kAlternate, 0, top);
  }
}

// Code -1 means no button has the role, and 0 to 2 pick a slot. A code outside that range is
// reported; a valid code whose button was not made is passed over quietly. The default button also
// takes the focus.
void MessageDialogImp::AssignRoles() {
  int32_t defaultCode = mDialog->defaultCode;
  if (defaultCode < -1 || defaultCode > 2) {
    Report(__LINE__,
           "The MessageDialog's default button behavior was assigned to an invalid button index");
  } else if (defaultCode >= 0 && mButtons[defaultCode]) {
    mButtons[defaultCode]->SetDefault(true);
    SubPane::SetFocus(mButtons[defaultCode]);
  }
  int32_t cancelCode = mDialog->cancelCode;
  if (cancelCode < -1 || cancelCode > 2) {
    Report(__LINE__,
           "The MessageDialog's cancel button behavior was assigned to an invalid button index");
  } else if (cancelCode >= 0 && mButtons[cancelCode]) {
    mButtons[cancelCode]->SetCancel(true);
  }
}

void MessageDialogImp::DrawContent(Graphics* port) {
  // Icon 0 note, 1 caution, 2 stop, 3 question; 4 (and -1) none.
  static const int32_t kIconKinds[] = {1, 2, 0, 3};
  // With no icon to draw, its space stays empty; the texts do not move left.
  if (mDialog->icon >= 0 && mDialog->icon <= 3)
    port->DrawIcon(kIconKinds[mDialog->icon], kLeftMargin, kTopMargin, mIconSize, mIconSize);
  port->SetFont(mMessageFont);
  port->DrawStringWrapped(mMessage, mMessageRect, 0);
  if (mExplanation.IsEmpty()) return;
  port->SetFont(mExplanationFont);
  port->DrawStringWrapped(mExplanation, mExplanationRect, 0);
}

void MessageDialogImp::Answer(int32_t code) {
  // The code is stored before the window is hidden, because hiding ends the wait in Run, which
  // then returns it.
  mReported = code;
  Hide();
}

void MessageDialogImp::Action(PushButton* button) {
  // Buttons are matched by pointer; the null slots of buttons not made match none.
  for (int32_t code = 0; code < 3; ++code)
    if (mButtons[code] == button) Answer(code);
}

// The close box answers the cancel code; the window stays for the run to
// close it.
bool MessageDialogImp::CloseRequest() {
  Answer(kMessageDialogCancel);
  return true;
}

int32_t MessageDialogImp::Run() {
  Show();
  // With a parent, the dialog is also shown within that window before the wait begins.
  if (mParent) ShowWithin(mParent, -1);
  WaitWhileVisible();
  return mReported;
}

}  // namespace

int32_t MessageDialogWindowRun(MessageDialogObject* dialog) {
  if (!gdk_display_get_default()) return MessageDialogRunWithoutWindow(dialog);
  RuntimeObject* parentObject = dialog->parentWindow;
  WindowPane* parent = parentObject ? WindowFields(parentObject)->nativeWindow : nullptr;
  MessageDialogImp* window = new MessageDialogImp(dialog, parent);
  // The code is kept in a local, so the window is not used again after it is closed.
  int32_t code = window->Run();
  window->Close();
  return code;
}
