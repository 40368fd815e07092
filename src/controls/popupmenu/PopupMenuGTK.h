// The popup menu pane on GTK: a GtkCombo whose drop-down list holds one
// GtkListItem per row. Each change of the rows changes the one item it
// concerns, never the others. The chosen row is kept by its index: the
// item the user chose from the list, stepped to with the arrow keys in the
// closed popup's entry, or code chose; never the first row whose text the
// entry happens to show, so that rows of one text are told apart. The
// entry and the items show what their width can show of a long row (the
// pane keeps the whole text).
//
// A choice is made when the user makes it. While the list is down the
// keys and the pointer move its highlight only (the arrows and pages, Home
// and End to the first and last row, a letter to the next row that begins
// with it, from the highlighted one round to it again); the entry keeps
// showing the chosen row, so that Text and ListIndex agree all along. A
// click on a row or Return chooses the highlighted row as the list goes
// up, anything else that takes the list away (Escape, a click outside it,
// the window losing the focus) leaves the choice, the entry and the list
// as they were; the click that dropped it down does not take it away,
// however soon after the click before it comes. A choice from the list is
// reported once GTK's handling of the list has returned (a handler may
// close the window, and the combo with it).
//
// The list is the control's own: the control keeps the focus while it is
// down. Its window is deactivated and activated again around it (the
// list's grab takes the keyboard from the window), but the control hears
// no LostFocus and GotFocus for it, and its entry gets GTK's focus back
// with the caret and selection it had. Only when the window lost the
// keyboard to another window, or the application moved the focus, while
// the list was down did the control lose the focus, and it hears so.
//
// The pane's handlers ignore the changes the pane makes itself (rows added,
// removed or set, a choice made by code); a choice made by code reports
// explicitly, as the application's change. What the user does once the
// pane's events are held (PaneReports) changes the popup and reports
// nothing. The combo's own mapping of the entry's text back to the
// first item with that text (after each change of the entry, and before
// its list drops down) and its arrow keys (which step from that item) are
// kept out: the list selects the chosen row, the pane steps from it, and
// the editable pane maps typed text to a row itself (the first whose text
// equals it without regard to case).
//
// PopupMenuPane.cpp: the widget, its signals, mouse, focus and drawing;
// PopupMenuRows.cpp: the rows and the choice on the combo's list;
// PopupMenuDropDown.cpp: the list down, and the choice it ends with.
#pragma once
#include <stdint.h>

#include <vector>

#include "controls/popupmenu/PopupMenuPane.h"
#include "controls/reports/PaneReports.h"
#include "support/platform/GLibOwners.h"
#include "support/platform/GtkForward.h"

class PopupMenuGTK : public PopupMenuPane {
 public:
  PopupMenuGTK(PopupMenuDelegate* delegate, const FontSpec& font, SubPane* parent,
               int32_t panelIndex, const QN::Rect& bounds, bool editable);
  ~PopupMenuGTK() override;

  void AddRow(const string& text, RuntimeObject* tag) override;
  void AddRows(const std::vector<string>& texts) override;
  void InsertRow(int32_t index, const string& text, RuntimeObject* tag) override;
  void RemoveRow(int32_t index) override;
  void DeleteAllRows() override;
  void SetRow(int32_t index, const string& text) override;
  int32_t RowCount() const override { return (int32_t)mTexts.size(); }
  string GetRow(int32_t index) const override;
  RuntimeObject* GetRowTag(int32_t index) const override;
  void SetRowTag(int32_t index, RuntimeObject* tag) override;
  int32_t GetListIndex() const override { return mChosen; }
  void SetListIndex(int32_t index, bool notify) override;
  string GetText() const override;
  void SetText(const string& text) override;

  void SetFont(const FontSpec& font) override;
  void BoundsChanged() override;
  void Close() override;
  int32_t ChangeState(int32_t code) override;
  bool MouseDown(int32_t x, int32_t y, int32_t modifiers) override;
  void MouseUp(int32_t x, int32_t y) override;
  bool CanTakeFocus() override { return Enabled() && Shown(); }
  void FocusGained() override;
  void FocusLost() override;
  void DrawChildren(Graphics* port) override;

  // The signals' side (PopupMenuPane.cpp connects them).
  // The list selected another item: while it is down, the highlight moved.
  void ListSelectionChanged();
  // The list's window was shown: the list drops down.
  void ListShown();
  // The list's window was hidden: the list went up, chosen from or left.
  void ListHidden();
  // The window's X focus went elsewhere while the list held the keyboard.
  void WindowLostFocus();
  // The window's X focus is in the window again after a move.
  void WindowFocusReturned();
  // The entry's text changed, not by the pane itself.
  void EntryChanged();
  // An arrow key in the entry: the row before or after the chosen one is
  // picked. False when there is none.
  bool StepChoice(int32_t step);
  // A key pressed while the list is down, before the combo and the list
  // see it: true when the pane took it (Home, End, a letter, Space).
  bool ListKey(unsigned int keyval, unsigned int state);
  bool ListDown() const { return mDown; }

