// The pane of the PopupMenu and the ComboBox, and the interface through
// which it reports. The pane holds a GtkCombo on its window's GtkFixed: an
// entry (typing only in the ComboBox's editable pane) and a drop-down list
// built from the pane's rows. It keeps the rows' texts and tags (each tag
// locked while its row holds it) and reports to its one delegate (the
// control's router), which it does not own.
//
// The chosen row, ListIndex, is kept by its index (-1: none): the row the
// user picked from the list or stepped to with the arrow keys, or code
// chose; in the editable pane typing chooses the first row whose text
// equals the entry's without regard to case (-1 when none does), so that
// rows of one text are told apart. Change is reported when the user picks
// another row, when typing makes the entry equal to a row, every time code
// sets ListIndex (the same index, or one of no row, too), after InsertRow,
// and after RemoveRow while the old index is still a row; never for
// AddRow, AddRows or DeleteAllRows. In the editable pane every change of
// the entry's text that is not the pane's own is a TextChanged as well
// (reported before the Change).
#pragma once
#include <stdint.h>

#include <vector>

#include "controls/reports/PaneReports.h"
#include "graphics/fonts/FontSpec.h"
#include "support/strings/String.h"
#include "ui/controlbase/DataSourceBinding.h"
#include "ui/subpane/SubPane.h"

class PopupMenuPane;

class PopupMenuDelegate {
 public:
  virtual ~PopupMenuDelegate() = default;
  virtual void Change(PopupMenuPane* pane) {}
  virtual void TextChanged(PopupMenuPane* pane) {}
  // True claims the click.
  virtual bool MouseDown(PopupMenuPane* pane, int32_t x, int32_t y) { return false; }
  virtual bool MouseUp(PopupMenuPane* pane, int32_t x, int32_t y) { return false; }
  virtual void GotFocus(PopupMenuPane* pane) {}
  virtual void LostFocus(PopupMenuPane* pane) {}
};

class PopupMenuPane : public ContainerPane, public DataAwarePane {
 public:
  PopupMenuPane(SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                PopupMenuDelegate* delegate, bool editable)
      : ContainerPane(parent, panelIndex, bounds), mDelegate(this, delegate), mEditable(editable) {}

  // Rows: a text (with its "&" marks removed in the popup, kept in the
  // combo box) and a tag (locked by the row; nil allowed).
  virtual void AddRow(const string& text, RuntimeObject* tag) = 0;
  // Texts taken as they are, without tags.
  virtual void AddRows(const std::vector<string>& texts) = 0;
  // An index outside the rows appends.
  virtual void InsertRow(int32_t index, const string& text, RuntimeObject* tag) = 0;
  virtual void RemoveRow(int32_t index) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void SetRow(int32_t index, const string& text) = 0;
  virtual int32_t RowCount() const = 0;
  // Empty outside the rows.
  virtual string GetRow(int32_t index) const = 0;
  // The row's tag (not locked for the caller); nil outside the rows.
  virtual RuntimeObject* GetRowTag(int32_t index) const = 0;
  virtual void SetRowTag(int32_t index, RuntimeObject* tag) = 0;
  virtual int32_t GetListIndex() const = 0;
  // Chooses the row; an index of no row leaves the entry as it is. notify
  // reports Change in either case.
  virtual void SetListIndex(int32_t index, bool notify) = 0;
  // The entry's text in the editable pane, else the chosen row's.
  virtual string GetText() const = 0;
  // Sets the entry's text in the editable pane; nothing otherwise.
  virtual void SetText(const string& text) = 0;

  // The first row whose tag is that very object, or -1.
  int32_t IndexOfTag(RuntimeObject* tag) const;
  // The popup removes "&" marks from the texts of AddRow and InsertRow.
  bool StripsAmpersands() const { return !mEditable; }
  const FontSpec& Font() const { return mFont; }
  // The delegate's owner is going: the pane reports to nobody any more.
  void ForgetDelegate() { mDelegate.Forget(); }

 protected:
  ReportsTo<PopupMenuDelegate> mDelegate;
  bool mEditable;
  FontSpec mFont;
};

// A new pane on GTK in the parent pane, at the bounds in window-content
// coordinates on the panel page, shown, with the font and no rows.
PopupMenuPane* PopupMenuPaneNew(PopupMenuDelegate* delegate, const FontSpec& font,
                                SubPane* parent, int32_t panelIndex, const QN::Rect& bounds,
                                bool editable);
