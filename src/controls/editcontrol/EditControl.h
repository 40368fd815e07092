// The pane behind every text field of the runtime (the EditField, the list
// box's cell editor): the operations the rest of the runtime calls on it
// (text, selection, clipboard, styles, scrolling, alignment, files, data
// binding), independent of the toolkit. EditControlGTK
// (EditControlGTK.h) is its one implementation; EditControlGTKCreate makes
// the panes.
//
// Positions are character offsets from 0, never byte offsets. Texts cross
// as `string` with their encoding: operations that return text take the
// encoding the caller wants. What a pane does is reported to its
// EditControlDelegate.
#pragma once
#include <stdint.h>

#include "controls/editcontrol/DataAwareClass.h"
#include "controls/styledtext/StyledTextDelegate.h"
#include "graphics/fonts/FontSpec.h"
#include "graphics/port/Graphics.h"
#include "ui/subpane/SubPane.h"

// The most bytes of UTF-8 a one-line field's entry holds (GTK cuts off the
// rest): typing cannot take it further, whatever the field's LimitText.
constexpr int32_t kOneLineFieldCapacity = 65534;

class EditControlDelegate;
class RandomAccessMechanism;

// Alignment values of SetAlignment.
enum { kEditAlignDefault = 0, kEditAlignLeft = 1, kEditAlignCenter = 2, kEditAlignRight = 3 };

class EditControl : public ContainerPane, public DataAwareClass, public StyledTextDelegate {
 public:
  EditControl(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds);
  ~EditControl() override;

  // SubPane
  // False when the pane refuses the focus; else whether it is enabled and
  // shown, its containers up to the window included (the widget's own
  // can-focus flag is not asked).
  bool CanTakeFocus() override;
  // Lets the owner drop its hold on the pane first (SetOwnerControl).
  void Close() override;

  // Text
  virtual string GetText(uint32_t encoding) = 0;
  // The text's length in characters.
  virtual int32_t GetTextLength();
  virtual string GetTextStyleData() { return string(); }
  virtual void SetText(const string& text) = 0;
  // An unstyled pane takes the text and ignores the style data.
  virtual void SetTextAndStyle(const string& text, const string& style) { SetText(text); }

  // Selection and clipboard
  virtual void SetSelection(int32_t start, int32_t end) = 0;
  virtual bool HasSelection() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void Clear() = 0;
  virtual int32_t GetSelStart() = 0;
  virtual void SetSelStart(int32_t position) = 0;
  virtual int32_t GetSelEnd() = 0;
  virtual int32_t GetSelLength() = 0;
  virtual bool IsMultiline() { return mMultiline; }
  virtual void SetSelLength(int32_t length) = 0;
  virtual string GetSelText(uint32_t encoding) = 0;
  virtual void SetSelText(const string& text) = 0;

  // Behaviour and appearance
  virtual void SetEditDelegate(EditControlDelegate* delegate) = 0;
  virtual EditControlDelegate* GetEditDelegate() = 0;
  virtual bool IsReadOnly() = 0;
  virtual void SetReadOnly(bool readOnly) = 0;
  virtual void GetFont(FontSpec* out) = 0;
  // (SetFont is SubPane's.)
  // Changes the flag only: the widget is chosen when the pane is made.
  virtual void SetMultiline(bool multiline) { mMultiline = multiline; }
  virtual void SetPassword(bool password) = 0;
  virtual void SetLimitText(int32_t limit) = 0;
  virtual void SetAcceptTabs(bool accept) = 0;
  // A value the list box's cell editor hands over; no pane reads it.
  virtual void SetSpareValue(intptr_t value) = 0;
  virtual intptr_t GetSpareValue() = 0;
  virtual void SetTextColor(const RGBColor& colour) = 0;
  virtual void SetBackColor(const RGBColor& colour) = 0;

  // Styles of the selection: neutral here (a pane without character
  // styles keeps none).
  virtual void SetSelBold(bool on) {}
  virtual void SetSelUnderline(bool on) {}
  virtual void SetSelItalic(bool on) {}
  virtual void SetSelOutline(bool on) {}
  virtual void SetSelShadow(bool on) {}
  virtual void SetSelCondense(bool on) {}
  virtual void SetSelExtend(bool on) {}
  virtual void SetSelPlain(bool on) {}
  virtual void SetSelTextFont(const string& name) {}
  virtual void SetSelTextSize(int32_t size) {}
  virtual void SetSelTextColor(const RGBColor& colour) {}

  // Scrolling and positions (neutral where the widget has no lines).
  virtual int32_t GetScrollPosition() { return 0; }
  virtual void SetScrollPosition(int32_t line) {}
  virtual int32_t GetScrollPositionX() { return 0; }
  virtual void SetScrollPositionX(int32_t x) {}
  virtual int32_t LineNumAtCharPos(int32_t position) { return 0; }
  virtual int32_t CharPosAtLineNum(int32_t line) { return 0; }
  virtual int32_t CharPosAtXY(int32_t x, int32_t y) { return 0; }
  virtual int32_t InsertionPosAtXY(int32_t x, int32_t y) { return 0; }

