// The DataControl's bound controls: the list of {control, part} nodes kept
// in the control object, and what the pane moves between them and the
// current row. Each bound control names its column by its DataField.
//
//   part            shown                              read back
//   edit field      its text                           its text
//   static text     its caption                        its caption
//   list box        the row whose first cell equals    the selected row's text
//   popup menu      the row whose text equals          the chosen row's text
//   check box       checked for "true", "t" or a       checked or not
//                   non-zero number
#include <stdlib.h>

#include "builtins/encodings/TextEncoding.h"
#include "ui/controlbase/Control.h"
#include "ui/controlbase/DataSourceBinding.h"
#include "controls/checkbox/CheckBox.h"
#include "controls/editfield/EditField.h"
#include "controls/popupmenu/PopupMenu.h"
#include "controls/statictext/StaticText.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "database/classes/DatabaseRecord.h"
#include "database/datacontrol/DataControl.h"
#include "database/datacontrol/DataControlPane.h"
#include "listbox/class/Listbox.h"
#include "runtime/binding/DataControlLink.h"
#include "support/strings/EncodingConversion.h"

namespace {

string DataFieldOf(const DataBoundNode* node) {
  RuntimeObject* c = node->control;
  switch (node->part) {
    case kBoundEditField: return string(EditFieldFields(c)->dataField);
    case kBoundStaticText: return string(StaticTextFields(c)->dataField);
    case kBoundListBox: return string(reinterpret_cast<ListboxObject*>(c)->dataField);
    case kBoundPopupMenu: return string(PopupMenuFields(c)->dataField);
    case kBoundCheckBox: return string(CheckBoxFields(c)->dataField);
  }
  return string();
}

// The text a control shows (a check box: "true" or "false").
string TextOf(const DataBoundNode* node) {
  RuntimeObject* c = node->control;
  switch (node->part) {
    case kBoundEditField: return string::Adopt(editTextGetter(c, 0));
    case kBoundStaticText: return string(StaticTextFields(c)->text);
    case kBoundListBox: return string::Adopt(listTextGetter(c, 0));
    case kBoundPopupMenu: return string::Adopt(RuntimeComboBoxTextGetter(c, 0));
    case kBoundCheckBox: return string(checkBoxGetBoolean(c) ? "true" : "false");
  }
  return string();
}

bool EqualsNoCase(const string& value, const char* word) {
  return value.Compare(string(word)) == 0;
}

bool CheckedFor(const string& value) {
  if (value.IsEmpty()) return false;
  if (EqualsNoCase(value, "true") || EqualsNoCase(value, "t")) return true;
  return atol(value.CString()) != 0;
}

// The row of a list box or popup menu whose text equals the value; -1
// for none or an empty value.
int32_t MatchingRow(const DataBoundNode* node, const string& value) {
  if (value.IsEmpty()) return -1;
  RuntimeObject* c = node->control;
  bool list = node->part == kBoundListBox;
  int32_t count = list ? listCountGetter(c, 0) : RuntimeComboBoxCountGetter(c, 0);
  for (int32_t row = 0; row < count; ++row) {
    string text = string::Adopt(list ? listGetCell(c, row, 0) : RuntimeComboBoxGetRow(c, row));
    if (text.Compare(value) == 0) return row;
  }
  return -1;
}

void SelectRow(const DataBoundNode* node, int32_t row) {
  if (node->part == kBoundListBox)
    listSelectionSetter(node->control, 0, row);
  else
    RuntimeComboBoxSelectionSetter(node->control, 0, row);
}

// An edit field is made read-only, the others disabled; only a change of
// state is set.
void SetEditable(const DataBoundNode* node, bool editable) {
  RuntimeObject* c = node->control;
  if (node->part == kBoundEditField) {
    if ((editReadOnlyGetter(c, 0) != 0) == editable) editReadOnlySetter(c, 0, !editable);
  } else if ((controlEnabledGetter(c, 0) != 0) != editable) {
    controlEnabledSetter(c, 0, editable);
  }
}

uint32_t EncodingOf(RuntimeObject* control) {
  RuntimeObject* encoding = control ? AsDataControl(control)->encoding : nullptr;
  return encoding ? GetEncodingFromTEObject(encoding) : kEncodingUnknown;
}

string Converted(const string& text, uint32_t encoding) {
  return encoding == kEncodingUnknown ? text : ConvertEncoding(text, encoding);
}

// The bound controls, held while the pane walks them: an event raised by
// one of them may change the list.
std::vector<ObjectRef> HeldNodes(RuntimeObject* control, std::vector<DataBoundNode>* nodes) {
  std::vector<ObjectRef> held;
  if (!control) return held;
  for (DataBoundNode* n = AsDataControl(control)->boundList; n; n = n->next) {
    held.emplace_back(n->control);
    nodes->push_back({n->control, n->part, nullptr});
  }
  return held;
}

}  // namespace

