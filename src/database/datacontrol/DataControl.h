// The dialect's DataControl: a RectControl that runs a SELECT statement on
// a Database, shows one row at a time in the controls bound to it (their
// DataSource names it, their DataField a column) and lets the user move
// between rows, change them, add and delete rows. Its pane
// (DataControlPane.h) holds the record cursor and draws the four
// navigation buttons and the caption; it reports through the delegate
// (RunDataControlDelegate.h), which raises the events below.
//
// Before the pane exists the setters only store their values; CreatePane
// hands them to the pane and runs the query.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "ui/controlbase/ControlFields.h"
#include "ui/controlbase/PaneAccessors.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/records/RecordLayout.h"

class RunDataControlDelegate;
class DataControlPane;

// One bound control: the control (locked) and the kind of part it is
// (DataBoundPart, runtime/binding/DataControlLink.h). New nodes go first.
struct DataBoundNode {
  RuntimeObject* control;
  int32_t part;
  DataBoundNode* next;
};

struct DataControlObject {
  ControlObject control;
  RunDataControlDelegate* delegate;  // owned; made by CreatePane
  stringStorage* caption;            // Caption, locked
  stringStorage* tableName;          // TableName, locked
  stringStorage* sqlQuery;           // SQLQuery, locked
  RuntimeObject* database;           // Database, locked
  ControlFontGroup font;             // TextFont ... Underline
  DataBoundNode* boundList;          // the bound controls
  int16_t textAlign;                 // 0 left, 1 centre, 2 right
  uint32_t textColor;                // 0x00RRGGBB
  uint8_t readOnly;
  uint8_t commit;                    // commit after each saved row
  RuntimeObject* encoding;           // TextEncoding, locked
};
QN_ASSERT_OFFSET(DataControlObject, delegate, 100);
QN_ASSERT_OFFSET(DataControlObject, caption, 104);
QN_ASSERT_OFFSET(DataControlObject, tableName, 108);
QN_ASSERT_OFFSET(DataControlObject, sqlQuery, 112);
QN_ASSERT_OFFSET(DataControlObject, database, 116);
QN_ASSERT_OFFSET(DataControlObject, font, 120);
QN_ASSERT_OFFSET(DataControlObject, boundList, 132);
QN_ASSERT_OFFSET(DataControlObject, textAlign, 136);
QN_ASSERT_OFFSET(DataControlObject, textColor, 140);
QN_ASSERT_OFFSET(DataControlObject, readOnly, 144);
QN_ASSERT_OFFSET(DataControlObject, commit, 145);
QN_ASSERT_OFFSET(DataControlObject, encoding, 148);
QN_ASSERT_SIZE(DataControlObject, 152);

ObjectDefinition* DataControlClassDefinition();
extern const ClassSpec kDataControlClass;

// The object's fields, or null when it is no DataControl.
DataControlObject* AsDataControl(RuntimeObject* object);
// The control's pane, or null.
DataControlPane* DataControlPaneOf(RuntimeObject* control);

