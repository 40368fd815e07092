// The GTK edit pane's text: reading and replacing it, the selection, the
// clipboard, the widget's settings, alignment, scrolling and line queries.
// Each operation takes the entry's or the text view's path.
#include <gtk/gtk.h>
#include <string.h>

#include "controls/editcontrol/EditControlGTK.h"
#include "support/strings/EncodingConversion.h"
#include "support/platform/GLibOwners.h"
#include "ui/gtk/GTKHelpers.h"
#include "ui/gtk/GTKSymbol.h"

namespace {

GtkEntry* AsEntry(GtkWidget* widget) { return GTK_ENTRY(widget); }
GtkEditable* AsEditable(GtkWidget* widget) { return GTK_EDITABLE(widget); }

// UTF-8 from GTK as a string in the encoding asked for.
string FromGTK(const char* utf8, int32_t length, uint32_t encoding) {
  return ConvertEncoding(string(utf8, length, kEncodingUTF8), encoding);
}

// A text as GTK takes it: UTF-8, valid, without zero bytes (what is not
// becomes U+FFFD rather than being refused or cut off by the widget).
class WidgetText {
 public:
  // Bytes() points into mUTF8 or mMended, so it holds no longer than this object does. A zero byte
  // fails the check as well: 'a', 0, 'b' comes out as five bytes, with the three of U+FFFD in the
  // middle, and strlen below then finds the whole length.
  explicit WidgetText(const string& text) : mUTF8(text.GetUTF8String()) {
    const char* bytes = mUTF8.IsEmpty() ? "" : mUTF8.CString();
    int32_t length = mUTF8.Length();
    if (g_utf8_validate(bytes, length, nullptr)) {
      mBytes = bytes;
      mLength = length;
      return;
    }
    mMended.reset(g_utf8_make_valid(bytes, length));
    mBytes = mMended.get();
    mLength = (int32_t)strlen(mBytes);
  }
  const char* Bytes() const { return mBytes; }
  int32_t Length() const { return mLength; }

 private:
  string mUTF8;
  GCharPtr mMended;
  const char* mBytes = "";
  int32_t mLength = 0;
};

typedef void (*EntrySetAlignment)(GtkEntry* entry, gfloat xalign);

}  // namespace

// Text

// GTK's entry holds at most 64 KB: a longer text set by the application
// is kept whole here and read back whole while the entry shows its start
// untouched (once the user changes what the entry shows, that is the text).
const std::string* EditControlGTK::WholeTextHeld() {
  if (mTextViewKind || mWholeText.empty()) return nullptr;
  const char* text = gtk_entry_get_text(AsEntry(GetWidget()));
  // The lengths are compared first, which keeps memcmp within both texts. If the entry shows 65000
  // of 70000 bytes and the user types a letter, the lengths differ and the entry's own text counts
  // again. mWholeText itself is kept until the next ReplaceAllText, so the pointer returned is
  // good until then.
  if (strlen(text) != mWholeShown || memcmp(text, mWholeText.data(), mWholeShown) != 0)
    return nullptr;
  return &mWholeText;
}