void DataControlPane::FillBoundControls() {
  if (!cursor.Get() || !mControl) return;
  ObjectRef self(mControl);
  std::vector<DataBoundNode> nodes;
  std::vector<ObjectRef> held = HeldNodes(mControl, &nodes);
  bool editable = !RecordLocked() && !ControlReadOnly();
  for (const DataBoundNode& node : nodes) {
    if (node.part != kBoundStaticText) SetEditable(&node, editable);
    string value = FieldText(DataFieldOf(&node));
    switch (node.part) {
      case kBoundEditField: editSetString(node.control, value.Storage()); break;
      case kBoundStaticText: staticCaptionSetter(node.control, 0, value.Storage()); break;
      case kBoundListBox:
      case kBoundPopupMenu: SelectRow(&node, MatchingRow(&node, value)); break;
      case kBoundCheckBox: checkBoxValueSetter(node.control, 0, CheckedFor(value)); break;
    }
    if (Closing()) return;
  }
}

void DataControlPane::BlankBoundControls() {
  if (!mControl) return;
  ObjectRef self(mControl);
  std::vector<DataBoundNode> nodes;
  std::vector<ObjectRef> held = HeldNodes(mControl, &nodes);
  for (const DataBoundNode& node : nodes) {
    switch (node.part) {
      case kBoundEditField: editTextSetter(node.control, 0, string().Storage()); break;
      case kBoundStaticText: staticCaptionSetter(node.control, 0, string().Storage()); break;
      case kBoundListBox:
      case kBoundPopupMenu: SelectRow(&node, -1); break;
      case kBoundCheckBox: checkBoxValueSetter(node.control, 0, 0); break;
    }
    if (Closing()) return;
  }
}

// A check box differs only where the column says "true" or "false" and
// the box says otherwise.
bool DataControlPane::IsModified() {
  if (!mControl) return false;
  for (DataBoundNode* n = AsDataControl(mControl)->boundList; n; n = n->next) {
    bool missing = true;
    string value = FieldText(DataFieldOf(n), &missing);
    if (missing) continue;
    if (n->part == kBoundCheckBox) {
      bool checked = checkBoxGetBoolean(n->control) != 0;
      if ((!checked && EqualsNoCase(value, "true")) || (checked && EqualsNoCase(value, "false")))
        return true;
    } else if (TextOf(n).CompareWithCase(value) != 0) {
      return true;
    }
  }
  return false;
}

