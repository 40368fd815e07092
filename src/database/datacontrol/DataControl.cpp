// The DataControl's entry points: its pane's creation, its properties,
// methods and end, and the action objects of getBoundPart.
#include "database/datacontrol/DataControl.h"

#include "builtins/encodings/TextEncoding.h"
#include "ui/controlbase/Control.h"
#include "database/classes/Database.h"
#include "database/datacontrol/DataControlPane.h"
#include "database/datacontrol/RunDataControlDelegate.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/String.h"
#include "ui/subpane/PaneCall.h"

namespace {

// Connects the DataControl object, which stores the settings, with its pane, which runs the query
// and moves between rows. A setter first checks the object, stores the value and then passes it on
// if there is a pane; DataControlCreatePane later replays what was stored without one. Operations
// that may run event handlers go through WithPane, which keeps the control alive meanwhile. Action
// objects lead back into the same record entry points, and the destructor detaches the pane and
// the bound controls before releasing what the object owns.
constexpr uint32_t kUTF8 = 0x8000100;

// Runs an operation of the pane on the control's behalf: the control is
// held, and a pane that an event handler closes meanwhile is touched no
// more once the operation returns.
template <typename Operation>
void WithPane(RuntimeObject* control, Operation&& operation) {
  // Without a pane the operation is skipped silently, so a caller that wants a result must preset
  // it, as DataControlRowCount does with 0.
  DataControlPane* pane = DataControlPaneOf(control);
  if (!pane) return;
  ObjectRef hold(control);
  PaneCallApplication(pane, [&] { operation(pane); });
}

// Replaces a counted reference; nil simply empties the field. The new value is locked before the
// old one is unlocked, so storing the object already there is harmless: a count of 1 goes to 2 and
// back to 1 instead of touching 0. The field is changed before the unlock, so code run by the old
// object's end finds the new value.
void StoreObject(RuntimeObject** field, RuntimeObject* value) {
  if (value) RuntimeLockObject(value);
  RuntimeObject* old = *field;
  *field = value;
  if (old) RuntimeUnlockObject(old);
}

// Rebuilds the whole font from the control's fields, so a setter must store its value before
// calling this.
void HandFontToPane(RuntimeObject* control) {
  DataControlPane* pane = DataControlPaneOf(control);
  if (!pane) return;
  FontSpec font;
  FontSpecFromControlFields(&font, control, offsetof(DataControlObject, font));
  pane->SetFont(font);
}

// Reads the field without a null check: callers must have tested AsDataControl first.
bool ReadOnly(RuntimeObject* control) { return AsDataControl(control)->readOnly != 0; }

}  // namespace

DataControlObject* AsDataControl(RuntimeObject* object) {
  if (!object || !RuntimeObjectIsaDefinition(object, DataControlClassDefinition())) return nullptr;
  return reinterpret_cast<DataControlObject*>(object);
}

// A pane counts only if it is a DataControlPane that names this same control in return; otherwise
// the result is null, and callers treat the control as having no pane.
DataControlPane* DataControlPaneOf(RuntimeObject* control) {
  if (!AsDataControl(control)) return nullptr;
  DataControlPane* pane = dynamic_cast<DataControlPane*>(ControlPane(control));
  return pane && pane->Control() == control ? pane : nullptr;
}

