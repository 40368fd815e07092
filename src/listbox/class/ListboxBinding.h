// What the Listbox hands out and takes in as objects: ListColumn (one
// column's sizing settings, or every column's with index -1), list binding
// (BindList: the rows are counts, their texts come from a listDataProvider
// that tells the list of inserted and removed rows), the in-place editor
// (EditCell, ActiveCell), and the bound parts that getBoundPart gives the
// data-binding layer:
//
//   "gotFocusAction", "lostFocusAction"  Sys$ListboxAction, an actionSource
//                        whose receivers are told when the list gains or
//                        loses the keyboard focus
//   "getSelectionProvider"  listSelectionProvider, a BooleanProvider: a row
//                        is selected
//   "columnValueProvider_N" listColumnValueProvider, a StringProvider: the
//                        text of column N of the first selected row
//
// Names are compared without regard to case. Every part holds its list
// (locked) until it goes; the providers hear of selection changes as the
// list's selection receivers.
//
// A column index of 64 or more (there are 64 column slots) raises
// OutOfBoundsException in every accessor here, whatever the column count.
#pragma once
#include <stdint.h>

#include "objects/classes/ObjectDefinition.h"
#include "runtime/binding/ReceiverList.h"
#include "support/containers/DynamicArray.h"
#include "support/records/RecordLayout.h"

struct ListColumnObject {
  RuntimeObject header;
  RuntimeObject* list;  // locked, or nil
  int32_t column;       // -1: every column
  uint8_t userResizable;
  stringStorage* widthExpression;  // locked
  stringStorage* minWidthExpression;
  stringStorage* maxWidthExpression;
  int32_t widthActual;
  int32_t minWidthActual;
  int32_t maxWidthActual;
};
QN_ASSERT_OFFSET(ListColumnObject, list, 24);
QN_ASSERT_OFFSET(ListColumnObject, column, 28);
QN_ASSERT_OFFSET(ListColumnObject, userResizable, 32);
QN_ASSERT_OFFSET(ListColumnObject, widthExpression, 36);
QN_ASSERT_OFFSET(ListColumnObject, widthActual, 48);
QN_ASSERT_SIZE(ListColumnObject, 60);

struct ListSelectionProviderObject {
  RuntimeObject header;
  RuntimeObject* list;  // locked
  ReceiverNode* receivers;
};

struct ListboxActionObject {
  RuntimeObject header;
  RuntimeObject* list;  // locked
  int32_t kind;         // 1: got focus, 0: lost focus
};

struct ListColumnValueProviderObject {
  RuntimeObject header;
  RuntimeObject* list;  // locked
  int32_t column;
  DynamicArray receivers;  // locked objects, in the order added
};

inline ListColumnObject* ListColumnFields(RuntimeObject* o) {
  return reinterpret_cast<ListColumnObject*>(o);
}

ObjectDefinition* ListColumnClassDefinition();
ObjectDefinition* ListSelectionProviderClassDefinition();
ObjectDefinition* ListboxActionClassDefinition();
ObjectDefinition* ListColumnValueProviderClassDefinition();
extern const ClassSpec kListColumnClass;
extern const ClassSpec kListSelectionProviderClass;
extern const ClassSpec kListboxActionClass;
extern const ClassSpec kListColumnValueProviderClass;

// Lets go of the bound data source (its removeListDataNotificationReceiver
// is called with the list); the pane's Close calls it too.
void listUnbind(RuntimeObject* list);

// A list bound before its pane was made gets its source's rows when the
// pane is made, as a list bound afterwards does at once.
void ListboxTakeBoundRows(RuntimeObject* list);

extern "C" {
// Members of Listbox.
void listEditCell(RuntimeObject* list, int32_t row, int32_t column);
RuntimeObject* listColumnGetter(RuntimeObject* list, int32_t index);
void listColumnSetter(RuntimeObject* list, int32_t index, RuntimeObject* column);
void listBind(RuntimeObject* list, RuntimeObject* data);
void listListDataInsertedRow(RuntimeObject* list, int32_t row);
void listListDataRemovedRow(RuntimeObject* list, int32_t row);
void listListDataReload(RuntimeObject* list);
void listAddLSNR(RuntimeObject* list, RuntimeObject* receiver);
void listRemoveLSNR(RuntimeObject* list, RuntimeObject* receiver);
RuntimeObject* listGetBoundPart(RuntimeObject* list, stringStorage* name);

// ListColumn.
void RuntimeListColumnConstructor(RuntimeObject* column);
void RuntimeListColumnDestructor(RuntimeObject* column);
int32_t listColUserResizableGetter(RuntimeObject* column, int32_t);
void listColUserResizableSetter(RuntimeObject* column, int32_t, int32_t value);
stringStorage* listColWidthExpressionGetter(RuntimeObject* column, int32_t which);
void listColWidthExpressionSetter(RuntimeObject* column, int32_t which, stringStorage* text);
int32_t listColWidthActualGetter(RuntimeObject* column, int32_t which);
void listColWidthActualSetter(RuntimeObject* column, int32_t which, int32_t pixels);

// The bound parts.
void listSelectionAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void listSelectionRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
int32_t listSelectionGetBoolean(RuntimeObject* part);
void listSelectionSetBoolean(RuntimeObject* part, int32_t value);
void listSelectionChanging(RuntimeObject* part);
void listSelectionChanged(RuntimeObject* part);
void listSelectionProviderDestructor(RuntimeObject* part);
void lbaAddActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void lbaRemoveActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void listboxActionDestructor(RuntimeObject* part);
stringStorage* lcvpGetString(RuntimeObject* part);
void lcvpSetString(RuntimeObject* part, stringStorage* text);
void lcvpAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void lcvpRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver);
void lcvpSelectionChanging(RuntimeObject* part);
void lcvpSelectionChanged(RuntimeObject* part);
int32_t lcvpDataAvailable(RuntimeObject* part);
void listColumnValueProviderDestructor(RuntimeObject* part);
}