  virtual bool GetSelBold() { return false; }
  virtual bool GetSelUnderline() { return false; }
  virtual bool GetSelItalic() { return false; }
  virtual bool GetSelOutline() { return false; }
  virtual bool GetSelShadow() { return false; }
  virtual bool GetSelCondense() { return false; }
  virtual bool GetSelExtend() { return false; }
  virtual bool GetSelPlain() { return false; }
  virtual string GetSelTextFont() { return string(); }
  virtual int32_t GetSelTextSize() { return 0; }
  // Leaves the colour as it was when the selection has none of its own.
  virtual void GetSelTextColor(RGBColor* colour) {}
  virtual void ToggleSelBold() {}
  virtual void ToggleSelUnderline() {}
  virtual void ToggleSelItalic() {}
  virtual void ToggleSelShadow() {}
  virtual void ToggleSelOutline() {}
  virtual void ToggleSelCondense() {}
  virtual void ToggleSelExtend() {}

  // 0 default, 1 left, 2 centre, 3 right.
  virtual void SetAlignment(int32_t alignment) {}
  virtual void SetSelAlignment(int32_t alignment) {}
  virtual int32_t GetSelAlignment() { return 0; }

  // StyledTextDelegate: a pane without character styles changes nothing
  // and answers false, 0, none or "".
  void SetRangeBold(int32_t start, int32_t length, bool on) override {}
  void SetRangeItalic(int32_t start, int32_t length, bool on) override {}
  void SetRangeUnderline(int32_t start, int32_t length, bool on) override {}
  void SetRangeFont(int32_t start, int32_t length, const string& name) override {}
  void SetRangeSize(int32_t start, int32_t length, int32_t size) override {}
  void SetRangeColor(int32_t start, int32_t length, uint32_t colour) override {}
  bool GetRangeBold(int32_t start, int32_t length) override { return false; }
  bool GetRangeItalic(int32_t start, int32_t length) override { return false; }
  bool GetRangeUnderline(int32_t start, int32_t length) override { return false; }
  string GetRangeFont(int32_t start, int32_t length) override { return string(""); }
  int32_t GetRangeSize(int32_t start, int32_t length) override { return 0; }
  uint32_t GetRangeColor(int32_t start, int32_t length) override { return 0; }
  int32_t GetStyleRunCount() override { return 0; }
  RuntimeObject* GetStyleRun(int32_t index) override { return nullptr; }
  void InsertStyleRun(RuntimeObject* run, int32_t index) override {}
  void AppendStyleRun(RuntimeObject* run) override {}
  void RemoveStyleRun(int32_t index) override {}
  RuntimeObject* GetStyleRunRange(int32_t index) override { return nullptr; }
  int32_t GetParagraph(int32_t start, int32_t length) override { return 0; }
  void SetParagraphAlignment(int32_t start, int32_t length, int32_t alignment) override {}

  // Files: the whole text from a stream opened for reading, or into one
  // made for writing (the caller closes and deletes the stream). False
  // without a stream, or when the read, the decoding or the write fails;
  // a failed load leaves the text as it was.
  virtual bool LoadText(RandomAccessMechanism* stream) = 0;
  virtual bool SaveText(RandomAccessMechanism* stream) = 0;
  // The styled-text printer of the dialect (none on this platform).
  virtual RuntimeObject* NewStyledTextPrinter() { return nullptr; }

  // DataAwareClass. Data controls bind edit panes by name; until one is
  // named, the pane is bound to nothing.
  void BindDataControl() override;
  void UnbindDataControl() override;

  // The dialect object that owns the pane (the EditField), and what the
  // pane calls on it when it closes: the owner drops whatever of its own
  // refers to the pane (its StyledText's hold) and answers true when it
  // held something, after which the pane forgets its owner too.
  typedef bool (*OwnerRelease)(RuntimeObject* owner, EditControl* pane);
  void SetOwnerControl(RuntimeObject* owner, OwnerRelease release);
  RuntimeObject* OwnerControl() const { return mOwnerControl; }
  int32_t Alignment() const { return mAlignment; }
  // Whether the widget draws its focus line when it has the keyboard (the
  // field's UseFocusRing); the GTK pane applies it.
  virtual void SetFocusRing(bool on) { mFocusRing = on; }
  bool FocusRing() const { return mFocusRing; }
  void SetRefusesFocus(bool refuses) { mRefusesFocus = refuses; }

 protected:
  // SetAlignment's stored value; the GTK pane applies it.
  int32_t mAlignment = kEditAlignDefault;
  bool mFocusRing = true;

 private:
  bool mRefusesFocus = false;
  RuntimeObject* mOwnerControl = nullptr;  // not locked: it owns the pane
  OwnerRelease mOwnerRelease = nullptr;
  bool mMultiline = false;
};

// Text read from a file for an edit pane, as UTF-8: valid UTF-8 is taken as
// it is; other bytes are taken in the system encoding (or the charset given,
// an iconv name), and where that cannot convert them either, each byte that
// begins no UTF-8 character becomes U+FFFD. A zero byte (which no widget
// can hold) becomes U+FFFD too, so nothing is dropped in silence. False
// (and the empty text) when no text record could hold the result.
bool EditTextFromFileBytes(const char* bytes, int64_t length, string* out,
                           const char* fallbackCharset = nullptr);
