/*
 * Moves plain field values in and out of an object at a raw byte offset, through the Load and
 * Store templates. Number accessors stop there, while string, object and array accessors also keep
 * reference counts in step. A null object reads as zero or nil and ignores writes; the offset
 * itself is not checked.
 */
#include "objects/classes/PropertyAccessors.h"

#include <string.h>

#include "objects/core/RuntimeArray.h"

namespace {

template <typename T>
T Load(RuntimeObject* o, int32_t offset) {
  T v;
  memcpy(&v, (char*)o + offset, sizeof v);
  return v;
}

template <typename T>
void Store(RuntimeObject* o, int32_t offset, T v) {
  // T sets how many bytes are written, so the narrow setters name it outright: a four-byte store
  // into a short field would overwrite its neighbour.
  memcpy((char*)o + offset, &v, sizeof v);
}

}  // namespace

extern "C" int32_t intGetter(RuntimeObject* o, int32_t offset) {
  return o ? Load<int32_t>(o, offset) : 0;
}

extern "C" void intSetter(RuntimeObject* o, int32_t offset, int32_t value) {
  if (o) Store<int32_t>(o, offset, value);
}

extern "C" int32_t shortGetter(RuntimeObject* o, int32_t offset) {
  return o ? Load<int16_t>(o, offset) : 0;
}

extern "C" void shortSetter(RuntimeObject* o, int32_t offset, int32_t value) {
  // Keeps the low 16 bits: 70000 is stored as 4464, and a stored 0xFFFF reads back as -1.
  if (o) Store<int16_t>(o, offset, (int16_t)value);
}

extern "C" int32_t boolGetter(RuntimeObject* o, int32_t offset) {
  return o ? Load<int8_t>(o, offset) : 0;
}

extern "C" void boolSetter(RuntimeObject* o, int32_t offset, int32_t value) {
  // -1 is stored as 0xFF and comes back as -1, but 1 comes back as 1.
  if (o) Store<uint8_t>(o, offset, (uint8_t)value);
}

extern "C" float singleGetter(RuntimeObject* o, int32_t offset) {
  return o ? Load<float>(o, offset) : 0.0f;
}

extern "C" void singleSetter(RuntimeObject* o, int32_t offset, float value) {
  if (o) Store<float>(o, offset, value);
}

extern "C" double doubleGetter(RuntimeObject* o, int32_t offset) {
  return o ? Load<double>(o, offset) : 0.0;
}

extern "C" void doubleSetter(RuntimeObject* o, int32_t offset, double value) {
  if (o) Store<double>(o, offset, value);
}

extern "C" stringStorage* stringGetter(RuntimeObject* o, int32_t offset) {
  return o ? RuntimeLockString(Load<stringStorage*>(o, offset)) : nullptr;
}

// The new value is locked before the old one is released, so storing a
// value over itself never frees it.
extern "C" void stringSetter(RuntimeObject* o, int32_t offset, stringStorage* value) {
  if (!o) return;
  stringStorage* old = Load<stringStorage*>(o, offset);
  RuntimeLockString(value);
  Store(o, offset, value);
  RuntimeUnlockString(old);
}

extern "C" RuntimeObject* objGetter(RuntimeObject* o, int32_t offset) {
  if (!o) return nullptr;
  RuntimeObject* value = Load<RuntimeObject*>(o, offset);
  RuntimeLockObject(value);
  return value;
}

extern "C" void objSetter(RuntimeObject* o, int32_t offset, RuntimeObject* value) {
  if (!o) return;
  RuntimeObject* old = Load<RuntimeObject*>(o, offset);
  RuntimeLockObject(value);
  Store(o, offset, value);
  // Released last, so if this ends the old object, the field no longer points at it.
  RuntimeUnlockObject(old);
}

extern "C" RuntimeArray* arrayGetter(RuntimeObject* o, int32_t offset) {
  if (!o) return nullptr;
  RuntimeArray* value = Load<RuntimeArray*>(o, offset);
  RuntimeLockArray(value);
  return value;
}

extern "C" void arraySetter(RuntimeObject* o, int32_t offset, RuntimeArray* value) {
  if (!o) return;
  RuntimeArray* old = Load<RuntimeArray*>(o, offset);
  // Storing the array already held, with a count of 1, goes 1, 2, 1; unlocking first would reach 0
  // and free it.
  RuntimeLockArray(value);
  Store(o, offset, value);
  // The old array may be freed here, after the field already holds the new one.
  RuntimeUnlockArray(old);
}
