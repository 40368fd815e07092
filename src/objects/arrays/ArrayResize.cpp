// Redim, Insert and Remove. Every new size is checked before anything
// changes: a size that cannot be held raises OutOfMemoryException and the
// array keeps its bounds and elements. Elements that an operation drops are
// released only once the array is whole again, so a destructor that runs
// during the release never sees a half-changed array.
#include <stdarg.h>
#include <string.h>

#include "objects/arrays/ArrayInternal.h"
#include "objects/arrays/ArrayResize.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/containers/SimpleVector.h"

namespace {

bool GuardOneDimension(RuntimeArray* a, int32_t line) {
  if (a->dimensions == 1) return true;
  ArrayReport(line, "1 == array->dimensions");
  return false;
}

// Releases the non-nil pointers of a buffer of count elements.
void ReleaseLeftovers(const RuntimeArray* a, void** elements, int32_t first, int32_t last) {
  for (int32_t i = first; i <= last; ++i)
    if (elements[i]) ArrayRelease(a, elements[i]);
}

// Whether every position of index lies within bounds (n positions).
bool ArrayIndexInside(const int32_t* index, const int32_t* bounds, int32_t n) {
  for (int32_t k = 0; k < n; ++k)
    if (index[k] > bounds[k]) return false;
  return true;
}

// The flat index of index in an array with these upper bounds.
uint32_t ArrayFlatIndex(const int32_t* index, const int32_t* bounds, int32_t n) {
  uint32_t flat = 0, stride = 1;
  for (int32_t k = 0; k < n; ++k) {
    flat += (uint32_t)index[k] * stride;
    stride *= (uint32_t)bounds[k] + 1;
  }
  return flat;
}

}  // namespace

void ArrayRedimOne(RuntimeArray* a, int32_t newUBound, int32_t size) {
  if (!a) {
    ArrayReport(__LINE__, "array");
    return;
  }
  if (!GuardOneDimension(a, __LINE__)) return;
  int32_t oldUBound = a->ubound[0];
  if (newUBound == oldUBound) return;
  int32_t length = 0;
  ArraySizeCheck check = ArrayByteLength(&newUBound, 1, size, &length);
  void* buffer = check == kArraySizeFits ? ArrayAllocateBuffer(length) : nullptr;
  if (!buffer) {
    ArrayRaiseSizeFailure(check == kArraySizeFits ? kArraySizeTooLarge : check);
    return;
  }
  uint8_t* old = (uint8_t*)a->data;
  int32_t inUse = (oldUBound + 1) * size;
  int32_t kept = inUse < length ? inUse : length;
  if (old && kept > 0) memcpy(buffer, old, (size_t)kept);
  if (length > kept) memset((uint8_t*)buffer + kept, 0, (size_t)(length - kept));
  a->data = buffer;
  a->bufferLength = length;
  a->growthStep = kArrayInitialGrowthStep;
  a->ubound[0] = newUBound;
  if (old && newUBound < oldUBound && ArrayHasRelease(a))
    ReleaseLeftovers(a, (void**)old, newUBound + 1, oldUBound);
  ArrayFreeBuffer(old);
}

void ArrayRedimMulti(RuntimeArray* a, const int32_t* newBounds, int32_t size) {
  if (!a) {
    ArrayReport(__LINE__, "array");
    return;
  }
  int32_t n = a->dimensions;
  int32_t length = 0;
  ArraySizeCheck check = ArrayByteLength(newBounds, n, size, &length);
  if (check != kArraySizeFits) {
    ArrayRaiseSizeFailure(check);
    return;
  }
  uint8_t* buffer = nullptr;
  if (length > 0) {
    buffer = (uint8_t*)ArrayAllocateBuffer(length);
    if (!buffer) {
      ArrayRaiseOutOfMemory();
      return;
    }
    memset(buffer, 0, (size_t)length);
  }
  uint8_t* old = (uint8_t*)a->data;
  int32_t oldCount = ArrayElementCount(a);
  bool counted = ArrayHasRelease(a);
  if (old && oldCount > 0) {
    // An odometer over the old shape in buffer order, dimension 1 the
    // fastest digit. Kept elements move (no Retain, no Release); a moved
    // pointer is cleared in the old buffer so only the dropped ones remain
    // there to be released.
    SimpleVector<int32_t> index(16);
    for (int32_t k = 0; k < n; ++k) index.Append(0);
    int32_t* digits = n ? &index[0] : nullptr;
    for (int32_t flat = 0; flat < oldCount; ++flat) {
      if (length > 0 && ArrayIndexInside(digits, newBounds, n)) {
        uint32_t target = ArrayFlatIndex(digits, newBounds, n);
        memcpy(buffer + target * (uint32_t)size, old + (uint32_t)flat * size, (size_t)size);
        if (counted) ((void**)old)[flat] = nullptr;
      }
      for (int32_t k = 0; k < n && ++digits[k] > a->ubound[k]; ++k) digits[k] = 0;
    }
  }
  a->data = buffer;
  a->bufferLength = length;
  a->growthStep = kArrayInitialGrowthStep;
  for (int32_t k = 0; k < n; ++k) a->ubound[k] = newBounds[k];
  if (old && counted) ReleaseLeftovers(a, (void**)old, 0, oldCount - 1);
  ArrayFreeBuffer(old);
}

