/*
 * Keeps a Collection as a growable list of pointers to heap items, each pairing a key with a
 * counted value. Adding locks the value and removal unlocks it, while the lookups lock it once
 * more for the caller. Positions are 1-based at the entry points and 0-based in the helpers. The
 * list does not exist until the first add, and the helpers treat its absence as a count of zero.
 */
#include "builtins/data/Collection.h"

#include "objects/classes/DefinitionConverter.h"
#include "objects/core/RuntimeExceptionRaise.h"
#include "support/strings/String.h"

namespace {

struct CollectionItem {
  string key;             // empty when none was given
  RuntimeObject* value;  // one reference
};

CollectionObject* Self(RuntimeObject* self) { return reinterpret_cast<CollectionObject*>(self); }

int32_t Count(CollectionObject* c) { return c && c->list ? DynamicArrayCount(c->list) : 0; }

// The list stores 32-bit integers, so item pointers are cast to and from int32_t, which relies on
// 4-byte pointers. The caller must have checked i.
CollectionItem* ItemAt(CollectionObject* c, int32_t i) {
  return reinterpret_cast<CollectionItem*>((intptr_t)DynamicArrayElementAt(c->list, i));
}

// The 0-based position of the first element whose key equals key, or -1.
int32_t FindKey(CollectionObject* c, stringStorage* key) {
  // Duplicate keys are not refused on adding, so the earliest one wins. Items added without a key
  // have an empty one, so an empty search key matches the first of them.
  string wanted(key);
  for (int32_t i = 0; i < Count(c); ++i)
    if (ItemAt(c, i)->key.Compare(wanted) == 0) return i;
  return -1;
}

// Takes element i out of the list, then lets its key and value go (the
// value's finalizer may reach the collection again).
void RemoveAt(CollectionObject* c, int32_t i) {
  CollectionItem* item = ItemAt(c, i);
  DynamicArrayRemoveAt(c->list, i);
  RuntimeObject* value = item->value;
  delete item;
  RuntimeUnlockObject(value);
}

// A nil or still empty collection counts 0, so any index raises here and ItemAt is not reached.
bool InRange(CollectionObject* c, int32_t index) {
  if (index >= 1 && index <= Count(c)) return true;
  RaiseRuntimeExceptionNamed("OutOfBoundsException");
  return false;
}

}  // namespace

extern "C" {

// Removes from the end and counts afresh each time round, because a value's finalizer may change
// the list in between.
void collectionDestructor(RuntimeObject* self) {
  CollectionObject* c = Self(self);
  if (!c || !c->list) return;
  while (Count(c) > 0) RemoveAt(c, Count(c) - 1);
  DynamicArrayDispose(c->list);
  delete c->list;
  // Count then answers 0 and a second call returns at once.
  c->list = nullptr;
}

int32_t collectionCount(RuntimeObject* self, int32_t) { return Count(Self(self)); }

RuntimeObject* collectionIdxItem(RuntimeObject* self, int32_t index) {
  CollectionObject* c = Self(self);
  if (!InRange(c, index)) return nullptr;
  RuntimeObject* value = ItemAt(c, index - 1)->value;
  RuntimeLockObject(value);
  return value;
}

RuntimeObject* collectionItem(RuntimeObject* self, stringStorage* key) {
  CollectionObject* c = Self(self);
  int32_t i = FindKey(c, key);
  if (i < 0) return nullptr;
  RuntimeObject* value = ItemAt(c, i)->value;
  RuntimeLockObject(value);
  return value;
}

void collectionAdd(RuntimeObject* self, RuntimeObject* value, stringStorage* key) {
  CollectionObject* c = Self(self);
  if (!c) return;
  if (!c->list) {
    c->list = new DynamicArray;
    DynamicArrayInit(c->list);
  }
  // This reference belongs to the item and is given up in RemoveAt.
  RuntimeLockObject(value);
  CollectionItem* item = new CollectionItem{string(key), value};
  DynamicArrayAppend(c->list, (int32_t)(intptr_t)item);
}

void collectionIdxRemove(RuntimeObject* self, int32_t index) {
  CollectionObject* c = Self(self);
  if (InRange(c, index)) RemoveAt(c, index - 1);
}

void collectionKeyRemove(RuntimeObject* self, stringStorage* key) {
  CollectionObject* c = Self(self);
  int32_t i = FindKey(c, key);
  if (i >= 0) RemoveAt(c, i);
}

RuntimeClass* RuntimeLookupCollectionClass() {
  return DefinitionRuntimeClass(CollectionClassDefinition());
}

}  // extern "C"