extern "C" {

// On no window the control has no pane. The pane takes the settings made
// so far, and the query runs.
void DataControlCreatePane(RuntimeObject* control) {
  DataControlObject* d = AsDataControl(control);
  if (!d) return;
  ControlPaneSite site = ControlPaneSiteOf(control);
  if (!site.window) return;
  // Made once and kept when a pane is created again. The pane only receives the pointer; the
  // object deletes the delegate in its destructor.
  if (!d->delegate) d->delegate = new RunDataControlDelegate;
  DataControlPane* pane = new DataControlPane(site.window, site.panelIndex, site.bounds, control,
                                              d->delegate, site.visible);
  ControlPlacePane(control, pane);
  FontSpec font;
  FontSpecFromControlFields(&font, control, offsetof(DataControlObject, font));
  pane->SetFont(font);
  // The settings go in before RestartQuery below, so that the query starts from the stored
  // database, table and statement.
  pane->SetCaption(string(d->caption));
  pane->SetDatabase(d->database);
  pane->SetTableName(string(d->tableName));
  pane->SetSqlQuery(string(d->sqlQuery));
  pane->SetTextAlign(d->textAlign);
  pane->SetTextColor(d->textColor);
  // Held to the end of the function, because the query and the filling of controls can run
  // handlers that let go of the control.
  ObjectRef hold(control);
  PaneCallApplication(pane, [&] {
    // The query comes before the filling, since FillBoundControls returns at once when there is no
    // cursor.
    pane->RestartQuery();
    pane->ResetNavigation();
    pane->FillBoundControls();
  });
}

void DataControlConstructor(RuntimeObject* control) {
  // No lock is added here, yet the destructor unlocks the field, so the field relies on owning the
  // reference returned.
  if (DataControlObject* d = AsDataControl(control)) d->encoding = GetTEObjectFromEncoding(kUTF8);
}

// The pane closes its cursor and reports to nobody; every bound control
// forgets this data control before it is let go.
void DataControlDestructor(RuntimeObject* control) {
  DataControlObject* d = AsDataControl(control);
  if (!d) return;
  // Comes first, while the database and the delegate that the pane was given still exist.
  if (DataControlPane* pane = DataControlPaneOf(control)) pane->ForgetControl();
  DataControlListClear(control);
  // Adopt takes over the field's reference and the temporary releases it at once; the field is
  // then cleared so that it keeps no pointer to released storage.
  for (stringStorage** s : {&d->caption, &d->tableName, &d->sqlQuery, &d->font.textFont}) {
    string::Adopt(*s);
    *s = nullptr;
  }
  StoreObject(&d->database, nullptr);
  StoreObject(&d->encoding, nullptr);
  delete d->delegate;
  d->delegate = nullptr;
}

void DataControlCaptionSetter(RuntimeObject* control, int32_t parameter, stringStorage* text) {
  if (!AsDataControl(control)) return;
  stringSetter(control, parameter, text);
  if (DataControlPane* pane = DataControlPaneOf(control)) pane->SetCaption(string(text));
}

// A new table runs the query again (nothing is shown until RunQuery).
void DataControlTableNameSetter(RuntimeObject* control, int32_t parameter, stringStorage* text) {
  if (!AsDataControl(control)) return;
  stringSetter(control, parameter, text);
  // The new table is set and the old column names marked stale before the names are loaded, so
  // that both the names and the query belong to the new table.
  WithPane(control, [&](DataControlPane* pane) {
    pane->SetTableName(string(text));
    pane->ColumnNamesStale();
    pane->LoadColumnNames();
    pane->RestartQuery();
  });
}

// The query does not run until RunQuery or a new table or database.
void DataControlQuerySetter(RuntimeObject* control, int32_t parameter, stringStorage* text) {
  if (!AsDataControl(control)) return;
  stringSetter(control, parameter, text);
  if (DataControlPane* pane = DataControlPaneOf(control)) {
    pane->SetSqlQuery(string(text));
    pane->InvalidateBounds();
  }
}

RuntimeObject* DataControlDBGetter(RuntimeObject* control, int32_t) {
  DataControlObject* d = AsDataControl(control);
  if (!d || !d->database) return nullptr;
  // The caller gets a reference of its own, apart from the one the field keeps.
  RuntimeLockObject(d->database);
  return d->database;
}

void DataControlDBSetter(RuntimeObject* control, int32_t, RuntimeObject* db) {
  DataControlObject* d = AsDataControl(control);
  if (!d) return;
  // Stored before the pane is called, because the operation below reads the field. A nil database
  // is stored and handed on like any other.
  StoreObject(&d->database, db);
  WithPane(control, [&](DataControlPane* pane) {
    pane->SetDatabase(d->database);
    pane->ColumnNamesStale();
    pane->LoadColumnNames();
    pane->RestartQuery();
  });
}

void DataControlAlignSetter(RuntimeObject* control, int32_t parameter, int32_t align) {
  if (!AsDataControl(control)) return;
  shortSetter(control, parameter, align);
  // The pane receives the low 16 bits only: 65537 would reach it as 1.
  if (DataControlPane* pane = DataControlPaneOf(control)) pane->SetTextAlign((int16_t)align);
}

void DataControlColorSetter(RuntimeObject* control, int32_t parameter, int32_t colour) {
  if (!AsDataControl(control)) return;
  intSetter(control, parameter, colour);
  if (DataControlPane* pane = DataControlPaneOf(control)) pane->SetTextColor((uint32_t)colour);
}

void DataControlFontSetter(RuntimeObject* control, int32_t parameter, stringStorage* name) {
  if (!AsDataControl(control)) return;
  stringSetter(control, parameter, name);
  HandFontToPane(control);
}

void DataControlSizeSetter(RuntimeObject* control, int32_t parameter, int32_t size) {
  if (!AsDataControl(control)) return;
  shortSetter(control, parameter, size);
  HandFontToPane(control);
}

void DataControlAttributeSetter(RuntimeObject* control, int32_t parameter, int32_t flag) {
  if (!AsDataControl(control)) return;
  // Only the low byte of the flag counts: 0x100 is stored as false, 0x101 as true.
  boolSetter(control, parameter, (flag & 0xFF) != 0);
  HandFontToPane(control);
}

// Empties the bound-control list; each control forgets this data control.
void DataControlControlBindSetter(RuntimeObject* control, int32_t, int32_t) {
  if (!AsDataControl(control)) return;
  ObjectRef hold(control);
  DataControlListClear(control);
}

void DataControlReadOnlySetter(RuntimeObject* control, int32_t parameter, int32_t flag) {
  if (!AsDataControl(control)) return;
  boolSetter(control, parameter, (flag & 0xFF) != 0);
  // Filling also sets again whether each bound control can be edited. It writes the row's values
  // into the controls as well, and does nothing without a cursor.
  WithPane(control, [](DataControlPane* pane) { pane->FillBoundControls(); });
}

// The parameter number is itself the constant's value, so one getter can serve several constants:
// 2 gives 2.
int32_t DataControlGetConstant(RuntimeObject*, int32_t parameter) { return parameter; }

int32_t DataControlRecordLockedGetter(RuntimeObject* control, int32_t) {
  DataControlPane* pane = DataControlPaneOf(control);
  return pane && pane->RecordLocked();
}

RuntimeObject* DataControlEncodingGetter(RuntimeObject* control, int32_t) {
  DataControlObject* d = AsDataControl(control);
  if (!d || !d->encoding) return nullptr;
  RuntimeLockObject(d->encoding);
  return d->encoding;
}

void DataControlEncodingSetter(RuntimeObject* control, int32_t, RuntimeObject* encoding) {
  if (DataControlObject* d = AsDataControl(control)) StoreObject(&d->encoding, encoding);
}

stringStorage* DataControlGetField(RuntimeObject* control, int32_t index) {
  DataControlPane* pane = DataControlPaneOf(control);
  if (!pane) return nullptr;
  // The names are loaded on first demand, so this works before RunQuery as long as there is a
  // pane.
  if (!pane->ColumnNamesLoaded()) pane->LoadColumnNames();
  const std::vector<string>& names = pane->ColumnNames();
  // The index counts from 0: with three columns 0 to 2 give a name, while -1 and 3 give nil.
  if (index < 0 || index >= (int32_t)names.size()) return nullptr;
  return string(names[index]).ExtractStringStorage();
}

int32_t DataControlFieldCount(RuntimeObject* control) {
  DataControlPane* pane = DataControlPaneOf(control);
  if (!pane) return 0;
  if (!pane->ColumnNamesLoaded()) pane->LoadColumnNames();
  return (int32_t)pane->ColumnNames().size();
}

RuntimeObject* DataControlGetCursor(RuntimeObject* control) {
  DataControlPane* pane = DataControlPaneOf(control);
  RuntimeObject* cursor = pane ? pane->Cursor() : nullptr;
  // The pane keeps its own hold on the cursor, so the caller needs this extra reference.
  if (cursor) RuntimeLockObject(cursor);
  return cursor;
}

void DataControlMoveNext(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) { pane->MoveNext(); });
}

