#include "support/containers/DynamicArray.h"

#include <string.h>

#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "../Common/array";
enum {
  kElementAtLine = 70,
  kDoubleAtLine = 80,
  kSetElementAtLine = 90,
  kSetDoubleAtLine = 99,
  kInsertAtLine = 125,
  kInsertDoubleAtLine = 151,
  kRemoveAtLine = 175,
  kSwapRangesLine = 200,
  kSetCountLine = 210,
};
enum { kFirstGrowStep = 16, kLargestGrowStep = 4096 };

void Report(int32_t line, const char* condition = "0") {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, condition, nullptr);
}

char* Slot(const DynamicArray* a, int32_t i) { return *a->data + i * a->elementSize; }

// True when i names an element and the array holds elements of that size
// (a 32-bit access to an array of doubles, or the reverse, would read or
// write the wrong bytes).
bool Accessible(const DynamicArray* a, int32_t i, int32_t size, int32_t line) {
  if (i < 0 || i >= a->count || a->elementSize != size) {
    Report(line);
    return false;
  }
  return true;
}

// Whether n elements fit in a handle, whose size is a signed 32-bit count
// of bytes.
bool FitsInHandle(const DynamicArray* a, int64_t n) {
  return n >= 0 && n * a->elementSize <= INT32_MAX;
}

// Makes room for one more element; false when the handle could not grow.
bool MakeRoom(DynamicArray* a) {
  if (a->count < a->capacity) return true;
  // A size beyond 32 bits would wrap to a small handle that the elements
  // then overrun: it is memory that cannot be had.
  if (!FitsInHandle(a, (int64_t)a->capacity + a->growStep)) return false;
  int32_t capacity = a->capacity + a->growStep;
  int32_t bytes = capacity * a->elementSize;
  if (!a->data) {
    a->data = QN::NewHandle(bytes);
    if (!a->data) return false;
  } else {
    QN::SetHandleSize(a->data, bytes);
    if (QN::GetHandleSize(a->data) != bytes) return false;
  }
  a->capacity = capacity;
  a->growStep = a->growStep * 2 > kLargestGrowStep ? kLargestGrowStep : a->growStep * 2;
  return true;
}

int32_t Insert(DynamicArray* a, int32_t i, const void* value, int32_t size, int32_t line) {
  if (i < 0 || i > a->count || a->elementSize != size) {
    Report(line);
    return a->count;
  }
  if (!MakeRoom(a)) return a->count;
  memmove(Slot(a, i + 1), Slot(a, i), (size_t)(a->count - i) * size);
  memcpy(Slot(a, i), value, (size_t)size);
  return ++a->count;
}

// Reverses the order of the elements first .. last - 1.
void Reverse(DynamicArray* a, int32_t first, int32_t last) {
  char tmp[8];
  int32_t size = a->elementSize;
  for (--last; first < last; ++first, --last) {
    memcpy(tmp, Slot(a, first), (size_t)size);
    memcpy(Slot(a, first), Slot(a, last), (size_t)size);
    memcpy(Slot(a, last), tmp, (size_t)size);
  }
}

}  // namespace

void DynamicArrayInit(DynamicArray* a) {
  a->data = nullptr;
  a->count = 0;
  a->capacity = 0;
  a->elementSize = 4;
  a->growStep = kFirstGrowStep;
}

void DynamicArrayUseDoubles(DynamicArray* a) { a->elementSize = 8; }

void DynamicArrayDispose(DynamicArray* a) {
  if (a->data) QN::DisposeHandle(a->data);
  a->data = nullptr;
  a->count = a->capacity = 0;
}

int32_t DynamicArrayCount(const DynamicArray* a) { return a->count; }

void DynamicArraySetCount(DynamicArray* a, int32_t n) {
  if (n < 0) {
    Report(kSetCountLine, "n >= 0");
    return;
  }
  if (!FitsInHandle(a, n)) return;  // no handle that large: unchanged
  int32_t bytes = n * a->elementSize;
  if (!a->data) {
    if (n == 0) return;
    a->data = QN::NewHandle(bytes);
    if (!a->data) return;
  } else {
    QN::SetHandleSize(a->data, bytes);
    if (QN::GetHandleSize(a->data) != bytes) return;  // memory short: unchanged
  }
  if (n > a->count) memset(Slot(a, a->count), 0, (size_t)(n - a->count) * a->elementSize);
  a->count = a->capacity = n;
}

int32_t DynamicArrayElementAt(const DynamicArray* a, int32_t i) {
  int32_t v = 0;
  if (Accessible(a, i, 4, kElementAtLine)) memcpy(&v, Slot(a, i), 4);
  return v;
}

double DynamicArrayDoubleAt(const DynamicArray* a, int32_t i) {
  double v = 0.0;
  if (Accessible(a, i, 8, kDoubleAtLine)) memcpy(&v, Slot(a, i), 8);
  return v;
}

void DynamicArraySetElementAt(DynamicArray* a, int32_t i, int32_t value) {
  if (Accessible(a, i, 4, kSetElementAtLine)) memcpy(Slot(a, i), &value, 4);
}

void DynamicArraySetDoubleAt(DynamicArray* a, int32_t i, double value) {
  if (Accessible(a, i, 8, kSetDoubleAtLine)) memcpy(Slot(a, i), &value, 8);
}

int32_t DynamicArrayInsertAt(DynamicArray* a, int32_t i, int32_t value) {
  return Insert(a, i, &value, 4, kInsertAtLine);
}

int32_t DynamicArrayInsertDoubleAt(DynamicArray* a, int32_t i, double value) {
  return Insert(a, i, &value, 8, kInsertDoubleAtLine);
}

int32_t DynamicArrayAppend(DynamicArray* a, int32_t value) {
  return DynamicArrayInsertAt(a, a->count, value);
}

int32_t DynamicArrayAppendDouble(DynamicArray* a, double value) {
  return DynamicArrayInsertDoubleAt(a, a->count, value);
}

void DynamicArrayRemoveAt(DynamicArray* a, int32_t i) {
  if (i < 0 || i >= a->count) {
    Report(kRemoveAtLine, "not (idx < 0 || idx >= lCount)");
    return;
  }
  --a->count;
  memmove(Slot(a, i), Slot(a, i + 1), (size_t)(a->count - i) * a->elementSize);
  // The handle is not shrunk; the next growth starts small again.
  a->growStep = kFirstGrowStep;
}

void DynamicArraySwapRanges(DynamicArray* a, int32_t start1, int32_t length1, int32_t start2,
                            int32_t length2) {
  if (start1 > start2) {
    int32_t s = start1, l = length1;
    start1 = start2, length1 = length2;
    start2 = s, length2 = l;
  }
  if (start1 < 0 || length1 < 0 || length2 < 0 || start1 + length1 > start2 ||
      start2 + length2 > a->count) {
    Report(kSwapRangesLine, "ranges inside the array and apart");
    return;
  }
  // [R1 M R2] reversed as a whole is [R2' M' R1']; reversing each part
  // again gives [R2 M R1] with M in its old order.
  int32_t end = start2 + length2;
  Reverse(a, start1, end);
  Reverse(a, start1, start1 + length2);
  Reverse(a, start1 + length2, end - length1);
  Reverse(a, end - length1, end);
}
