// The popup menu pane on GTK: a GtkCombo whose drop-down list holds one
// GtkListItem per row. Each change of the rows changes the one item it
// concerns, never the others. The chosen row is kept by its index: the
// item the list selects when the user picks a row (or steps to one with
// the arrow keys) or code chooses one, never the first row whose text the
// entry happens to show, so that rows of one text are told apart. The
// entry and the items show what their width can show of a long row (the
// pane keeps the whole text).
//
// The pane's handlers ignore the changes the pane makes itself (rows added,
// removed or set, a choice made by code); a choice made by code reports
// explicitly. A row picked from the list is reported once GTK's handling
// of the list has returned. The combo's own mapping of the entry's text
// back to the first item with that text (after each change of the entry,
// and before its list drops down) and its arrow keys (which step from that
// item) are kept out: the list selects the chosen row, the pane steps from
// it, and the editable pane maps typed text to a row itself (the first
// whose text equals it without regard to case).
//
// PopupMenuPane.cpp: the widget, its signals, mouse, focus and drawing;
// PopupMenuRows.cpp: the rows and the choice on the combo's list.
#pragma once
#include <stdint.h>

#include <vector>

#include "controls/popupmenu/PopupMenuPane.h"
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
  // The list selected another item: the user picked a row.
  void ListSelectionChanged();
  // The list's window was shown: the list drops down.
  void ListShown();
  // The entry's text changed, not by the pane itself.
  void EntryChanged();
  // An arrow key in the entry: the row before or after the chosen one is
  // picked. False when there is none.
  bool StepChoice(int32_t step);

 private:
  // The pane's own changes of the entry and the list reach none of its
  // handlers while one lives.
  class Quiet {
   public:
    explicit Quiet(PopupMenuGTK* pane);
    ~Quiet();

   private:
    PopupMenuGTK* mPane;
  };

  PopupMenuDelegate* Reporting() const { return Closing() ? nullptr : mDelegate; }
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
  // Whether the list is dropped down.
  bool ListOnScreen() const;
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
  // A row picked from the list is reported once GTK's handling of the
  // list has returned (a handler may close the window, and the list with
  // it), unless reported meanwhile.
  void ReportPickLater();
  static int ReportPick(void* pane);

  std::vector<string> mTexts;         // UTF-8, whole
  std::vector<RuntimeObject*> mTags;  // locked, nil allowed
  PangoFontDescriptionPtr mItemFont;  // the items' font (mFont's description)
  int32_t mChosen = -1;               // the chosen row, or -1
  int32_t mListSelection = -1;        // the row the list selects, as the pane left it
  int32_t mQuiet = 0;                 // Quiet sections open
  unsigned long mChangedId = 0;       // the entry's "changed" handler
  int32_t mLastReported = -1;
  int32_t mShownWidth = 0;            // the width the items' texts were cut for
  unsigned int mReportSource = 0;     // the idle call that reports a pick, or 0
};
