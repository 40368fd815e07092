// Creating arrays, and their upper bounds (counting and freeing them is
// the core's: objects/core/ArrayReferences.cpp).
#include <stdarg.h>
#include <string.h>

#include <new>

#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// The largest number of dimensions for which RecordSize stays within an int32_t; CreateArray tests
// against it before calling RecordSize.
constexpr int32_t kMaxDimensions = (INT32_MAX - (int32_t)sizeof(RuntimeArray)) / 4;

int32_t RecordSize(int32_t dimensions) {
  return (int32_t)sizeof(RuntimeArray) + 4 * dimensions;
}

}  // namespace

// The variable arguments are one int32_t upper bound per dimension, dimension 1 first. The caller
// gets the array with a reference count of 1, or null after a report or exception. Bounds 4 and 2
// with 4-byte elements give 5 * 3 * 4 = 60 zeroed bytes.
extern "C" RuntimeArray* CreateArray(int32_t dimensions, int32_t kind, ...) {
  if (dimensions < 0) {
    ArrayReport(__LINE__, "dimensions >= 0");
    return nullptr;
  }
  const ArrayTypeDescriptor* descriptor = ArrayDescriptorFor(dimensions, kind);
  int32_t elementSize = ArrayElementSize(kind);
  if (!descriptor || elementSize <= 0) return nullptr;
  if (dimensions > kMaxDimensions) {
    ArrayRaiseOutOfMemory();
    return nullptr;
  }
  RuntimeArray* a = (RuntimeArray*)::operator new((size_t)RecordSize(dimensions));
  a->refCount = 1;
  a->descriptor = descriptor;
  a->data = nullptr;
  a->dimensions = dimensions;
  a->bufferLength = 0;
  a->growthStep = kArrayInitialGrowthStep;
  va_list bounds;
  va_start(bounds, kind);
  for (int32_t k = 0; k < dimensions; ++k) a->ubound[k] = va_arg(bounds, int32_t);
  va_end(bounds);

  int32_t length = 0;
  ArraySizeCheck check = ArrayByteLength(a->ubound, dimensions, elementSize, &length);
  // A bound of -1 gives length 0: the array is valid but data stays null, which
  // ArrayDestroyElements tests for. A failed allocation is turned into kArraySizeTooLarge so that
  // it raises OutOfMemoryException below.
  if (check == kArraySizeFits && length > 0) {
    a->data = ArrayAllocateBuffer(length);
    if (!a->data) check = kArraySizeTooLarge;
  }
  if (check != kArraySizeFits) {
    ::operator delete(a);
    ArrayRaiseSizeFailure(check);
    return nullptr;
  }
  if (a->data) memset(a->data, 0, (size_t)length);
  a->bufferLength = length;
  return a;
}

namespace {

// line is the caller's, so a report of an empty slot names the entry point that was called.
int32_t UBoundThroughSlot(RuntimeArray* array, int32_t dimension, int32_t line) {
  ArraySlotRoutine fp = array->descriptor->slot[kArraySlotUBound];
  if (!fp) {
    ArrayReport(line, "fp");
    return -1;
  }
  return ((int32_t(*)(RuntimeArray*, int32_t))fp)(array, dimension);
}

}  // namespace

extern "C" int32_t RuntimeUBound(RuntimeArray* array) {
  if (!array) {
    RuntimeRaiseNilObjectException();
    return 0;
  }
  return UBoundThroughSlot(array, 1, __LINE__);
}

extern "C" int32_t RuntimeUBound2Param(RuntimeArray* array, int32_t dimension) {
  if (!array) {
    RuntimeRaiseNilObjectException();
    return -1;
  }
  return UBoundThroughSlot(array, dimension, __LINE__);
}

extern "C" int32_t ArrayUBound(RuntimeArray* array, int32_t dimension) {
  if (!array) {
    ArrayReport(__LINE__, "array");
    return -1;
  }
  // -1 asks for the number of dimensions: 2 for a 2-D array.
  if (dimension == -1) return array->dimensions;
  if (dimension < 1 || dimension > array->dimensions) {
    RuntimeRaiseOutOfBoundsException();
    return -1;
  }
  return array->ubound[dimension - 1];
}

// Releases the elements and frees the buffer, but leaves the record and its bounds alone. Clearing
// data makes a second call return early.
extern "C" void ArrayDestroyElements(RuntimeArray* array) {
  if (!array) {
    ArrayReport(__LINE__, "array");
    return;
  }
  if (!array->data) return;
  if (ArrayHasRelease(array)) {
    // Only kinds 3 and 4 have Release: their elements are pointers.
    void** elements = (void**)array->data;
    int32_t count = ArrayElementCount(array);
    for (int32_t i = 0; i < count; ++i) ArrayRelease(array, elements[i]);
  }
  ArrayFreeBuffer(array->data);
  array->data = nullptr;
}
