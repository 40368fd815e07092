/*
 * Exercises a growable array that holds 32-bit values or, once switched, doubles: its growth,
 * order, index checks and range swaps. The Array helper fills itself with 0 to n-1, so in an
 * expected list each of those numbers tells where the element first stood. Calls with bad indexes
 * are made while a FailureCapture is alive, and the tests then count or search its reports.
 */
#include "support/containers/DynamicArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureCapture.h"

namespace {

// Pairs the init and dispose calls, so the array is released even when an ASSERT leaves the test
// early.
struct Array {
  DynamicArray a;
  explicit Array(int32_t n = 0) {
    DynamicArrayInit(&a);
    for (int32_t i = 0; i < n; ++i) DynamicArrayAppend(&a, i);
  }
  ~Array() { DynamicArrayDispose(&a); }
  std::vector<int32_t> Elements() const {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < DynamicArrayCount(&a); ++i) v.push_back(DynamicArrayElementAt(&a, i));
    return v;
  }
};

// The step starts at 16 and doubles with each growth: 16, then +32 is 48, +64 is 112, and so on up
// to +4096, which gives 8176. From there the step stays: 12272, 16368. It takes 13000 elements to
// see it repeat.
TEST(DynamicArray, InsertGrowsByADoublingStepUpTo4096) {
  Array arr;
  std::vector<int32_t> capacities;
  for (int32_t i = 0; i < 13000; ++i) {
    DynamicArrayAppend(&arr.a, i);
    if (capacities.empty() || capacities.back() != arr.a.capacity)
      capacities.push_back(arr.a.capacity);
  }
  EXPECT_EQ((std::vector<int32_t>{16, 48, 112, 240, 496, 1008, 2032, 4080, 8176, 12272, 16368}),
            capacities);
  // Four bytes for each element of the capacity, not of the count.
  EXPECT_EQ(16368 * 4, QN::GetHandleSize(arr.a.data));
  EXPECT_EQ(12999, DynamicArrayElementAt(&arr.a, 12999));
  DynamicArrayRemoveAt(&arr.a, 0);
  EXPECT_EQ(16, arr.a.growStep) << "a removal starts the growth small again";
  EXPECT_EQ(16368, arr.a.capacity) << "the handle is not shrunk";
}

TEST(DynamicArray, InsertAndRemoveKeepOrder) {
  Array arr(3);
  // An insertion answers the new count.
  EXPECT_EQ(4, DynamicArrayInsertAt(&arr.a, 0, 100));
  EXPECT_EQ(5, DynamicArrayInsertAt(&arr.a, 2, 200));
  EXPECT_EQ(6, DynamicArrayInsertAt(&arr.a, 5, 300)) << "inserting at count appends";
  EXPECT_EQ((std::vector<int32_t>{100, 0, 200, 1, 2, 300}), arr.Elements());
  DynamicArrayRemoveAt(&arr.a, 2);
  // Index 4 refers to the list after the first removal, {100, 0, 1, 2, 300}, so 300 goes.
  DynamicArrayRemoveAt(&arr.a, 4);
  EXPECT_EQ((std::vector<int32_t>{100, 0, 1, 2}), arr.Elements());
}

TEST(DynamicArray, IndexesOutsideTheArrayAreReportedAndChangeNothing) {
  FailureCapture capture;
  Array arr(3);
  // Index 3 would still append; 4 is the first one refused, and the answer is the unchanged count.
  EXPECT_EQ(3, DynamicArrayInsertAt(&arr.a, 4, 9));
  EXPECT_EQ(3, DynamicArrayInsertAt(&arr.a, -1, 9));
  EXPECT_EQ(0, DynamicArrayElementAt(&arr.a, 3));
  EXPECT_EQ(0, DynamicArrayElementAt(&arr.a, -1));
  DynamicArraySetElementAt(&arr.a, 3, 9);
  DynamicArrayRemoveAt(&arr.a, 3);
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2}), arr.Elements());
  // Two insertions, two reads, one write and one removal, in call order; the reports 0, 2, 4 and 5
  // take one of each kind.
  ASSERT_EQ(6u, FailureCapture::Reports().size());
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[0].find("../Common/array: 125"));
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[2].find("../Common/array: 70"));
  EXPECT_NE(std::string::npos, FailureCapture::Reports()[4].find("../Common/array: 90"));
  EXPECT_NE(
      std::string::npos,
      FailureCapture::Reports()[5].find("../Common/array: 175\nFailure Condition: not (idx < 0 || idx >= lCount)"));
}

TEST(DynamicArray, SetCountZeroesNewElements) {
  Array arr(2);
  DynamicArraySetElementAt(&arr.a, 1, 42);
  DynamicArraySetCount(&arr.a, 5);
  EXPECT_EQ((std::vector<int32_t>{0, 42, 0, 0, 0}), arr.Elements());
  // Setting a count allocates exactly that many, without the growth step.
  EXPECT_EQ(5, arr.a.capacity);
  DynamicArraySetCount(&arr.a, 1);
  EXPECT_EQ((std::vector<int32_t>{0}), arr.Elements());
  // The new element takes index 1, where 42 stood before the count was cut.
  DynamicArrayAppend(&arr.a, 7);
  EXPECT_EQ((std::vector<int32_t>{0, 7}), arr.Elements());

  Array fresh;
  DynamicArraySetCount(&fresh.a, 0);
  EXPECT_EQ(nullptr, fresh.a.data) << "nothing is allocated for no elements";
}

