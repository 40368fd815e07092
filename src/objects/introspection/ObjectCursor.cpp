/*
 * Keeps the objects that a subclass's event hands out in a list, which grows only as far as a
 * caller asks. Reads by index and counting both advance through objectCursorNextObject, so they
 * share one position with direct calls to it. Once the event gives nil, it is not raised again.
 */
#include "objects/introspection/ObjectCursor.h"

namespace {

ObjectCursorInstance* Cursor(RuntimeObject* self) {
  return reinterpret_cast<ObjectCursorInstance*>(self);
}

}  // namespace

extern "C" {

void objectCursorConstructor(RuntimeObject* self) {
  if (!self) return;
  Cursor(self)->received = new SimpleVector<RuntimeObject*>();
  Cursor(self)->exhausted = 0;
}

void objectCursorDestructor(RuntimeObject* self) {
  if (!self) return;
  SimpleVector<RuntimeObject*>* received = Cursor(self)->received;
  // Detached before the unlocks, so a call that reaches the cursor meanwhile finds no list.
  Cursor(self)->received = nullptr;
  if (!received) return;
  for (uint32_t i = 0; i < received->Count(); ++i) RuntimeUnlockObject((*received)[i]);
  delete received;
}

RuntimeObject* objectCursorNextObject(RuntimeObject* self) {
  if (!self || Cursor(self)->exhausted || !Cursor(self)->received) return nullptr;
  RuntimeObject* next = ObjectCursorNextObjectEvent.Raise(self);
  if (!next) {
    Cursor(self)->exhausted = 1;
    return nullptr;
  }
  // This reference belongs to the list; the one from the event passes to the caller.
  RuntimeLockObject(next);
  Cursor(self)->received->Append(next);
  return next;
}

RuntimeObject* objectCursorGetItem(RuntimeObject* self, int32_t index) {
  if (!self || index < 1) return nullptr;
  for (;;) {
    SimpleVector<RuntimeObject*>* received = Cursor(self)->received;
    if (!received) return nullptr;
    // Index 3 with one object received fetches two more, then returns element 2.
    if ((uint32_t)(index - 1) < received->Count()) {
      RuntimeObject* item = (*received)[(uint32_t)(index - 1)];
      RuntimeLockObject(item);
      return item;
    }
    RuntimeObject* next = objectCursorNextObject(self);
    if (!next) return nullptr;
    RuntimeUnlockObject(next);  // the cursor keeps its own reference
  }
}

// Counting drains the sequence, so it returns only once the event gives nil.
int32_t objectCursorCountGetter(RuntimeObject* self) {
  if (!self) return 0;
  while (RuntimeObject* next = objectCursorNextObject(self)) RuntimeUnlockObject(next);
  return Cursor(self)->received ? (int32_t)Cursor(self)->received->Count() : 0;
}

}  // extern "C"