string EditControlGTK::GetText(uint32_t encoding) {
  if (!mTextViewKind) {
    if (const std::string* whole = WholeTextHeld())
      return FromGTK(whole->data(), (int32_t)whole->size(), encoding);
    const char* text = gtk_entry_get_text(AsEntry(GetWidget()));
    return FromGTK(text, (int32_t)strlen(text), encoding);
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(mBuffer.Get(), &start, &end);
  GCharPtr text(gtk_text_buffer_get_text(mBuffer.Get(), &start, &end, FALSE));
  return FromGTK(text.get(), (int32_t)strlen(text.get()), encoding);
}

int32_t EditControlGTK::GetTextLength() {
  if (!mTextViewKind) {
    // Counted in characters, as the selection offsets are, not in bytes: "é" is one character and
    // two bytes.
    if (const std::string* whole = WholeTextHeld())
      return (int32_t)g_utf8_strlen(whole->data(), (gssize)whole->size());
    return gtk_entry_get_text_length(AsEntry(GetWidget()));
  }
  return gtk_text_buffer_get_char_count(mBuffer.Get());
}

void EditControlGTK::SetText(const string& text) {
  WidgetText utf8(text);
  ReplaceAllText(utf8.Bytes(), utf8.Length());
}

// The text must be valid UTF-8 and end in a zero byte: gtk_entry_set_text takes no length, while
// the text view and the kept copy go by length.
void EditControlGTK::ReplaceAllText(const char* utf8, int32_t length) {
  ApplicationChange change;
  mStyleRunsStale = true;
  if (mTextViewKind) {
    gtk_text_buffer_set_text(mBuffer.Get(), utf8, length);
    return;
  }
  GtkEntry* entry = AsEntry(GetWidget());
  gtk_entry_set_text(entry, utf8);
  // What the entry could not take is kept, unless LimitText cut it: the
  // application asked for that limit.
  mWholeText.clear();
  const char* shown = gtk_entry_get_text(entry);
  size_t held = strlen(shown);
  gint limit = gtk_entry_get_max_length(entry);
  // held and length are bytes, limit is characters. With no limit (0), a shortfall means the entry
  // ran out of room, and the whole text is kept. With a limit of 10 and 25 letters, the entry
  // shows 10, 10 < 10 is false, and nothing is kept.
  if (held < (size_t)length && (limit == 0 || gtk_entry_get_text_length(entry) < limit)) {
    mWholeText.assign(utf8, (size_t)length);
    mWholeShown = held;
  }
}

// A selection is not removed here, so a caller that wants it replaced clears it first, as
// SetSelText does. The length is in bytes, the entry's position in characters.
void EditControlGTK::InsertAtCursor(const char* utf8, int32_t length) {
  ApplicationChange change;
  if (mTextViewKind) {
    gtk_text_buffer_insert_at_cursor(mBuffer.Get(), utf8, length);
    return;
  }
  GtkEditable* entry = AsEditable(GetWidget());
  gint position = gtk_editable_get_position(entry);
  gtk_editable_insert_text(entry, utf8, length, &position);
}

void EditControlGTK::ScrollToInsert() {
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(mBuffer.Get(), &start, &end);
  // The mark has no name, so it cannot collide with another, and it is deleted once used, or each
  // call would leave one more in the buffer.
  GtkTextMark* mark = gtk_text_buffer_create_mark(mBuffer.Get(), nullptr, &start, FALSE);
  gtk_text_view_scroll_to_mark(GTK_TEXT_VIEW(mTextView.Get()), mark, 0.0, FALSE, 0.0, 0.0);
  gtk_text_buffer_delete_mark(mBuffer.Get(), mark);
}

// Selection and clipboard

void EditControlGTK::SetSelection(int32_t start, int32_t end) {
  if (!mTextViewKind) {
    gtk_editable_select_region(AsEditable(GetWidget()), start, end);
    return;
  }
  GtkTextIter from, to;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &from, start);
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &to, end);
  // GTK takes the caret's place first and the other end second, so the caret ends up at start.
  gtk_text_buffer_select_range(mBuffer.Get(), &from, &to);
}

bool EditControlGTK::HasSelection() {
  if (!mTextViewKind)
    return gtk_editable_get_selection_bounds(AsEditable(GetWidget()), nullptr, nullptr);
  return gtk_text_buffer_get_selection_bounds(mBuffer.Get(), nullptr, nullptr);
}

void EditControlGTK::Cut() {
  ApplicationChange change;
  mStyleRunsStale = true;
  if (!mTextViewKind)
    gtk_editable_cut_clipboard(AsEditable(GetWidget()));
  else
    gtk_text_buffer_cut_clipboard(mBuffer.Get(), GTKGetClipboard(), TRUE);
}

void EditControlGTK::Copy() {
  if (!mTextViewKind)
    gtk_editable_copy_clipboard(AsEditable(GetWidget()));
  else
    gtk_text_buffer_copy_clipboard(mBuffer.Get(), GTKGetClipboard());
}

// The clipboard's text may come only once its owner answers: what it
// changes then is reported as anything GTK changes.
void EditControlGTK::Paste() {
  ApplicationChange change;
  mStyleRunsStale = true;
  if (!mTextViewKind)
    gtk_editable_paste_clipboard(AsEditable(GetWidget()));
  else
    gtk_text_buffer_paste_clipboard(mBuffer.Get(), GTKGetClipboard(), nullptr, TRUE);
}

void EditControlGTK::Clear() {
  ApplicationChange change;
  mStyleRunsStale = true;
  // In the text view, FALSE marks the deletion as the program's rather than the user's, so it also
  // goes through when the view is read-only. Without a selection nothing is deleted.
  if (!mTextViewKind)
    gtk_editable_delete_selection(AsEditable(GetWidget()));
  else
    gtk_text_buffer_delete_selection(mBuffer.Get(), FALSE, TRUE);
}

