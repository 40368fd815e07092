// The Listbox's list binding (BindList and the notifications of its data
// source), its selection receivers, and the bound parts it hands the
// data-binding layer (getBoundPart) with their members.
#include "listbox/class/Listbox.h"
#include "listbox/class/ListboxBinding.h"
#include "listbox/class/ListboxObjectOwner.h"
#include "listbox/pane/RuntimeListbox.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/core/ObjectRef.h"
#include "runtime/binding/BindingInterfaces.h"
#include "runtime/binding/InterfaceCall.h"

#include <vector>

namespace {

const char kColumnValuePrefix[] = "columnValueProvider_";
constexpr int32_t kColumnValuePrefixLength = 20;
// sizeof counts the terminating zero, hence the minus 1. listGetBoundPart uses the length both to
// compare the prefix and to find the number after it.
static_assert(sizeof(kColumnValuePrefix) - 1 == kColumnValuePrefixLength, "prefix length");

// The source's row count; 0 without GetCount (or for a negative count).
int32_t SourceCount(RuntimeObject* data) {
  auto getCount = InterfaceOperation<int32_t(RuntimeObject*)>(
      data, ListDataProviderInterfaceDefinition(), "GetCount");
  // This call runs the source's own code, which may close the window or bind other data. Callers
  // therefore fetch the pane again before using the count.
  int32_t count = getCount ? getCount(data) : 0;
  return count > 0 ? count : 0;
}

// A source that does not offer the operation is passed over silently, so a source without
// notifications can still be bound.
void CallNotifier(RuntimeObject* data, const char* name, RuntimeObject* list) {
  if (auto op = InterfaceOperation<void(RuntimeObject*, RuntimeObject*)>(
          data, ListDataNotifierInterfaceDefinition(), name))
    op(data, list);
}

// A new part of the class, holding the list.
RuntimeObject* NewPart(ObjectDefinition* definition, RuntimeObject* list) {
  RuntimeClass* c = DefinitionRuntimeClass(definition);
  RuntimeObject* part = c ? RuntimeNewObject(c) : nullptr;
  if (!part) return nullptr;
  // The part keeps its list alive; the destructor of each kind of part gives this reference back.
  RuntimeLockObject(list);
  // Every part keeps its list in the first field after the header.
  reinterpret_cast<ListboxActionObject*>(part)->list = list;
  return part;
}

// The first selected row of the part's list, or -1 (no pane, no selection).
int32_t SelectedRow(RuntimeObject* list, RuntimeListbox** pane) {
  *pane = ListboxPane(list);
  // Also hands back the pane, which is null when the list has none.
  return *pane ? NuListboxFirstSelectedRow(*pane) : -1;
}

ListColumnValueProviderObject* ValueFields(RuntimeObject* part) {
  return reinterpret_cast<ListColumnValueProviderObject*>(part);
}
ListSelectionProviderObject* SelectionFields(RuntimeObject* part) {
  return reinterpret_cast<ListSelectionProviderObject*>(part);
}
ListboxActionObject* ActionFields(RuntimeObject* part) {
  return reinterpret_cast<ListboxActionObject*>(part);
}

// Selection receivers are kept by the pane, so without a pane there is nothing to take the part
// out of.
void Unlisten(RuntimeObject* list, RuntimeObject* part) {
  if (RuntimeListbox* pane = ListboxPane(list)) pane->RemoveSelectionReceiver(part);
}

}  // namespace

void ListboxObjectOwner::ReleaseBoundData() { listUnbind(mObject); }

// Ends the binding and lets the source know. Rows already in the pane stay; listBind deletes them
// itself.
void listUnbind(RuntimeObject* list) {
  if (!list) return;
  ListboxObject* o = ListboxFields(list);
  if (!o->boundData) return;
  // Takes over the field's reference, which keeps the source alive through the call below and is
  // released on return. The field is cleared before that call, so a handler that unbinds again
  // finds nothing to do.
  ObjectRef bound = ObjectRef::Adopt(o->boundData);
  o->boundData = nullptr;
  CallNotifier(bound.Get(), "removeListDataNotificationReceiver", list);
}