TEST(DynamicArray, ACountWhoseBytesExceed32BitsLeavesTheArrayAsItWas) {
  // 2^29 doubles are 2^32 bytes: the size would wrap to 0, and the count
  // would then promise elements that the handle does not hold.
  Array doubles;
  DynamicArrayUseDoubles(&doubles.a);
  DynamicArraySetCount(&doubles.a, 3);
  DynamicArraySetCount(&doubles.a, 0x20000000);
  EXPECT_EQ(3, DynamicArrayCount(&doubles.a));
  EXPECT_EQ(3, doubles.a.capacity);
  // Still three elements of eight bytes.
  EXPECT_EQ(24, QN::GetHandleSize(doubles.a.data));
  DynamicArraySetCount(&doubles.a, INT32_MAX);
  EXPECT_EQ(3, DynamicArrayCount(&doubles.a));
}

TEST(DynamicArray, DoublesAreEightBytesAndNotMixedWithValues) {
  FailureCapture capture;
  DynamicArray a;
  DynamicArrayInit(&a);
  DynamicArrayUseDoubles(&a);
  for (int i = 0; i < 20; ++i) DynamicArrayAppendDouble(&a, i + 0.5);
  EXPECT_EQ(21, DynamicArrayInsertDoubleAt(&a, 1, -1.25));
  EXPECT_EQ(-1.25, DynamicArrayDoubleAt(&a, 1));
  // The insertion at 1 moved 19.5 from index 19 to 20.
  EXPECT_EQ(19.5, DynamicArrayDoubleAt(&a, 20));
  DynamicArraySetDoubleAt(&a, 20, 3.0);
  EXPECT_EQ(3.0, DynamicArrayDoubleAt(&a, 20));
  EXPECT_EQ(0.0, DynamicArrayDoubleAt(&a, 21));
  // Index 21 equals the count and gives the first report; the two 32-bit calls below add one each.
  EXPECT_EQ(1u, FailureCapture::Reports().size());
  // A 32-bit access to an array of doubles would read half an element.
  EXPECT_EQ(0, DynamicArrayElementAt(&a, 0));
  EXPECT_EQ(21, DynamicArrayAppend(&a, 1));
  EXPECT_EQ(3u, FailureCapture::Reports().size());
  DynamicArraySwapRanges(&a, 0, 1, 20, 1);
  EXPECT_EQ(3.0, DynamicArrayDoubleAt(&a, 0));
  EXPECT_EQ(0.5, DynamicArrayDoubleAt(&a, 20));
  DynamicArrayDispose(&a);

  Array values(1);
  EXPECT_EQ(0.0, DynamicArrayDoubleAt(&values.a, 0)) << "would read past the last element";
}

// In the first case 0 1 | 2 3 4 | 5 6 7 | 8 becomes 5 6 7 | 2 3 4 | 0 1 | 8: with unequal lengths
// the middle shifts as well. The ranges may be given in either order, and an empty one merely
// moves the other to its place.
TEST(DynamicArray, SwapRangesExchangesTwoRangesAndKeepsTheMiddle) {
  struct Case {
    int32_t start1, length1, start2, length2;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {0, 2, 5, 3, {5, 6, 7, 2, 3, 4, 0, 1, 8}}, {5, 3, 0, 2, {5, 6, 7, 2, 3, 4, 0, 1, 8}},
      {1, 2, 6, 2, {0, 6, 7, 3, 4, 5, 1, 2, 8}}, {0, 3, 3, 1, {3, 0, 1, 2, 4, 5, 6, 7, 8}},
      {2, 0, 7, 2, {0, 1, 7, 8, 2, 3, 4, 5, 6}}, {0, 4, 4, 5, {4, 5, 6, 7, 8, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Array arr(9);
    DynamicArraySwapRanges(&arr.a, c.start1, c.length1, c.start2, c.length2);
    EXPECT_EQ(c.expected, arr.Elements())
        << c.start1 << "," << c.length1 << " with " << c.start2 << "," << c.length2;
  }
}

TEST(DynamicArray, SwapRangesRefusesOverlappingOrOutsideRanges) {
  FailureCapture capture;
  // In turn: both ranges hold index 2, the second runs to 10 in an array of 9, a start is
  // negative, a length is negative.
  const int32_t bad[][4] = {{0, 3, 2, 2}, {6, 2, 8, 2}, {-1, 1, 3, 1}, {0, 1, 3, -1}};
  for (const auto& b : bad) {
    Array arr(9);
    DynamicArraySwapRanges(&arr.a, b[0], b[1], b[2], b[3]);
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}), arr.Elements());
  }
  EXPECT_EQ(4u, FailureCapture::Reports().size());
}

}  // namespace