// Without a selection this is the caret, and GetSelEnd gives the same, so GetSelLength is 0.
int32_t EditControlGTK::GetSelStart() {
  if (!mTextViewKind) {
    GtkEditable* entry = AsEditable(GetWidget());
    gint start = 0, end = 0;
    if (gtk_editable_get_selection_bounds(entry, &start, &end)) return MIN(start, end);
    return gtk_editable_get_position(entry);
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(mBuffer.Get(), &start, &end);
  return gtk_text_iter_get_offset(&start);
}

// Placing the caret drops any selection, so a caller sets the start before the length: start 3,
// then length 4, selects [3, 7).
void EditControlGTK::SetSelStart(int32_t position) {
  if (!mTextViewKind) {
    gtk_editable_set_position(AsEditable(GetWidget()), position);
    return;
  }
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &at, position);
  gtk_text_buffer_place_cursor(mBuffer.Get(), &at);
}

int32_t EditControlGTK::GetSelEnd() {
  if (!mTextViewKind) {
    GtkEditable* entry = AsEditable(GetWidget());
    gint start = 0, end = 0;
    if (gtk_editable_get_selection_bounds(entry, &start, &end)) return MAX(start, end);
    return gtk_editable_get_position(entry);
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(mBuffer.Get(), &start, &end);
  return gtk_text_iter_get_offset(&end);
}

int32_t EditControlGTK::GetSelLength() { return GetSelEnd() - GetSelStart(); }

void EditControlGTK::SetSelLength(int32_t length) {
  int32_t start = GetSelStart();
  SetSelection(start, start + length);
}

string EditControlGTK::GetSelText(uint32_t encoding) {
  if (!mTextViewKind) {
    GtkEditable* entry = AsEditable(GetWidget());
    gint start = 0, end = 0;
    if (!gtk_editable_get_selection_bounds(entry, &start, &end)) return string("");
    GCharPtr text(gtk_editable_get_chars(entry, start, end));
    return FromGTK(text.get(), (int32_t)strlen(text.get()), encoding);
  }
  GtkTextIter start, end;
  gtk_text_buffer_get_selection_bounds(mBuffer.Get(), &start, &end);
  GCharPtr text(gtk_text_buffer_get_text(mBuffer.Get(), &start, &end, FALSE));
  return FromGTK(text.get(), (int32_t)strlen(text.get()), encoding);
}

void EditControlGTK::SetSelText(const string& text) {
  mStyleRunsStale = true;
  // The selection goes first, so the new text lands where it stood; an empty text leaves just the
  // deletion.
  Clear();
  WidgetText utf8(text);
  InsertAtCursor(utf8.Bytes(), utf8.Length());
  if (mTextViewKind) ScrollToInsert();
}

// Settings

bool EditControlGTK::IsReadOnly() {
  if (!mTextViewKind) return !gtk_editable_get_editable(AsEditable(GetWidget()));
  return !gtk_text_view_get_editable(GTK_TEXT_VIEW(mTextView.Get()));
}

void EditControlGTK::SetReadOnly(bool readOnly) {
  if (!mTextViewKind)
    gtk_editable_set_editable(AsEditable(GetWidget()), !readOnly);
  else
    gtk_text_view_set_editable(GTK_TEXT_VIEW(mTextView.Get()), !readOnly);
}

void EditControlGTK::SetPassword(bool password) {
  if (!mTextViewKind) gtk_entry_set_visibility(AsEntry(GetWidget()), !password);
}

// A limit below the text's length cuts it.
void EditControlGTK::SetLimitText(int32_t limit) {
  ApplicationChange change;
  // GTK reads 0 as no limit, so a negative limit lifts it. ReplaceAllText reads the limit back to
  // tell its cut from the entry running out of room. A text view takes no limit.
  if (!mTextViewKind) gtk_entry_set_max_length(AsEntry(GetWidget()), MAX(limit, 0));
}

void EditControlGTK::SetAlignment(int32_t alignment) {
  if (alignment == mAlignment) return;
  mStyleRunsStale = true;
  mAlignment = alignment;
  // Older GTK versions lack the entry's alignment: such entries keep theirs.
  static EntrySetAlignment setEntryAlignment =
      reinterpret_cast<EntrySetAlignment>(GTKSymbol(0, "gtk_entry_set_alignment"));
  // A value outside the known ones is remembered but leaves the widget as it is. Within them,
  // whatever is neither centre nor right comes out as left: GTK_JUSTIFY_LEFT in a text view, 0.0
  // in an entry.
  if (alignment < kEditAlignDefault || alignment > kEditAlignRight) return;
  if (mTextViewKind) {
    GtkJustification justification = alignment == kEditAlignCenter  ? GTK_JUSTIFY_CENTER
                                     : alignment == kEditAlignRight ? GTK_JUSTIFY_RIGHT
                                                                     : GTK_JUSTIFY_LEFT;
    gtk_text_view_set_justification(GTK_TEXT_VIEW(mTextView.Get()), justification);
  } else if (setEntryAlignment) {
    gfloat x = alignment == kEditAlignCenter ? 0.5f : alignment == kEditAlignRight ? 1.0f : 0.0f;
    setEntryAlignment(AsEntry(GetWidget()), x);
  }
}

// Focus line

namespace {

// Widgets of this name draw no focus line: GTK 2 has no per-widget switch,
// but a style property of widgets matched by name.
const char kNoFocusRing[] = "qn-no-focus-ring";

void ParseNoFocusRingStyle() {
  // The style rules hold for the whole process, so they are parsed once. The pattern is matched
  // against a widget's path of names, hence the "*." before the last name.
  static bool parsed = false;
  if (parsed) return;
  parsed = true;
  gtk_rc_parse_string(
      "style \"qn-no-focus-ring\" { GtkWidget::focus-line-width = 0 }\n"
      "widget \"*.qn-no-focus-ring\" style \"qn-no-focus-ring\"\n");
}

}  // namespace

void EditControlGTK::SetFocusRing(bool on) {
  EditControl::SetFocusRing(on);
  GtkWidget* widget = mTextViewKind ? mTextView.Get() : GetWidget();
  if (!widget) return;
  // The rules must be in place before the name is set, as that is when GTK looks for them. A null
  // name gives the widget back its class's name, which the pattern does not match.
  if (!on) ParseNoFocusRingStyle();
  // Naming the widget again makes GTK look its style up again.
  gtk_widget_set_name(widget, on ? nullptr : kNoFocusRing);
}

// Scrolling and line queries (a one-line pane has no lines)

int32_t EditControlGTK::GetScrollPosition() {
  if (!mTextViewKind) return 0;
  GtkTextView* view = GTK_TEXT_VIEW(mTextView.Get());
  GdkRectangle visible;
  // The visible rectangle is in buffer coordinates, so its y is the top of what shows. Lines count
  // from 0 and end at line breaks: a long line wrapped over three rows is one.
  gtk_text_view_get_visible_rect(view, &visible);
  GtkTextIter line;
  gtk_text_view_get_line_at_y(view, &line, visible.y, nullptr);
  return gtk_text_iter_get_line(&line);
}

void EditControlGTK::SetScrollPosition(int32_t line) {
  if (!mTextViewKind) return;
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(mBuffer.Get(), &at);
  // GTK takes a number past the last line to the last one. The TRUE below asks for alignment, and
  // the final 0.0 puts the line at the top, where GetScrollPosition looks.
  gtk_text_iter_set_line(&at, line);
  gtk_text_view_scroll_to_iter(GTK_TEXT_VIEW(mTextView.Get()), &at, 0.0, TRUE, 0.0, 0.0);
}

int32_t EditControlGTK::GetScrollPositionX() {
  if (!mTextViewKind) return 0;
  // In pixels, where GetScrollPosition counts lines. For a text view GetWidget() is the scrolled
  // window, and the adjustment is its own.
  GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(GetWidget()));
  return h ? (int32_t)gtk_adjustment_get_value(h) : 0;
}

