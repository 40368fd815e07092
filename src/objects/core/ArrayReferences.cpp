// Locking and unlocking arrays, and freeing one whose count reached 0.
#include "objects/core/ArrayReferences.h"

#include <new>

namespace {

ArrayFreedHook gFreedHook = nullptr;

}  // namespace

extern "C" void RuntimeLockArray(RuntimeArray* array) {
  if (array) ++array->refCount;
}

extern "C" void RuntimeUnlockArray(RuntimeArray* array) {
  if (array && --array->refCount == 0) ArrayFree(array);
}

extern "C" void RuntimeLockUnlockArrays(RuntimeArray* newArray, RuntimeArray* oldArray) {
  if (newArray == oldArray) return;
  RuntimeLockArray(newArray);
  RuntimeUnlockArray(oldArray);
}

void ArrayFree(RuntimeArray* array) {
  if (!array) return;
  if (ArraySlotRoutine destroy = array->descriptor->slot[kArraySlotDestroy])
    ((void (*)(RuntimeArray*))destroy)(array);
  ::operator delete(array);
  // Only the address is passed on, as an identity: the record is gone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
  if (gFreedHook) gFreedHook(array);
#pragma GCC diagnostic pop
}

void SetArrayFreedHook(ArrayFreedHook hook) { gFreedHook = hook; }
