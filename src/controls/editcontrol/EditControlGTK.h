// The edit pane on GTK: a one-line pane is a GtkEntry, a multi-line pane a
// GtkTextView (with its GtkTextBuffer) inside a GtkScrolledWindow. Which
// one is fixed when the pane is made. Text goes to GTK as UTF-8 and comes
// back as UTF-8 converted to the encoding the caller asks for.
//
// The widget's signals reach the pane with the pane as their data: "changed"
// (of the entry or of the buffer) becomes the delegate's TextChanged; the
// press, release and focus go through the pane signals of every pane; a
// key or button release looks whether the selection changed. The window's
// key handling hands the focused pane each key first (KeyDown below),
// before GTK's own. The delegate hears the pane only while the pane's
// reports reach the application (PaneReports): the text operations below
// are the application's changes, and what the user types into a window
// whose close has begun changes the text and reports nothing.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "controls/editcontrol/EditControl.h"
#include "controls/reports/PaneReports.h"
#include "support/memory/GObjectRef.h"

// What a new pane is: one-line or multi-line, styled or not, and (for a
// multi-line pane) which scroll bars it shows.
struct EditPaneKind {
  bool multiline = false;
  bool styled = false;
  bool verticalScrollBar = false;
  bool horizontalScrollBar = false;
};

class EditControlGTK : public EditControl {
 public:
  // The widget goes onto the parent's window at the bounds, shown, in the
  // font given; the delegate (may be null) gets the pane's reports.
  EditControlGTK(EditControlDelegate* delegate, SubPane* parent, int32_t panelIndex,
                 const QN::Rect& bounds, bool border, const FontSpec& font,
                 const EditPaneKind& kind);
  ~EditControlGTK() override;

  // SubPane
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  void FocusLost() override;
  void FocusGained() override;
  // The key hook: the delegate's KeyDown first, then Tab (with accept
  // tabs) and Return (multi-line) are inserted by the pane; typed
  // characters, Backspace and Delete are offered to the delegate's
  // AllowTextChange. False lets GTK handle the key.
  bool KeyDown(int32_t character, int32_t modifiers, int32_t keyCode) override;
  bool EnableMenuItems() override;
  bool HandleMenuCommand(RuntimeObject* menuItem) override;
  void DrawChildren(Graphics* port) override;
  void SetFont(const FontSpec& font) override;

  // EditControl
  string GetText(uint32_t encoding) override;
  int32_t GetTextLength() override;
  void SetText(const string& text) override;
  void SetSelection(int32_t start, int32_t end) override;
  bool HasSelection() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void Clear() override;
  int32_t GetSelStart() override;
  void SetSelStart(int32_t position) override;
  int32_t GetSelEnd() override;
  int32_t GetSelLength() override;
  void SetSelLength(int32_t length) override;
  string GetSelText(uint32_t encoding) override;
  void SetSelText(const string& text) override;
  void SetEditDelegate(EditControlDelegate* delegate) override { mDelegate.Set(delegate); }
  EditControlDelegate* GetEditDelegate() override { return mDelegate.Get(); }
  bool IsReadOnly() override;
  void SetReadOnly(bool readOnly) override;
  void GetFont(FontSpec* out) override;
  void SetPassword(bool password) override;
  void SetLimitText(int32_t limit) override;
  void SetAcceptTabs(bool accept) override { mAcceptTabs = accept; }
  void SetSpareValue(intptr_t) override {}
  intptr_t GetSpareValue() override { return 0; }
  void SetTextColor(const RGBColor& colour) override;
  void SetBackColor(const RGBColor& colour) override;
  int32_t GetScrollPosition() override;
  void SetScrollPosition(int32_t line) override;
  int32_t GetScrollPositionX() override;
  void SetScrollPositionX(int32_t x) override;
  int32_t LineNumAtCharPos(int32_t position) override;
  int32_t CharPosAtLineNum(int32_t line) override;
  int32_t CharPosAtXY(int32_t x, int32_t y) override;
  int32_t InsertionPosAtXY(int32_t x, int32_t y) override { return CharPosAtXY(x, y); }
  void SetAlignment(int32_t alignment) override;
  void SetFocusRing(bool on) override;
  bool LoadText(RandomAccessMechanism* stream) override;
  bool SaveText(RandomAccessMechanism* stream) override;

  // Character styles (EditControlGTKStyles.cpp): a styled multi-line pane
  // keeps them as tags of its text buffer, "bold", "italic" and
  // "underline", and one tag per font family ("fontName" + the GTK family),
  // size ("fontSize" + the GTK size) and colour ("foregroundColor" + twelve
  // hexadecimal digits, the three 16-bit components); a character carries
  // at most one tag of each of the three families. Other panes keep none:
  // the operations then change nothing and answer the neutral values.
  string GetTextStyleData() override;
  // The text, then the styles of its characters from the style data
  // (StyleData.h), as far as the data holds whole records.
  void SetTextAndStyle(const string& text, const string& style) override;
  void SetSelBold(bool on) override;
  void SetSelUnderline(bool on) override;
  void SetSelItalic(bool on) override;
  void SetSelPlain(bool on) override;
  void SetSelTextFont(const string& name) override;
  void SetSelTextSize(int32_t size) override;
  void SetSelTextColor(const RGBColor& colour) override;
  bool GetSelBold() override;
  bool GetSelUnderline() override;
  bool GetSelItalic() override;
  string GetSelTextFont() override;
  int32_t GetSelTextSize() override;
  void GetSelTextColor(RGBColor* colour) override;
  void ToggleSelBold() override { SetSelBold(!GetSelBold()); }
  void ToggleSelUnderline() override { SetSelUnderline(!GetSelUnderline()); }
  void ToggleSelItalic() override { SetSelItalic(!GetSelItalic()); }