void DataControlMovePrev(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) { pane->MovePrevious(); });
}

void DataControlMoveFirst(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) { pane->MoveFirst(); });
}

void DataControlMoveLast(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) { pane->MoveLast(); });
}

void DataControlMoveTo(RuntimeObject* control, int32_t row) {
  WithPane(control, [&](DataControlPane* pane) { pane->MoveTo(row); });
}

int32_t DataControlRowCount(RuntimeObject* control) {
  int32_t count = 0;
  WithPane(control, [&](DataControlPane* pane) { count = pane->CountRows(); });
  return count;
}

int32_t DataControlRow(RuntimeObject* control) {
  DataControlPane* pane = DataControlPaneOf(control);
  // The pane counts rows from 0 and this answer from 1, so row 0 comes out as 1. That leaves 0
  // free to mean no pane or no cursor.
  return pane && pane->Cursor() ? pane->CurrentRow() + 1 : 0;
}

void DataControlRunQuery(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) {
    pane->LoadColumnNames();
    pane->RestartQuery();
    pane->FillBoundControls();
    pane->ResetNavigation();
    // Comes last, once the new query has been started and the navigation reset.
    pane->ShowRow(0);
  });
}

void DataControlAddNewRecord(RuntimeObject* control) {
  // The AsDataControl test must stay first, since ReadOnly would read through null. InsertRecord
  // closes the cursor, so DataControlRow then gives 0 until a query runs again.
  if (AsDataControl(control) && !ReadOnly(control))
    WithPane(control, [](DataControlPane* pane) { pane->InsertRecord(); });
}