// The rows of a bound source (counts only: their texts come from the
// source), and no column sorted.
static void TakeBoundRows(RuntimeListbox* pane, int32_t count) {
  // The rows go in at the top, so the pane should be empty; listBind deletes the old rows
  // beforehand.
  if (count > 0) NuListboxInsertRows(pane, 0, count);
  for (int32_t c = 0; c < pane->ColumnCount(); ++c) CommonListboxSetSortDirection(pane, c, 0, false);
}

// The second half of a binding made while the list had no pane: listBind stored the source, and
// ListboxCreatePane calls this to fetch the rows.
void ListboxTakeBoundRows(RuntimeObject* list) {
  RuntimeListbox* pane = ListboxPane(list);
  RuntimeObject* data = list ? ListboxFields(list)->boundData : nullptr;
  if (!pane || !data) return;
  int32_t count = SourceCount(data);
  // The source's handler may have closed the window or rebound the list.
  pane = ListboxPane(list);
  if (pane && ListboxFields(list)->boundData == data) TakeBoundRows(pane, count);
}

extern "C" {

// Replaces the source. The old one is let go before the new one is stored, and null data leaves
// the list empty and unbound. Without a pane the source is still stored and told of the list, but
// its rows wait for ListboxTakeBoundRows.
void listBind(RuntimeObject* list, RuntimeObject* data) {
  if (!list) return;
  RuntimeListbox* pane = ListboxPane(list);
  if (pane) pane->DeleteAllRows();
  listUnbind(list);
  // This reference belongs to the boundData field, and listUnbind or listboxDestructor releases
  // it.
  if (data) RuntimeLockObject(data);
  ListboxFields(list)->boundData = data;
  if (!data) return;
  CallNotifier(data, "addListDataNotificationReceiver", list);
  int32_t count = SourceCount(data);
  // The source's handlers may have closed the window meanwhile.
  pane = ListboxPane(list);
  if (!pane || ListboxFields(list)->boundData != data) return;
  TakeBoundRows(pane, count);
}


void listListDataInsertedRow(RuntimeObject* list, int32_t row) {
  RuntimeListbox* pane = ListboxPane(list);
  if (!pane) return;
  // A position outside the list is moved to the nearest end: with 5 rows, -2 inserts at 0 and 9
  // appends at 5.
  if (row < 0) row = 0;
  if (row > pane->RowCount()) row = pane->RowCount();
  NuListboxInsertRows(pane, row, 1);
}

void listListDataRemovedRow(RuntimeObject* list, int32_t row) {
  RuntimeListbox* pane = ListboxPane(list);
  // A row the list does not have is no row to remove.
  if (pane && row >= 0 && row < pane->RowCount()) pane->RemoveRows(row, 1);
}

// Drops all rows and asks the source for its count again. Sort directions stay as they are, unlike
// at binding.
void listListDataReload(RuntimeObject* list) {
  RuntimeListbox* pane = ListboxPane(list);
  RuntimeObject* data = list ? ListboxFields(list)->boundData : nullptr;
  if (!pane || !data) return;
  pane->DeleteAllRows();
  int32_t count = SourceCount(data);
  // The pane is looked up again because GetCount may have closed it.
  if (count > 0 && (pane = ListboxPane(list))) NuListboxInsertRows(pane, 0, count);
}

void listAddLSNR(RuntimeObject* list, RuntimeObject* receiver) {
  if (RuntimeListbox* pane = ListboxPane(list)) pane->AddSelectionReceiver(receiver);
}

void listRemoveLSNR(RuntimeObject* list, RuntimeObject* receiver) {
  if (RuntimeListbox* pane = ListboxPane(list)) pane->RemoveSelectionReceiver(receiver);
}

// Makes a new part on each call and hands it to the caller. An unknown name gives null.
RuntimeObject* listGetBoundPart(RuntimeObject* list, stringStorage* nameStorage) {
  if (!list) return nullptr;
  string name(nameStorage);
  if (name.Compare(string("gotFocusAction")) == 0 || name.Compare(string("lostFocusAction")) == 0) {
    RuntimeObject* part = NewPart(ListboxActionClassDefinition(), list);
    // The kind chooses between the two receiver lists of the Listbox: 1 for got focus, 0 for lost
    // focus.
    if (part) ActionFields(part)->kind = name.Compare(string("gotFocusAction")) == 0 ? 1 : 0;
    return part;
  }
  if (name.Compare(string("getSelectionProvider")) == 0) {
    RuntimeObject* part = NewPart(ListSelectionProviderClassDefinition(), list);
    listAddLSNR(list, part);
    return part;
  }
  // The length is tested first, so that the comparison reads no further than the name reaches. A
  // name that is just the prefix passes and means column 0.
  if (name.Length() < kColumnValuePrefixLength ||
      string(name.CString(), kColumnValuePrefixLength, name.Encoding())
              .Compare(string(kColumnValuePrefix)) != 0)
    return nullptr;
  // The number after the prefix, read as far as it goes.
  const char* digits = name.CString() + kColumnValuePrefixLength;
  const char* end = name.CString() + name.Length();
  // Reading stops at the first character that is no digit: a tail of "-12x" gives column -12.
  bool negative = digits < end && *digits == '-';
  if (negative) digits++;
  int64_t column = 0;
  // Digits are no longer added once the value has reached 1000000, so it stays at or below 9999999
  // and fits an int32_t. A tail of 12345678 gives 1234567.
  for (; digits < end && *digits >= '0' && *digits <= '9'; ++digits)
    if (column < 1000000) column = column * 10 + (*digits - '0');
  RuntimeObject* part = NewPart(ListColumnValueProviderClassDefinition(), list);
  if (!part) return nullptr;
  ValueFields(part)->column = (int32_t)(negative ? -column : column);
  // The array must be ready before the part listens, since a selection change walks it.
  DynamicArrayInit(&ValueFields(part)->receivers);
  listAddLSNR(list, part);
  return part;
}

// The selection as a Boolean.

void listSelectionAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListAdd(&SelectionFields(part)->receivers, receiver);
}

void listSelectionRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (part) ReceiverListRemove(&SelectionFields(part)->receivers, receiver);
}

int32_t listSelectionGetBoolean(RuntimeObject* part) {
  return part && listSelectionGetter(SelectionFields(part)->list, 0) >= 0;
}

// The selection cannot be set through the Boolean: there is no telling which row true would mean.
void listSelectionSetBoolean(RuntimeObject*, int32_t) {}

void listSelectionChanging(RuntimeObject*) {}

void listSelectionChanged(RuntimeObject* part) {
  // Called on a selection change; passes it on to those who asked this part for notifications.
  if (part) ReceiverListDataChanged(&SelectionFields(part)->receivers);
}

void listSelectionProviderDestructor(RuntimeObject* part) {
  ListSelectionProviderObject* o = SelectionFields(part);
  // Done while the part still holds its list, because the pane is reached through it; unlocking
  // first could end the list.
  Unlisten(o->list, part);
  ReceiverListClear(&o->receivers);
  if (o->list) RuntimeUnlockObject(o->list);
  o->list = nullptr;
}

// The focus moments as action sources.

void lbaAddActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  // The receiver goes into the list's own fields, not into the part. It stays registered when the
  // part ends, and another part of the same kind can remove it.
  if (!part || !ActionFields(part)->list) return;
  ListboxObject* o = ListboxFields(ActionFields(part)->list);
  ReceiverListAdd(ActionFields(part)->kind ? &o->gotFocusReceivers : &o->lostFocusReceivers,
                  receiver);
}

void lbaRemoveActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (!part || !ActionFields(part)->list) return;
  ListboxObject* o = ListboxFields(ActionFields(part)->list);
  ReceiverListRemove(ActionFields(part)->kind ? &o->gotFocusReceivers : &o->lostFocusReceivers,
                     receiver);
}

