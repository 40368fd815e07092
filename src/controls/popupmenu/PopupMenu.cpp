// The PopupMenu's entry points: its pane's creation, its rows, its chosen
// row and its end. Every entry works without a pane (see PopupMenu.h); an
// index check raises OutOfBoundsException and changes nothing.
#include "controls/popupmenu/PopupMenu.h"

#include <vector>

#include "builtins/text/EndOfLine.h"
#include "ui/controlbase/Control.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "controls/popupmenu/RuntimePopupRouter.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/strings/String.h"

namespace {

PopupMenuPane* PopupPane(RuntimeObject* popup) {
  return dynamic_cast<PopupMenuPane*>(ControlPane(popup));
}

// The pane when the index names one of its rows; otherwise nothing, and
// OutOfBoundsException when there is a pane.
PopupMenuPane* PaneWithRow(RuntimeObject* popup, int32_t index) {
  PopupMenuPane* pane = PopupPane(popup);
  if (!pane) return nullptr;
  if (index < 0 || index >= pane->RowCount()) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  return pane;
}

}  // namespace

std::vector<string> PopupMenuInitialRows(const string& value) {
  std::vector<string> rows;
  string text = ReplaceLineEndings(value, string("\r"));
  const char* bytes = text.IsEmpty() ? "" : text.CString();
  int32_t length = text.Length(), start = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (bytes[i] != '\r') continue;
    rows.push_back(string(bytes + start, i - start, text.Encoding()));
    start = i + 1;
  }
  if (start < length) rows.push_back(string(bytes + start, length - start, text.Encoding()));
  return rows;
}

void PopupMenuMakePane(RuntimeObject* popup, bool editable) {
  ControlPaneSite site = ControlPaneSiteOf(popup);
  if (!site.window) return;  // on no window: no pane
  PopupMenuObject* p = PopupMenuFields(popup);
  if (!p->router) p->router = new RuntimePopupRouter(popup);
  FontSpec font;
  FontSpecFromControlFields(&font, popup, offsetof(PopupMenuObject, font));
  PopupMenuPane* pane =
      PopupMenuPaneNew(p->router, font, site.window, site.panelIndex, site.bounds, editable);
  ControlPlacePane(popup, pane);
  if (p->initialValue) {
    string value = string::Adopt(p->initialValue);
    p->initialValue = nullptr;
    std::vector<string> rows = PopupMenuInitialRows(value);
    if (!rows.empty()) pane->AddRows(rows);
  }
  if (p->pendingListIndex != -1) pane->SetListIndex(p->pendingListIndex, false);
  pane->StartBinding(popup, kBoundPopupMenu, string(p->dataSource));
}

extern "C" {

void PopupMenuCreatePane(RuntimeObject* popup) {
  if (!popup) return;
  PopupMenuMakePane(popup, IsComboBox(popup));
}

void popupMenuDestructor(RuntimeObject* popup) {
  PopupMenuObject* p = PopupMenuFields(popup);
  // The providers it made outlive it only as providers of nothing.
  for (RuntimeObject* provider = p->rowTagProviders; provider;) {
    PopupRowTagObject* fields = PopupRowTagFields(provider);
    provider = fields->next;
    fields->popup = nullptr;
    fields->next = nullptr;
  }
  p->rowTagProviders = nullptr;
  ReceiverListClear(&p->receivers);
  for (stringStorage** field :
       {&p->font.textFont, &p->initialValue, &p->dataSource, &p->dataField}) {
    string::Adopt(*field);
    *field = nullptr;
  }
  if (p->boundList) RuntimeUnlockObject(p->boundList);
  p->boundList = nullptr;
  // A pane that outlives its control (closed, and going once its last
  // event returns) reports to nobody.
  if (PopupMenuPane* pane = PopupPane(popup)) pane->ForgetDelegate();
  delete p->router;
  p->router = nullptr;
}

void RuntimeComboBoxEmpty(RuntimeObject* popup) {
  if (PopupMenuPane* pane = PopupPane(popup)) pane->DeleteAllRows();
}

void RuntimeComboBoxAddRow(RuntimeObject* popup, stringStorage* text) {
  if (PopupMenuPane* pane = PopupPane(popup)) pane->AddRow(string(text), nullptr);
}

// A row whose text is one hyphen; nothing else marks it.
void RuntimeComboBoxAddSeparator(RuntimeObject* popup) {
  if (PopupMenuPane* pane = PopupPane(popup)) pane->AddRow(string("-"), nullptr);
}

void RuntimeComboBoxRemoveRow(RuntimeObject* popup, int32_t index) {
  if (PopupMenuPane* pane = PaneWithRow(popup, index)) pane->RemoveRow(index);
}

stringStorage* RuntimeComboBoxGetRow(RuntimeObject* popup, int32_t index) {
  PopupMenuPane* pane = PaneWithRow(popup, index);
  return pane ? pane->GetRow(index).ExtractStringStorage() : nullptr;
}

// An index outside the rows appends.
void RuntimeComboBoxInsertRow(RuntimeObject* popup, int32_t row, stringStorage* text) {
  if (PopupMenuPane* pane = PopupPane(popup)) pane->InsertRow(row, string(text), nullptr);
}

stringStorage* RuntimeComboBoxGetString(RuntimeObject* popup) {
  return RuntimeComboBoxTextGetter(popup, 0);
}

RuntimeObject* getPopupRowTag(RuntimeObject* popup, int32_t index) {
  PopupMenuPane* pane = PaneWithRow(popup, index);
  RuntimeObject* tag = pane ? pane->GetRowTag(index) : nullptr;
  if (tag) RuntimeLockObject(tag);
  return tag;
}

void setPopupRowTag(RuntimeObject* popup, int32_t index, RuntimeObject* tag) {
  if (PopupMenuPane* pane = PaneWithRow(popup, index)) pane->SetRowTag(index, tag);
}

int32_t RuntimeComboBoxCountGetter(RuntimeObject* popup, int32_t) {
  PopupMenuPane* pane = PopupPane(popup);
  return pane ? pane->RowCount() : 0;
}

int32_t RuntimeComboBoxSelectionGetter(RuntimeObject* popup, int32_t) {
  PopupMenuPane* pane = PopupPane(popup);
  return pane ? pane->GetListIndex() : -1;
}

// Change follows every time, also for the index already chosen and for
// one of no row; without a pane the index waits for CreatePane.
void RuntimeComboBoxSelectionSetter(RuntimeObject* popup, int32_t, int32_t index) {
  if (!popup) return;
  if (PopupMenuPane* pane = PopupPane(popup))
    pane->SetListIndex(index, true);
  else
    PopupMenuFields(popup)->pendingListIndex = index;
}

stringStorage* RuntimeComboBoxTextGetter(RuntimeObject* popup, int32_t) {
  PopupMenuPane* pane = PopupPane(popup);
  return pane ? pane->GetText().ExtractStringStorage() : nullptr;
}

}  // extern "C"
