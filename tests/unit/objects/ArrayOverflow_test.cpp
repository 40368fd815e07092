#include <gtest/gtest.h>

#include "ArrayTestSupport.h"

namespace {

// Sizes whose products of bounds do not fit 2^31 - 1 bytes, including
// products that a 32-bit computation would wrap into a small number.
struct OverflowCase {
  const char* what;
  int32_t kind;
  std::vector<int32_t> bounds;
  const char* raised;
};

const OverflowCase kCases[] = {
    {"100000 x 100000 Int32", kArrayKindInt32, {99999, 99999}, "OutOfMemoryException\n"},
    {"2^32 bytes wrap to 0", kArrayKindUInt8, {65535, 65535}, "OutOfMemoryException\n"},
    {"2^32 + 4 wraps to 4", kArrayKindInt32, {1, 0x1FFFFFFF, 0}, "OutOfMemoryException\n"},
    {"2^31 bytes", kArrayKindUInt16, {0x3FFFFFFF}, "OutOfMemoryException\n"},
    {"largest bound of doubles", kArrayKindDouble, {INT32_MAX - 1}, "OutOfMemoryException\n"},
    {"bound below -1", kArrayKindInt32, {-2}, "OutOfBoundsException\n"},
    {"two negative bounds", kArrayKindInt32, {-3, -3}, "OutOfBoundsException\n"},
    {"negative and huge", kArrayKindInt32, {-5, INT32_MAX - 1}, "OutOfBoundsException\n"},
};

RuntimeArray* Create(int32_t kind, const std::vector<int32_t>& b) {
  switch (b.size()) {
    case 1: return CreateArray(1, kind, b[0]);
    case 2: return CreateArray(2, kind, b[0], b[1]);
    default: return CreateArray(3, kind, b[0], b[1], b[2]);
  }
}

void Redim(RuntimeArray* a, const std::vector<int32_t>& b) {
  switch (b.size()) {
    case 1: return CallSlot<void>(a, kArraySlotRedim, b[0]);
    case 2: return CallSlot<void>(a, kArraySlotRedim, b[0], b[1]);
    default: return CallSlot<void>(a, kArraySlotRedim, b[0], b[1], b[2]);
  }
}

TEST(ArrayOverflow, CreateRaisesAndMakesNothing) {
  for (const OverflowCase& c : kCases) {
    RuntimeArray* a = reinterpret_cast<RuntimeArray*>(1);
    EXPECT_EQ(RaisedBy([&] { a = Create(c.kind, c.bounds); }), c.raised) << c.what;
    EXPECT_EQ(a, nullptr) << c.what;
  }
}

TEST(ArrayOverflow, RedimRaisesAndKeepsTheArray) {
  for (const OverflowCase& c : kCases) {
    std::vector<int32_t> small(c.bounds.size(), 1);
    ArrayRef a(Create(c.kind, small));
    int32_t elements = ArrayElementCount(a.get());
    int32_t length = a->bufferLength;
    for (int32_t i = 0; i < length; ++i) ((uint8_t*)a->data)[i] = (uint8_t)(i + 1);
    void* data = a->data;
    EXPECT_EQ(RaisedBy([&] { Redim(a.get(), c.bounds); }), c.raised) << c.what;
    EXPECT_EQ(a->data, data);
    EXPECT_EQ(a->bufferLength, length);
    EXPECT_EQ(ArrayElementCount(a.get()), elements);
    for (size_t k = 0; k < small.size(); ++k) EXPECT_EQ(a->ubound[k], 1);
    for (int32_t i = 0; i < length; ++i) ASSERT_EQ(((uint8_t*)a->data)[i], (uint8_t)(i + 1));
  }
}

TEST(ArrayOverflow, InsertNearTheLimitStaysWithinThirtyTwoBits) {
  // An array whose growth would pass 2^31 - 1 bytes: the growth takes what
  // fits a 32-bit length, or raises when the new element does not fit.
  ArrayRef a(CreateArray(1, kArrayKindDouble, 0));
  a->growthStep = INT32_MAX / 4;  // a step no real sequence of appends reaches
  std::string raised = RaisedBy([&] { CallSlot<void>(a.get(), kArraySlotInsert, 1, 2.0); });
  // Either the allocator served the capped length, or memory ran out: in
  // both cases the length never wrapped.
  if (raised.empty()) {
    EXPECT_EQ(a->ubound[0], 1);
    EXPECT_GT(a->bufferLength, 16);
    EXPECT_EQ(a->bufferLength % 8, 0);
  } else {
    EXPECT_EQ(raised, "OutOfMemoryException\n");
    EXPECT_EQ(a->ubound[0], 0);
    EXPECT_EQ(a->bufferLength, 8);
  }
}

}  // namespace