 private:
  // The pane's own changes of the entry and the list reach none of its
  // handlers while one lives.
  class Quiet {
   public:
    explicit Quiet(PopupMenuGTK* pane);
    ~Quiet();

   private:
    void BlockCombo(bool block);
    PopupMenuGTK* mPane;
  };

  GtkWidget* Entry() const;
  string EntryText() const;
  void SetEntryText(const string& text);
  // A row's text as the pane keeps it: UTF-8, without "&" marks in the popup.
  string RowText(const string& text) const;
  // What an item or the entry shows of a row: the part the pane's width can
  // show of a long one.
  string ShownText(const string& text);
  // What the entry shows when the row is chosen: the whole text in the
  // editable pane, what shows of it in the popup.
  string EntryTextFor(int32_t index);
  // A new item showing the row's text in the pane's font.
  GtkWidget* NewItem(const string& text);
  void ApplyItemFont(GtkWidget* item);
  // The item shows the row's text (again: another text, font or width).
  void ShowRowIn(GtkWidget* item, const string& text);
  // Where the item shows a cut text, the editable pane's entry takes the
  // whole row when the item is picked.
  void TakeWholeText(GtkWidget* item, const string& text, const string& shown);
  GtkWidget* Item(int32_t index) const;
  // The row the list holds selected, or -1.
  int32_t SelectedRow() const;
  // The row the list should select: the chosen one, or none (in the
  // editable pane also when the entry holds another text than the row's).
  int32_t ListTarget();
  // Quietly: the list selects that row; when it is none, exactly asks the
  // list to select nothing too.
  void SelectTarget(bool exactly);
  bool ListSelectsNothing() const;
  // After the list changed: the entry shows the chosen row (the editable
  // pane's entry keeps its text) and the list selects it.
  void Resync(const string& entryBefore);
  // Chooses the row quietly: the list selects it, the entry shows it.
  void Choose(int32_t index);
  // Nothing is chosen: the list selects nothing, the popup's entry is empty.
  void ChooseNothing();
  // The first row whose text equals the text without regard to case, or -1.
  int32_t RowNamedBy(const string& text) const;
  // Reports Change; false when the report closed the pane.
  bool SelectionChanged();
  // Whether the event that took the list away chose its highlighted row:
  // Return, or a button released over one of its rows.
  bool ChoosesFromList() const;
  // The list went up with nothing chosen: the entry shows what it showed
  // as the list dropped down and the list selects the chosen row.
  void KeepChoice();
  // The list went up choosing the row: chosen quietly now, reported once
  // GTK's handling of the list has returned (ReportPick), unless reported
  // meanwhile.
  void ChooseFromList(int32_t row);
  static int ReportPick(void* pane);
  // Watching the window's focus while the list is down; the list taken
  // away as Escape does.
  void WatchFocus(bool watch);
  void TakeListAway();
  static int TakeListAwayLater(void* pane);
  // While the list is down: the row whose item shows highlighted (and has
  // the list's keyboard focus), without touching the entry.
  void Highlight(int32_t row);
  // The row after the one given (round to it again) whose text begins with
  // the character without regard to case, or -1.
  int32_t RowBeginningWith(unsigned int character, int32_t after) const;
  // The list went up while the control kept the focus (FocusLost during
  // the window's deactivation for the list): the control takes the focus
  // back quietly, or hears its LostFocus now when the window lost the
  // keyboard to another window or another view took the focus meanwhile.
  void EndFocusHold(bool windowLeft);
  // The entry takes GTK's keyboard focus with the caret and selection it
  // has (an editable entry would select its whole text).
  void FocusEntryKeepingSelection();

  std::vector<string> mTexts;         // UTF-8, whole
  std::vector<RuntimeObject*> mTags;  // locked, nil allowed
  PangoFontDescriptionPtr mItemFont;  // the items' font (mFont's description)
  int32_t mChosen = -1;               // the chosen row, or -1
  int32_t mListSelection = -1;        // the row the list selects, as the pane left it
  int32_t mQuiet = 0;                 // Quiet sections open
  unsigned long mChangedId = 0;       // the entry's "changed" handler
  int32_t mLastReported = -1;
  int32_t mShownWidth = 0;            // the width the items' texts were cut for
  unsigned int mReportSource = 0;     // the idle call that reports a choice, or 0
  bool mReportText = false;           // it reports a TextChanged
  bool mReportChange = false;         // it reports a Change
  bool mDown = false;                 // the list is down
  bool mTextByCode = false;           // SetText is changing the entry
  string mEntryAtDrop;                // what the entry showed as the list dropped
  void* mWatchedWindow = nullptr;     // the GdkWindow whose focus is watched
  unsigned int mTakeAwaySource = 0;   // the idle call that takes the list away, or 0
  bool mTakingAway = false;           // the list goes up as the window lost the keyboard
  bool mFocusHeld = false;            // the focus was kept through the list's grab
  bool mRegainingFocus = false;       // the pane takes the kept focus back quietly
};
