// MemoryBlock's concatenation, comparison and sub-blocks.
#include <string.h>

#include "builtins/data/MemoryBlock.h"

namespace {

// Nil and a block without memory count as empty, which lets the add operator take either.
int32_t SizeOf(const MemoryBlockObject* b) { return b && b->data ? b->size : 0; }

// Compared rather than subtracted, so the result cannot overflow.
int32_t CompareSizes(int32_t a, int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// A new owned block of length bytes at start of the source (both already
// inside it); null when memory runs out.
RuntimeObject* CopyOut(const MemoryBlockObject* source, int64_t start, int64_t length) {
  MemoryBlockObject* b = NewOwnedMemoryBlock((int32_t)length);
  if (!b) return nullptr;
  memcpy(b->data, source->data + start, (size_t)length);
  // A sub-block keeps its source's byte order, so typed reads from it give the same numbers.
  b->littleEndian = source->littleEndian;
  return &b->header;
}

// MidB in 64 bits, so no start or length near the ends of the Integer range
// can wrap around.
RuntimeObject* Mid(RuntimeObject* self, int64_t start, int64_t length, int line) {
  MemoryBlockObject* b = MemoryBlockSelf(self, __FILE__, line);
  if (!b) return nullptr;
  // The part before the block is cut from the length: start -2 and length 5 become start 0 and
  // length 3.
  if (start < 0) {
    length += start;
    start = 0;
  }
  // A wrapped address has no known size and counts as empty, so the result is nil.
  int64_t size = b->owned ? b->size : 0;
  if (start >= size) return nullptr;
  if (length > size - start) length = size - start;
  if (length <= 0) return nullptr;
  return CopyOut(b, start, length);
}

// Nil gets size 0 here and is left for MemoryBlockSelf in Mid to deal with.
int64_t SizeProperty(RuntimeObject* self) { return self ? memoryBlockGetSize(self, 0) : 0; }

}  // namespace

extern "C" RuntimeObject* MemoryBlockAddOperator(RuntimeObject* a, RuntimeObject* b) {
  const MemoryBlockObject* left = reinterpret_cast<const MemoryBlockObject*>(a);
  const MemoryBlockObject* right = reinterpret_cast<const MemoryBlockObject*>(b);
  // Added in 64 bits, so two large sizes cannot wrap past the limit test. The sum takes its byte
  // order from neither operand.
  int64_t total = (int64_t)SizeOf(left) + SizeOf(right);
  if (total > INT32_MAX) return nullptr;
  MemoryBlockObject* sum = NewOwnedMemoryBlock((int32_t)total);
  if (!sum) return nullptr;
  if (SizeOf(left) > 0) memcpy(sum->data, left->data, (size_t)left->size);
  if (SizeOf(right) > 0) memcpy(sum->data + SizeOf(left), right->data, (size_t)right->size);
  return &sum->header;
}

extern "C" int32_t MemoryBlockCompareOperator(RuntimeObject* a, RuntimeObject* b) {
  if (a == b) return 0;
  if (!a) return -1;
  if (!b) return 1;
  const MemoryBlockObject* left = reinterpret_cast<const MemoryBlockObject*>(a);
  const MemoryBlockObject* right = reinterpret_cast<const MemoryBlockObject*>(b);
  // Two blocks over the same memory are equal without a look at the bytes or sizes.
  if (left->data == right->data) return 0;
  // With no bytes to compare on one side, the sizes alone decide.
  if (left->size <= 0 || right->size <= 0 || !left->data || !right->data)
    return CompareSizes(left->size, right->size);
  int32_t common = left->size < right->size ? left->size : right->size;
  // The first differing byte decides, as an unsigned value, and the answer is the difference, not
  // just -1 or 1. If one block begins with the other, the shorter sorts first.
  for (int32_t i = 0; i < common; i++)
    if (left->data[i] != right->data[i]) return (int32_t)left->data[i] - (int32_t)right->data[i];
  return CompareSizes(left->size, right->size);
}

extern "C" RuntimeObject* MemoryBlockMidB3(RuntimeObject* self, int32_t start, int32_t length) {
  return Mid(self, start, length, __LINE__);
}

extern "C" RuntimeObject* MemoryBlockLeftB(RuntimeObject* self, int32_t length) {
  return Mid(self, 0, length, __LINE__);
}

extern "C" RuntimeObject* MemoryBlockMidB2(RuntimeObject* self, int32_t start) {
  // With size 10, start 3 asks for 7 bytes; start -2 asks for 12, which Mid cuts back to the whole
  // 10.
  return Mid(self, start, SizeProperty(self) - start, __LINE__);
}

extern "C" RuntimeObject* MemoryBlockRightB(RuntimeObject* self, int32_t length) {
  // With size 10, length 4 starts at 6. Length 15 starts at -5, which Mid turns into the whole
  // block; length -3 starts at 13, past the end, and gives nil.
  return Mid(self, SizeProperty(self) - length, length, __LINE__);
}
