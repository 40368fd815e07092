/*
 * Lets compiled code reach the runtime through plain C entry points. Loaders fill a table with
 * SetProjectObject, and RuntimeProjectObject reads it back by index. Menu lookups go through a
 * hook that answers null until SetMenuItemFinder has installed a finder. The two string accessors
 * share StringField, which turns an object and a byte offset into the address of a string.
 */
#include "runtime/glue/RuntimeGlue.h"

#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/records/Hook.h"

namespace {

// Never destroyed: the objects stay for the life of the process.
std::vector<ObjectRef>& ProjectObjects() {
  static std::vector<ObjectRef>* table = new std::vector<ObjectRef>();
  return *table;
}

QN_HOOK(MenuItemFinder, gMenuItemFinder, "SetMenuItemFinder");

// Computed as a plain address; a null object has no fields at any offset
// (the other generic accessors answer nil for it too).
string* StringField(RuntimeObject* o, int32_t offset) {
  if (!o) return nullptr;
  // The offset is sign-extended before the addition, so -4 wraps round to the address four bytes
  // before the object.
  return reinterpret_cast<string*>((uintptr_t)o + (uintptr_t)(intptr_t)offset);
}

}  // namespace

extern "C" int32_t FPToInt(double value) { return RuntimeFloatToInt(value); }

extern "C" int32_t SingleToInt(float value) { return RuntimeFloatToInt((double)value); }

extern "C" double IntToFP(int32_t value) { return (double)value; }

extern "C" void RuntimeNilObject() { RuntimeRaiseNilObjectException(); }

void SetProjectObject(int32_t index, RuntimeObject* object) {
  if (index <= 0) return;
  std::vector<ObjectRef>& table = ProjectObjects();
  // Grows only as far as needed: index 5 on an empty table makes six slots, and slots 0 to 4 stay
  // empty.
  if ((size_t)index >= table.size()) table.resize((size_t)index + 1);
  if (table[(size_t)index].Get() != object) table[(size_t)index] = ObjectRef(object);
}

extern "C" RuntimeObject* RuntimeProjectObject(int32_t index) {
  std::vector<ObjectRef>& table = ProjectObjects();
  if (index <= 0 || (size_t)index >= table.size()) return nullptr;
  return table[(size_t)index].Extract();
}

extern "C" RuntimeObject* RuntimePictureReference(int32_t index) {
  return RuntimeProjectObject(index);
}

extern "C" void* RuntimeFindHookCode(RuntimeClass* runtimeClass, int32_t hookId) {
  // The nearest class with a handler wins. An id outside one class's event table only skips that
  // class, and the walk goes on to its super.
  for (RuntimeClass* c = runtimeClass; c; c = c->superClass)
    if (hookId >= 0 && hookId < c->eventCount && c->eventTable && c->eventTable[hookId].handler)
      return c->eventTable[hookId].handler;
  return nullptr;
}

void SetMenuItemFinder(MenuItemFinder finder) { gMenuItemFinder.Set(finder); }

extern "C" RuntimeObject* RuntimeMenuReference(stringStorage* name) {
  return gMenuItemFinder ? gMenuItemFinder(string(name)) : nullptr;
}

extern "C" stringStorage* StringToSSGetter(RuntimeObject* o, int32_t offset) {
  string* field = StringField(o, offset);
  return field ? field->ExtractStringStorage() : nullptr;
}

extern "C" void SSToStringSetter(RuntimeObject* o, int32_t offset, stringStorage* value) {
  string* field = StringField(o, offset);
  if (field) *field = string(value);
}