void EditControlGTK::SetScrollPositionX(int32_t x) {
  if (!mTextViewKind) return;
  GtkAdjustment* h = gtk_scrolled_window_get_hadjustment(GTK_SCROLLED_WINDOW(GetWidget()));
  if (h) gtk_adjustment_set_value(h, x);
}

int32_t EditControlGTK::LineNumAtCharPos(int32_t position) {
  if (!mTextViewKind) return 0;
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_offset(mBuffer.Get(), &at, position);
  return gtk_text_iter_get_line(&at);
}

// One more than the line's first offset; past the last line one more than
// the character count.
int32_t EditControlGTK::CharPosAtLineNum(int32_t line) {
  if (!mTextViewKind) return 1;
  GtkTextBuffer* buffer = mBuffer.Get();
  if (line < 0) line = 0;
  if (line + 1 > gtk_text_buffer_get_line_count(buffer))
    return gtk_text_buffer_get_char_count(buffer) + 1;
  GtkTextIter at;
  gtk_text_buffer_get_iter_at_line(buffer, &at, line);
  return gtk_text_iter_get_offset(&at) + 1;
}

int32_t EditControlGTK::CharPosAtXY(int32_t x, int32_t y) {
  if (!mTextViewKind) return 1;
  GtkTextView* view = GTK_TEXT_VIEW(mTextView.Get());
  GdkRectangle visible;
  gtk_text_view_get_visible_rect(view, &visible);
  GtkTextIter at;
  // x and y are relative to the visible part, and GTK wants buffer coordinates: with the text
  // scrolled down by 200 pixels, a y of 10 asks at 210.
  gtk_text_view_get_iter_at_location(view, &at, x + visible.x, y + visible.y);
  return gtk_text_iter_get_offset(&at);
}