  // StyledTextDelegate over the buffer's text.
  void SetRangeBold(int32_t start, int32_t length, bool on) override;
  void SetRangeItalic(int32_t start, int32_t length, bool on) override;
  void SetRangeUnderline(int32_t start, int32_t length, bool on) override;
  void SetRangeFont(int32_t start, int32_t length, const string& name) override;
  void SetRangeSize(int32_t start, int32_t length, int32_t size) override;
  void SetRangeColor(int32_t start, int32_t length, uint32_t colour) override;
  bool GetRangeBold(int32_t start, int32_t length) override;
  bool GetRangeItalic(int32_t start, int32_t length) override;
  bool GetRangeUnderline(int32_t start, int32_t length) override;
  string GetRangeFont(int32_t start, int32_t length) override;
  int32_t GetRangeSize(int32_t start, int32_t length) override;
  uint32_t GetRangeColor(int32_t start, int32_t length) override;
  // The runs are the stretches of characters that agree in all six
  // styles, rebuilt after any change. Indexes outside the runs raise
  // OutOfBoundsException (InsertStyleRun takes the run count too).
  int32_t GetStyleRunCount() override;
  RuntimeObject* GetStyleRun(int32_t index) override;
  void InsertStyleRun(RuntimeObject* run, int32_t index) override;
  void AppendStyleRun(RuntimeObject* run) override;
  void RemoveStyleRun(int32_t index) override;
  RuntimeObject* GetStyleRunRange(int32_t index) override;

  // Tells the delegate (EnableMenuItems, then SelectionChanged) when the
  // selection's start or length differs from the last seen.
  virtual void CheckSelectionChanged();
  // The delegate, when there is one and the pane's reports reach the
  // application (PaneReports).
  EditControlDelegate* Reporting() const { return mDelegate.Reporting(); }

  // The widgets (for the pane's own signal handlers and for tests).
  GtkWidget* Entry() const { return mTextViewKind ? nullptr : GetWidget(); }
  GtkWidget* TextView() const { return mTextView.Get(); }
  GtkTextBuffer* TextBuffer() const { return mBuffer.Get(); }
  bool Styled() const { return mStyled; }

 private:
  void BuildEntry(bool border);
  void BuildTextView(bool border, const EditPaneKind& kind);
  void ConnectSignals();
  // Replaces the whole text with UTF-8 bytes (NUL-terminated).
  void ReplaceAllText(const char* utf8, int32_t length);
  void InsertAtCursor(const char* utf8, int32_t length);
  void ScrollToInsert();
  // The widget the keyboard focus and the signals go to: the entry or
  // the text view.
  GtkWidget* FocusWidget() const;

  // Styles (EditControlGTKStyles.cpp).
  bool StylesOn() const { return mTextViewKind && mStyled; }
  // The value of a prefixed tag family over [start, end): false when the
  // characters disagree; the default where a character has none and for
  // an empty range.
  bool PrefixedValue(const char* prefix, int32_t start, int32_t end,
                     const std::string& fallback, std::string* value);
  void ApplyPrefixedTag(const char* prefix, const std::string& suffix, const char* property,
                        const void* value, int32_t start, int32_t end);
  // Takes the font, size and colour tags that no character carries any
  // more out of the table, once it has grown to twice what the last sweep
  // left (text deleted takes its tags' last characters with it).
  void SweepUnusedTags();
  void SetTag(GtkTextTag* tag, int32_t start, int32_t end, bool on);
  bool TagCovers(GtkTextTag* tag, int32_t start, int32_t end);
  // The selection, or the character after the cursor when it is empty.
  void StyleRangeOfSelection(int32_t* start, int32_t* end);
  std::string DefaultFamily();
  std::string DefaultSize();
  void RebuildStyleRuns();
  // Where run index begins; false (and OutOfBoundsException) for an index
  // outside [0, count] (or [0, count) unless ending is allowed).
  bool RunPosition(int32_t index, bool allowEnd, int32_t* position);
  void InsertRunAt(RuntimeObject* run, int32_t position);

  bool mAcceptTabs = false;
  GObjectRef<GtkTextBuffer> mBuffer;  // multi-line only
  FontSpec mFont;
  bool mBorder;
  bool mHorizontalScrollBar;
  bool mVerticalScrollBar;
  int32_t mLastSelLength = 0;
  int32_t mLastSelStart = 0;
  bool mStyled;
  bool mStyleRunsStale = true;
  GtkTextTag* mBoldTag = nullptr;  // styled multi-line only; the buffer's
  GtkTextTag* mItalicTag = nullptr;
  GtkTextTag* mUnderlineTag = nullptr;
  int32_t mTagsAfterSweep = 0;  // the table's size after the last SweepUnusedTags
  // One-line only: the whole text last set when GTK's entry could hold only
  // its start (64 KB), and how many of its bytes the entry took.
  std::string mWholeText;
  size_t mWholeShown = 0;
  // mWholeText when the entry still holds just the start it was given.
  const std::string* WholeTextHeld();
  GObjectRef<GtkWidget> mTextView;  // multi-line only
  std::vector<StyleRunValues> mStyleRuns;  // valid while not stale
  ReportsTo<EditControlDelegate> mDelegate;
  // The widget's kind, fixed at construction: the operations take the
  // entry or the text-view path by it (SetMultiline changes only the flag).
  const bool mTextViewKind;
};

// A new edit pane of the kind asked for.
EditControlGTK* EditControlGTKCreate(EditControlDelegate* delegate, SubPane* parent,
                                     int32_t panelIndex, const QN::Rect& bounds, bool border,
                                     const FontSpec& font, const EditPaneKind& kind);
