// Sizes and element buffers of arrays. Every size is computed in 64 bits:
// a product of upper bounds must never wrap into a small buffer that the
// element routines would then overrun.
#include <stdint.h>
#include <string.h>

#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "support/memory/Memory.h"

ArraySizeCheck ArrayByteLength(const int32_t* bounds, int32_t count, int32_t elementSize,
                               int32_t* length) {
  *length = 0;
  bool empty = false;
  for (int32_t k = 0; k < count; ++k) {
    if (bounds[k] < -1) return kArrayBoundBelowMinusOne;
    if (bounds[k] == -1) empty = true;
  }
  if (empty || elementSize <= 0) return kArraySizeFits;
  // Each factor is at most 2^31 and the running product is kept at or
  // below 2^31 - 1, so no step can overflow 64 bits.
  uint64_t bytes = (uint64_t)elementSize;
  for (int32_t k = 0; k < count; ++k) {
    bytes *= (uint64_t)bounds[k] + 1;
    if (bytes > (uint64_t)INT32_MAX) return kArraySizeTooLarge;
  }
  *length = (int32_t)bytes;
  return kArraySizeFits;
}

void ArrayRaiseOutOfMemory() { RuntimeRaiseNewException(OutOfMemoryExceptionClassDefinition()); }

void ArrayRaiseSizeFailure(ArraySizeCheck check) {
  if (check == kArrayBoundBelowMinusOne)
    RuntimeRaiseOutOfBoundsException();
  else if (check == kArraySizeTooLarge)
    ArrayRaiseOutOfMemory();
}

void* ArrayAllocateBuffer(int32_t length) {
  if (length < 0) return nullptr;
  return OSalloc(length, kMemFullReturnNull);
}

void ArrayFreeBuffer(void* buffer) {
  if (buffer) OSfree(buffer);
}

int32_t ArrayElementCount(const RuntimeArray* a) {
  // The bounds of a live array always describe a buffer that fits in
  // 2^31 - 1 bytes, so the count fits in 32 bits.
  int64_t count = 1;
  for (int32_t k = 0; k < a->dimensions; ++k) {
    int32_t extent = a->ubound[k] + 1;
    if (extent <= 0) return 0;
    count *= extent;
    if (count > INT32_MAX) return INT32_MAX;
  }
  return (int32_t)count;
}

void ArrayReport(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/RuntimeArrayFoundation",
                       line, condition, nullptr);
}