void DataControlPane::SaveRecord() {
  if (!cursor.Get() || !mControl || ControlReadOnly() || !IsModified()) return;
  if (delegate && delegate->ValidateRequest(mControl, kDataActionUpdate)) return;
  if (!cursor.Get() || Closing()) return;
  Operation operation(this);
  uint32_t encoding = EncodingOf(mControl);
  cursorEdit(cursor.Get());
  for (DataBoundNode* n = AsDataControl(mControl)->boundList; n; n = n->next) {
    string column = DataFieldOf(n);
    ObjectRef field = ObjectRef::Adopt(
        column.IsEmpty() ? nullptr : cursorGetFieldByName(cursor.Get(), column.Storage()));
    if (!field.Get()) continue;
    string value = FieldText(column);
    string text;
    if (n->part == kBoundCheckBox) {
      bool checked = checkBoxGetBoolean(n->control) != 0;
      if (!checked && EqualsNoCase(value, "true"))
        text = string("false");
      else if (checked && EqualsNoCase(value, "false"))
        text = string("true");
      else
        continue;
    } else {
      text = TextOf(n);
      if (text.CompareWithCase(value) == 0) continue;
    }
    cursorFieldStringValueSetter(field.Get(), 0, Converted(text, encoding).Storage());
  }
  cursorUpdate(cursor.Get());
  // A change the database refused is not committed: its error stays for
  // the application (a commit would clear it). The row is read again
  // whether or not it changed; the error stays through that too.
  if (AsDataControl(mControl)->commit && !DatabaseFailed()) databaseCommit(database);
  SeekRow(currentRow);
  if (delegate && mControl) delegate->UpdateNotice(mControl);
}

// The new row is not shown: the cursor stays closed until the query runs
// again. The bound controls are emptied for the next row only when this one
// went in: a row the database refused (or that had no database to go to)
// stays in them, to be put right and inserted again.
void DataControlPane::InsertRecord() {
  if (!mControl) return;
  if (delegate && delegate->ValidateRequest(mControl, kDataActionInsert)) return;
  if (Closing() || !mControl) return;
  Operation operation(this);
  if (cursor.Get()) {
    ApplyPendingEdit();
    cursorClose(cursor.Get());
    cursor = nullptr;
  }
  recordCount = 0;
  uint32_t encoding = EncodingOf(mControl);
  ObjectRef record = ObjectRef::Adopt(DatabaseRecordNew());
  for (DataBoundNode* n = AsDataControl(mControl)->boundList; n; n = n->next) {
    string column = DataFieldOf(n);
    if (column.IsEmpty()) continue;
    setDatabaseRecordColumn(record.Get(), column.Storage(),
                            Converted(TextOf(n), encoding).Storage());
  }
  bool inserted = false;
  if (database) {
    databaseInsertRecord(database, tableName.Storage(), record.Get());
    if (AsDataControl(mControl)->commit && !DatabaseFailed()) databaseCommit(database);
    inserted = !DatabaseFailed();
  }
  SetCanGoBack(false);
  SetCanGoForward(false);
  bool handled = delegate && delegate->InsertNotice(mControl);
  if (!handled && inserted && !Closing()) BlankBoundControls();
}

// The list in the control object.

void DataControlListAdd(RuntimeObject* dataControl, RuntimeObject* control, int32_t part) {
  DataControlObject* d = AsDataControl(dataControl);
  if (!d || !control) return;
  RuntimeLockObject(control);
  d->boundList = new DataBoundNode{control, part, d->boundList};
}

void DataControlListRemove(RuntimeObject* dataControl, RuntimeObject* control, int32_t part) {
  DataControlObject* d = AsDataControl(dataControl);
  if (!d) return;
  for (DataBoundNode** link = &d->boundList; *link; link = &(*link)->next) {
    DataBoundNode* node = *link;
    if (node->control != control || node->part != part) continue;
    *link = node->next;
    delete node;
    RuntimeUnlockObject(control);
    return;
  }
}

// Each control forgets this data control before it is let go, so that
// none keeps a pointer to it (an edit field's is not held at all).
void DataControlListClear(RuntimeObject* dataControl) {
  DataControlObject* d = AsDataControl(dataControl);
  if (!d) return;
  DataBoundNode* node = d->boundList;
  d->boundList = nullptr;
  while (node) {
    DataBoundNode* next = node->next;
    if (node->part == kBoundEditField)
      EditFieldForgetDataControl(node->control, dataControl);
    else
      DataAwarePaneForgetDataControl(node->control, dataControl);
    RuntimeUnlockObject(node->control);
    delete node;
    node = next;
  }
}