void DataControlDeleteRecord(RuntimeObject* control) {
  if (AsDataControl(control) && !ReadOnly(control))
    WithPane(control, [](DataControlPane* pane) { pane->DeleteCurrent(); });
}

void DataControlUpdateRecord(RuntimeObject* control) {
  // SaveRecord writes nothing unless a bound control differs from its column.
  if (AsDataControl(control) && !ReadOnly(control))
    WithPane(control, [](DataControlPane* pane) { pane->SaveRecord(); });
}

void DataControlNewRecord(RuntimeObject* control) {
  // Inserts nothing itself. InsertRecord works without a cursor, so the bound controls can be
  // filled in afterwards and sent with DataControlAddNewRecord.
  if (AsDataControl(control) && !ReadOnly(control))
    WithPane(control, [](DataControlPane* pane) { pane->CloseQuery(); });
}

void DataControlClearBoundControls(RuntimeObject* control) {
  WithPane(control, [](DataControlPane* pane) { pane->BlankBoundControls(); });
}

// The four action names, without regard to case; any other gives nil.
RuntimeObject* DataControlGetBoundPart(RuntimeObject* control, stringStorage* name) {
  if (!AsDataControl(control)) return nullptr;
  // A name's position becomes the action's kind, so the order must match the switch in
  // DataControlActionPerformAction: getDeleteAction is at 2, and case 2 deletes. The loop's limit
  // of 4 must follow the length of this table.
  static const char* const kNames[] = {"getAddNewAction", "getUpdateAction", "getDeleteAction",
                                       "getNewRecordAction"};
  string wanted(name);
  for (int32_t kind = 0; kind < 4; ++kind) {
    if (wanted.Compare(string(kNames[kind])) != 0) continue;
    RuntimeObject* action =
        RuntimeNewObject(DefinitionRuntimeClass(DataControlActionClassDefinition()));
    if (!action) return nullptr;
    DataControlActionObject* a = reinterpret_cast<DataControlActionObject*>(action);
    // The action keeps the control alive for as long as it exists; DataControlActionDestructor
    // gives this reference back.
    RuntimeLockObject(control);
    a->dataControl = control;
    a->kind = kind;
    return action;
  }
  return nullptr;
}

void DataControlActionDestructor(RuntimeObject* action) {
  DataControlActionObject* a = reinterpret_cast<DataControlActionObject*>(action);
  StoreObject(&a->dataControl, nullptr);
}

// Goes through the public entry points, so the read-only test applies here too, and a nil
// dataControl does nothing. A kind outside 0 to 3 is ignored.
void DataControlActionPerformAction(RuntimeObject* action) {
  if (!action) return;
  DataControlActionObject* a = reinterpret_cast<DataControlActionObject*>(action);
  switch (a->kind) {
    case 0: DataControlAddNewRecord(a->dataControl); break;
    case 1: DataControlUpdateRecord(a->dataControl); break;
    case 2: DataControlDeleteRecord(a->dataControl); break;
    case 3: DataControlNewRecord(a->dataControl); break;
  }
}

}  // extern "C"