void ArrayRedimFromArguments(RuntimeArray* a, va_list& ap, int32_t size) {
  if (!a) {
    ArrayReport(__LINE__, "array");
    return;
  }
  SimpleVector<int32_t> bounds(16);
  for (int32_t k = 0; k < a->dimensions; ++k) bounds.Append(va_arg(ap, int32_t));
  ArrayRedimMulti(a, a->dimensions ? &bounds[0] : nullptr, size);
}

void* ArrayMakeRoom(RuntimeArray* a, int32_t index, int32_t size) {
  if (!a) {
    RuntimeRaiseNilObjectException();
    return nullptr;
  }
  if (!GuardOneDimension(a, __LINE__)) return nullptr;
  int32_t u = a->ubound[0];
  if (index < 0 || index > u + 1) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  int64_t needed = ((int64_t)u + 2) * size;
  uint8_t* elements = (uint8_t*)a->data;
  size_t tail = (size_t)(u + 1 - index) * (size_t)size;
  if (needed > a->bufferLength) {
    int64_t grown = (int64_t)a->bufferLength + (int64_t)a->growthStep * size;
    if (grown < needed) {
      ArrayReport(__LINE__, "array->bufferLength >= minimumBufferSize");
      grown = needed;
    }
    // The last step may not fit a 32-bit length: take what fits, as long
    // as the new element does.
    int64_t largest = (int64_t)(INT32_MAX / size) * size;
    if (grown > largest) grown = largest;
    uint8_t* buffer = needed <= grown ? (uint8_t*)ArrayAllocateBuffer((int32_t)grown) : nullptr;
    if (!buffer) {
      ArrayRaiseOutOfMemory();
      return nullptr;
    }
    if (elements) {
      memcpy(buffer, elements, (size_t)index * (size_t)size);
      memcpy(buffer + (index + 1) * size, elements + index * size, tail);
    }
    ArrayFreeBuffer(elements);
    a->data = elements = buffer;
    a->bufferLength = (int32_t)grown;
    if (a->growthStep < kArrayMaxGrowthStep) a->growthStep *= 2;
  } else if (tail > 0) {
    memmove(elements + (index + 1) * size, elements + index * size, tail);
  }
  a->ubound[0] = u + 1;
  return elements + index * size;
}

void ArrayRemoveAt(RuntimeArray* a, int32_t index, int32_t size) {
  if (!a) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  if (!GuardOneDimension(a, __LINE__)) return;
  int32_t u = a->ubound[0];
  if (index < 0 || index > u) {
    RuntimeRaiseOutOfBoundsException();
    return;
  }
  uint8_t* old = (uint8_t*)a->data;
  void* removed = nullptr;
  if (ArrayHasRelease(a)) removed = ((void**)old)[index];
  int32_t length = u * size;
  size_t tail = (size_t)(u - index) * (size_t)size;
  uint8_t* buffer = (uint8_t*)ArrayAllocateBuffer(length);
  if (buffer) {
    memcpy(buffer, old, (size_t)index * (size_t)size);
    memcpy(buffer + index * size, old + (index + 1) * size, tail);
    a->data = buffer;
    a->bufferLength = length;
  } else {
    // Shrinking needs no new memory: close the gap in place.
    memmove(old + index * size, old + (index + 1) * size, tail);
  }
  a->growthStep = kArrayInitialGrowthStep;
  a->ubound[0] = u - 1;
  if (removed) ArrayRelease(a, removed);
  if (buffer) ArrayFreeBuffer(old);
}