// The bound-control list (DataControlBound.cpp): add a node at the head
// (holding the control), remove the first node of that control and part
// (letting it go), and empty the list, making each control forget this
// data control first so that none keeps a pointer to it.
void DataControlListAdd(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
void DataControlListRemove(RuntimeObject* dataControl, RuntimeObject* control, int32_t part);
void DataControlListClear(RuntimeObject* dataControl);

inline Event<bool(RuntimeObject*)> DataControlMoveNextEvent{DataControlClassDefinition,
                                                           "MoveNext", "", 0};
inline Event<bool(RuntimeObject*)> DataControlMovePreviousEvent{DataControlClassDefinition,
                                                               "MovePrevious", "", 0};
inline Event<bool(RuntimeObject*)> DataControlMoveFirstEvent{DataControlClassDefinition,
                                                            "MoveFirst", "", 0};
inline Event<bool(RuntimeObject*)> DataControlMoveLastEvent{DataControlClassDefinition,
                                                           "MoveLast", "", 0};
inline Event<void(RuntimeObject*, int32_t)> DataControlRepositionEvent{
    DataControlClassDefinition, "Reposition", "index as integer", 0};
inline Event<bool(RuntimeObject*, int32_t)> DataControlValidateEvent{
    DataControlClassDefinition, "Validate", "action as integer", 0};
inline Event<bool(RuntimeObject*)> DataControlInsertEvent{DataControlClassDefinition, "Insert",
                                                         "", 0};
inline Event<void(RuntimeObject*)> DataControlUpdateEvent{DataControlClassDefinition, "Update",
                                                         "", 0};
inline Event<void(RuntimeObject*)> DataControlDeleteEvent{DataControlClassDefinition, "Delete",
                                                         "", 0};

// The action object that getBoundPart hands out: an actionBinder ties it
// to a push button, whose press then inserts, updates, deletes or starts a
// new record.
struct DataControlActionObject {
  RuntimeObject header;
  RuntimeObject* dataControl;  // locked
  int32_t kind;                // 0 insert, 1 update, 2 delete, 3 new record
};
QN_ASSERT_OFFSET(DataControlActionObject, dataControl, 24);
QN_ASSERT_OFFSET(DataControlActionObject, kind, 28);
QN_ASSERT_SIZE(DataControlActionObject, 32);

ObjectDefinition* DataControlActionClassDefinition();
extern const ClassSpec kDataControlActionClass;

extern "C" {
void DataControlCreatePane(RuntimeObject* control);
void DataControlConstructor(RuntimeObject* control);
void DataControlDestructor(RuntimeObject* control);
void DataControlCaptionSetter(RuntimeObject* control, int32_t parameter, stringStorage* text);
void DataControlTableNameSetter(RuntimeObject* control, int32_t parameter, stringStorage* text);
void DataControlQuerySetter(RuntimeObject* control, int32_t parameter, stringStorage* text);
RuntimeObject* DataControlDBGetter(RuntimeObject* control, int32_t parameter);
void DataControlDBSetter(RuntimeObject* control, int32_t parameter, RuntimeObject* db);
void DataControlAlignSetter(RuntimeObject* control, int32_t parameter, int32_t align);
void DataControlColorSetter(RuntimeObject* control, int32_t parameter, int32_t colour);
void DataControlFontSetter(RuntimeObject* control, int32_t parameter, stringStorage* name);
void DataControlSizeSetter(RuntimeObject* control, int32_t parameter, int32_t size);
void DataControlAttributeSetter(RuntimeObject* control, int32_t parameter, int32_t flag);
void DataControlControlBindSetter(RuntimeObject* control, int32_t parameter, int32_t value);
void DataControlReadOnlySetter(RuntimeObject* control, int32_t parameter, int32_t flag);
int32_t DataControlGetConstant(RuntimeObject* control, int32_t parameter);
int32_t DataControlRecordLockedGetter(RuntimeObject* control, int32_t parameter);
RuntimeObject* DataControlEncodingGetter(RuntimeObject* control, int32_t parameter);
void DataControlEncodingSetter(RuntimeObject* control, int32_t parameter, RuntimeObject* encoding);
stringStorage* DataControlGetField(RuntimeObject* control, int32_t index);
int32_t DataControlFieldCount(RuntimeObject* control);
RuntimeObject* DataControlGetCursor(RuntimeObject* control);
void DataControlMoveNext(RuntimeObject* control);
void DataControlMovePrev(RuntimeObject* control);
void DataControlMoveFirst(RuntimeObject* control);
void DataControlMoveLast(RuntimeObject* control);
void DataControlMoveTo(RuntimeObject* control, int32_t row);
int32_t DataControlRowCount(RuntimeObject* control);
int32_t DataControlRow(RuntimeObject* control);
void DataControlRunQuery(RuntimeObject* control);
void DataControlAddNewRecord(RuntimeObject* control);
void DataControlDeleteRecord(RuntimeObject* control);
void DataControlUpdateRecord(RuntimeObject* control);
RuntimeObject* DataControlGetBoundPart(RuntimeObject* control, stringStorage* name);
void DataControlClearBoundControls(RuntimeObject* control);
void DataControlNewRecord(RuntimeObject* control);
void DataControlActionDestructor(RuntimeObject* action);
void DataControlActionPerformAction(RuntimeObject* action);
}
