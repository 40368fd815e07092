/*
 * Defines the ObjectCursor class and runs its lazy list of objects. Items come one at a time from
 * the instance's NextObject event handler, and each is kept in received with a reference of the
 * cursor's own. GetItem and Count pull through the same objectCursorNextObject, so asking for
 * either advances the cursor. The first null from the handler ends the sequence for good.
 */
#include "objects/ObjectCursor.h"

#include "objects/classes/EventHandlers.h"
#include "objects/classes/TypeDescriptor.h"

namespace {

// Row order matters: ObjectCursorNextObjectHook reads row 0. The hook fields start null, so the
// table cannot be const.
EventRow gEvents[] = {
    {kRowConsoleSafe, "NextObject", "", "Object", nullptr, 0},
    {kRowConsoleSafe, "Remove", "", "Boolean", nullptr, 0},
    {kRowConsoleSafe, "PropertyCount", "", "Integer", nullptr, 0},
    {kRowConsoleSafe, "PropertyName", "", "String", nullptr, 0},
    {kRowConsoleSafe, "GetPropertyValue", "", "String", nullptr, 0},
};

ParameterRecord gIndexParameter[1] = {{"index", &gIntegerType, 0, 0, 0, {}}};

ObjectCursorInstance* Cursor(RuntimeObject* self) {
  return reinterpret_cast<ObjectCursorInstance*>(self);
}

MemberRow Method(const char* name, void* routine, const char* linkName, int32_t parameters) {
  MemberRow row = {};
  row.name = name;
  // Items are declared as objects: the collection element class of the
  // value classes stands above this layer.
  row.resultType = ObjectClassDefinition();
  // The parameter table has one entry, so parameters may only be 0 or 1.
  row.parameters = parameters ? gIndexParameter : nullptr;
  row.parameterCount = parameters;
  row.routine = routine;
  row.linkName = linkName;
  row.flags = kRowConsoleSafe;
  return row;
}

}  // namespace

ObjectDefinition* ObjectCursorClassDefinition() {
  static ObjectDefinition defn;
  // A filled class name marks the definition as built, so the rows are added once and later calls
  // return the same object.
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("ObjectCursor");
  defn.objectSize = (int32_t)sizeof(ObjectCursorInstance);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)objectCursorConstructor;
  defn.initializer.linkName = "objectCursorConstructor";
  defn.finalizer.toc = (void*)objectCursorDestructor;
  defn.finalizer.linkName = "objectCursorDestructor";
  const PropertyRow count = {kRowConsoleSafe, "Count", &gIntegerType,
                             (void*)objectCursorCountGetter, "objectCursorCountGetter",
                             nullptr, nullptr, 0, 0};
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(&count, 1));
  const MemberRow methods[] = {
      Method("NextObject", (void*)objectCursorNextObject, "objectCursorNextObject", 0),
      Method("GetItem", (void*)objectCursorGetItem, "objectCursorGetItem", 1),
  };
  ObjectDefinitionAddMethods(&defn, methods, 2);
  ObjectDefinitionAddHooks(&defn, gEvents, 5);
  return &defn;
}

const ObjectHook* ObjectCursorNextObjectHook() {
  // Makes sure the definition is built, since the hook is null before that.
  ObjectCursorClassDefinition();
  return gEvents[0].hook;
}

extern "C" {

void objectCursorConstructor(RuntimeObject* self) {
  if (!self) return;
  Cursor(self)->received = new SimpleVector<RuntimeObject*>();
  Cursor(self)->exhausted = 0;
}

void objectCursorDestructor(RuntimeObject* self) {
  if (!self) return;
  SimpleVector<RuntimeObject*>* received = Cursor(self)->received;
  // Cleared before the items are unlocked: if releasing one runs code that calls back into this
  // cursor, it finds no list instead of one being torn down.
  Cursor(self)->received = nullptr;
  if (!received) return;
  for (uint32_t i = 0; i < received->Count(); ++i) RuntimeUnlockObject((*received)[i]);
  delete received;
}

RuntimeObject* objectCursorNextObject(RuntimeObject* self) {
  if (!self || Cursor(self)->exhausted || !Cursor(self)->received) return nullptr;
  typedef RuntimeObject* (*NextObjectHandler)(RuntimeObject*);
  NextObjectHandler handler =
      (NextObjectHandler)ObjectEventHandler(self, ObjectCursorNextObjectHook());
  RuntimeObject* next = handler ? handler(self) : nullptr;
  if (!next) {
    // Latched, so the handler is not asked again after its first null; a cursor with no handler
    // ends here at once.
    Cursor(self)->exhausted = 1;
    return nullptr;
  }
  // This extra reference belongs to received; the one that came from the handler passes to the
  // caller.
  RuntimeLockObject(next);
  Cursor(self)->received->Append(next);
  return next;
}

// Index is 1-based, and missing items are fetched on the way. With one item received, GetItem(3)
// tests 2 < 1, fetches, tests 2 < 2, fetches again, and returns the third as 2 < 3. Null means the
// sequence ended first.
RuntimeObject* objectCursorGetItem(RuntimeObject* self, int32_t index) {
  if (!self || index < 1) return nullptr;
  for (;;) {
    // Read afresh each round, because the handler runs in between.
    SimpleVector<RuntimeObject*>* received = Cursor(self)->received;
    if (!received) return nullptr;
    if ((uint32_t)(index - 1) < received->Count()) {
      RuntimeObject* item = (*received)[(uint32_t)(index - 1)];
      // The caller gets a reference of its own, apart from the one the list holds.
      RuntimeLockObject(item);
      return item;
    }
    RuntimeObject* next = objectCursorNextObject(self);
    if (!next) return nullptr;
    RuntimeUnlockObject(next);  // the cursor keeps its own reference
  }
}

// Runs the cursor to its end, so it returns only once the handler has given null. NextObject then
// yields null, while GetItem still serves the received items.
int32_t objectCursorCountGetter(RuntimeObject* self) {
  if (!self) return 0;
  while (RuntimeObject* next = objectCursorNextObject(self)) RuntimeUnlockObject(next);
  return Cursor(self)->received ? (int32_t)Cursor(self)->received->Count() : 0;
}

}  // extern "C"