// Releases the list but leaves the focus receivers, which belong to the list.
void listboxActionDestructor(RuntimeObject* part) {
  ListboxActionObject* o = ActionFields(part);
  if (o->list) RuntimeUnlockObject(o->list);
  o->list = nullptr;
}

// One column of the selected row as a String.

stringStorage* lcvpGetString(RuntimeObject* part) {
  // Null is returned both for a missing part and when no row is selected. With several rows
  // selected, the first one counts.
  if (!part) return nullptr;
  RuntimeListbox* pane = nullptr;
  int32_t row = SelectedRow(ValueFields(part)->list, &pane);
  return row >= 0 ? listGetCell(ValueFields(part)->list, row, ValueFields(part)->column) : nullptr;
}

void lcvpSetString(RuntimeObject* part, stringStorage* text) {
  if (!part) return;
  RuntimeListbox* pane = nullptr;
  int32_t row = SelectedRow(ValueFields(part)->list, &pane);
  // With no row selected the text is dropped.
  if (row >= 0) listSetCell(ValueFields(part)->list, row, ValueFields(part)->column, text);
}

int32_t lcvpDataAvailable(RuntimeObject* part) {
  RuntimeListbox* pane = nullptr;
  return part && SelectedRow(ValueFields(part)->list, &pane) >= 0;
}

// Adding the same receiver twice stores and locks it twice, so it is told twice and needs two
// removals.
void lcvpAddDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (!part || !receiver) return;
  RuntimeLockObject(receiver);
  // The array holds 32-bit integers, so receivers are stored as their addresses, which fits 4-byte
  // pointers.
  DynamicArrayAppend(&ValueFields(part)->receivers, reinterpret_cast<int32_t>(receiver));
}

// The receiver's reference taken when it was added goes with it.
void lcvpRemoveDataNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  if (!part || !receiver) return;
  DynamicArray* receivers = &ValueFields(part)->receivers;
  for (int32_t i = 0; i < DynamicArrayCount(receivers); ++i)
    if (DynamicArrayElementAt(receivers, i) == reinterpret_cast<int32_t>(receiver)) {
      // Taken out before it is unlocked, so the array no longer names the receiver if the unlock
      // ends it. Leaving at the first match removes one entry for one earlier add.
      DynamicArrayRemoveAt(receivers, i);
      RuntimeUnlockObject(receiver);
      return;
    }
}

void lcvpSelectionChanging(RuntimeObject*) {}

void lcvpSelectionChanged(RuntimeObject* part) {
  if (!part) return;
  // A handler may drop the last other reference to this part, so it is held until the walk is
  // over.
  ObjectRef hold(part);
  // A receiver's handler may add or remove receivers: the walk is over a
  // copy, each held while it is told.
  DynamicArray* receivers = &ValueFields(part)->receivers;
  std::vector<ObjectRef> now;
  for (int32_t i = 0; i < DynamicArrayCount(receivers); ++i)
    now.emplace_back(reinterpret_cast<RuntimeObject*>(DynamicArrayElementAt(receivers, i)));
  // A receiver removed by an earlier handler in this walk is still told, and one added meanwhile
  // waits for the next change. Receivers without DataChanged are skipped.
  for (ObjectRef& r : now)
    if (auto op = InterfaceOperation<void(RuntimeObject*)>(
            r.Get(), DataNotificationReceiverInterfaceDefinition(), "DataChanged"))
      op(r.Get());
}

void listColumnValueProviderDestructor(RuntimeObject* part) {
  ListColumnValueProviderObject* o = ValueFields(part);
  // Stops the pane from telling a part that is going away, before the list is unlocked and the
  // receivers are released.
  Unlisten(o->list, part);
  if (o->list) RuntimeUnlockObject(o->list);
  o->list = nullptr;
  for (int32_t i = 0; i < DynamicArrayCount(&o->receivers); ++i)
    RuntimeUnlockObject(reinterpret_cast<RuntimeObject*>(DynamicArrayElementAt(&o->receivers, i)));
  DynamicArrayDispose(&o->receivers);
}

}  // extern "C"
