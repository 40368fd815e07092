// What the array routines share inside the object model: tables, sizes,
// buffers, slot calls and the failure reports.
#pragma once
#include <stdint.h>

#include "objects/arrays/ArrayRandomSource.h"
#include "objects/core/ArrayReferences.h"
#include "objects/core/RuntimeArray.h"
#include "support/strings/String.h"

// The table of a shape and kind: dimensions 1 and 2 have their own, every
// other number the N-D one. A kind outside 0..9 is reported; null.
const ArrayTypeDescriptor* ArrayDescriptorFor(int32_t dimensions, int32_t kind);
// Bytes per element; a kind outside 0..9 is reported and gives 0.
int32_t ArrayElementSize(int32_t kind);
// The table of typed views.
const ArrayTypeDescriptor* ArrayViewDescriptor();
inline bool ArrayIsView(const RuntimeArray* a) { return a->descriptor == ArrayViewDescriptor(); }


// Upper bounds below -1 have no meaning; sizes above 2^31 - 1 bytes cannot
// be held in bufferLength, and are treated as exhausted memory.
enum ArraySizeCheck { kArraySizeFits, kArrayBoundBelowMinusOne, kArraySizeTooLarge };
// The byte length of count dimensions with these upper bounds, computed
// without wrapping (no bounds: one element).
ArraySizeCheck ArrayByteLength(const int32_t* bounds, int32_t count, int32_t elementSize,
                               int32_t* length);
// Raises the exception of a failed size check: OutOfBoundsException for a
// bound below -1, OutOfMemoryException for a size that cannot be held.
void ArrayRaiseSizeFailure(ArraySizeCheck check);
void ArrayRaiseOutOfMemory();

// Element buffers: null when memory is exhausted (the caller raises); a
// length of 0 still gives a block.
void* ArrayAllocateBuffer(int32_t length);
void ArrayFreeBuffer(void* buffer);

// Number of elements of an array: the product of (u + 1) over its
// dimensions (1 with none).
int32_t ArrayElementCount(const RuntimeArray* a);

// Failure reports of the array routines (source "../Common/RuntimeArrayFoundation").
void ArrayReport(int32_t line, const char* condition);

// A routine as a table slot.
template <typename F>
ArraySlotRoutine AsSlot(F routine) {
  return reinterpret_cast<ArraySlotRoutine>(routine);
}

// Retain and Release through the array's own table; nothing when the
// table has no such slot.
inline void ArrayRetain(const RuntimeArray* a, void* element) {
  if (ArraySlotRoutine f = a->descriptor->slot[kArraySlotRetain]) ((void (*)(void*))f)(element);
}
inline void ArrayRelease(const RuntimeArray* a, void* element) {
  if (ArraySlotRoutine f = a->descriptor->slot[kArraySlotRelease]) ((void (*)(void*))f)(element);
}
inline bool ArrayHasRelease(const RuntimeArray* a) {
  return a->descriptor->slot[kArraySlotRelease] != nullptr;
}

// The next value of the registered random source (ArrayRandomSource.h).
double ArrayRandom();

// The order of string elements in Sort: that of the dialect's string
// comparison, which the built-in functions register with the text services.
// Until they do (in the application they always have; the object model's
// own tests run without them) ArrayStringCompare serves: the same record
// (nil included) is equal, nil sorts first, otherwise string::Compare.
typedef int32_t (*ArrayStringOrder)(stringStorage* a, stringStorage* b);
ArrayStringOrder ArrayStringSortOrder();
int32_t ArrayStringCompare(stringStorage* a, stringStorage* b);

// Slot 10 and slot 13 of every plain table.
extern "C" int32_t ArrayUBound(RuntimeArray* array, int32_t dimension);
extern "C" void ArrayDestroyElements(RuntimeArray* array);
