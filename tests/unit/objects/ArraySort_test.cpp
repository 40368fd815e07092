/*
 * Sorts, searches and shuffles arrays of each element kind through the slot table in the array's
 * own descriptor, and runs ArrayQuickSort directly on plain vectors. Tests fill an array through
 * its set slot or by writing to its data, call one slot, then compare the contents, often with
 * what the standard library's sort gives. The string comparison and the random source are
 * process-wide settings, so a test that installs one clears it again with nullptr before it ends.
 */
#include <gtest/gtest.h>

#include <math.h>

#include <algorithm>
#include <random>

#include "ArrayTestSupport.h"
#include "objects/core/TextServices.h"
#include "objects/arrays/ArrayOrderOps.h"

namespace {

// Values go in as 32-bit integers and are read back widened by the array's kind, so the order
// follows the stored element. In an Int8 array 200 is kept as 200 - 256 = -56 and sorts before
// 100; in an Int16 array 40000 becomes 40000 - 65536 = -25536.
TEST(ArraySort, IntegerKindsInTheirOwnOrder) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> before, after;
  } cases[] = {
      {kArrayKindInt32, {3, 1, 2, 3, 1}, {1, 1, 2, 3, 3}},
      {kArrayKindInt32, {1, -1, 0}, {-1, 0, 1}},
      {kArrayKindUInt32, {1, -1, 0}, {0, 1, -1}},  // 0xFFFFFFFF after 1
      {kArrayKindUInt8, {200, 100}, {100, 200}},
      {kArrayKindInt8, {200, 100}, {-56, 100}},
      {kArrayKindUInt16, {40000, 5, 0}, {0, 5, 40000}},
      {kArrayKindInt16, {40000, 5, 0}, {-25536, 0, 5}},
      {kArrayKindInt32, {}, {}},
      {kArrayKindInt32, {7}, {7}},
  };
  for (const Case& c : cases) {
    ArrayRef a(IntArray(c.kind, c.before));
    CallSlot<void>(a.get(), kArraySlotSort);
    EXPECT_EQ(IntContents(a.get()), c.after) << "kind " << c.kind;
  }
}

TEST(ArraySort, Floats) {
  // CreateArray takes the last index of each dimension, not a count: 3 gives four elements.
  ArrayRef d(CreateArray(1, kArrayKindDouble, 3));
  double values[] = {2.5, -1e300, 0.0, -3.0};
  for (int32_t i = 0; i < 4; ++i) CallSlot<void>(d.get(), kArraySlotSet, values[i], i);
  CallSlot<void>(d.get(), kArraySlotSort);
  EXPECT_EQ(std::vector<double>((double*)d->data, (double*)d->data + 4),
            (std::vector<double>{-1e300, -3.0, 0.0, 2.5}));
  ArrayRef f(CreateArray(1, kArrayKindSingle, 2));
  // CallSlot builds the function's type from the arguments as passed, so the cast matters: without
  // float the slot would be called with a differently typed argument.
  for (int32_t i = 0; i < 3; ++i) CallSlot<void>(f.get(), kArraySlotSet, (float)(3 - i), i);
  CallSlot<void>(f.get(), kArraySlotSort);
  EXPECT_EQ(CallSlot<float>(f.get(), kArraySlotGet, 0), 1.0f);
  EXPECT_EQ(CallSlot<float>(f.get(), kArraySlotGet, 2), 3.0f);
}

TEST(ArraySort, NaNsOnlyMoveElements) {
  // The ordered comparison cannot place a NaN; the sort must still stay
  // inside the array and keep every element.
  std::mt19937 random(7);
  for (int round = 0; round < 50; ++round) {
    int32_t n = 1 + (int32_t)(random() % 40);
    ArrayRef a(CreateArray(1, kArrayKindDouble, n - 1));
    std::vector<double> values;
    for (int32_t i = 0; i < n; ++i) values.push_back(random() % 4 == 0 ? NAN : (double)(random() % 9));
    memcpy(a->data, values.data(), n * sizeof(double));
    CallSlot<void>(a.get(), kArraySlotSort);
    std::vector<double> after((double*)a->data, (double*)a->data + n);
    // A NaN is unordered with every number and unequal to itself, which would break both std::sort
    // and the vector comparison. It is mapped to 1e9, outside the real values 0 to 8, so equal
    // sorted keys prove that the same elements are present without claiming any order among them.
    auto key = [](double v) { return isnan(v) ? 1e9 : v; };
    std::vector<double> k1, k2;
    for (double v : values) k1.push_back(key(v));
    for (double v : after) k2.push_back(key(v));
    std::sort(k1.begin(), k1.end());
    std::sort(k2.begin(), k2.end());
    EXPECT_EQ(k1, k2);
  }
  // A NaN pivot puts the whole range in its equal zone: the elements are
  // only moved by the one partitioning step.
  ArrayRef a(CreateArray(1, kArrayKindDouble, 2));
  double v[] = {3, NAN, 1};
  memcpy(a->data, v, sizeof v);
  CallSlot<void>(a.get(), kArraySlotSort);
  // These three results pin down the exact moves of one partitioning step around index 1. A
  // different partition scheme could sort ordinary numbers correctly and still fail here.
  EXPECT_EQ(((double*)a->data)[0], 1.0);
  EXPECT_EQ(((double*)a->data)[1], 3.0);
  EXPECT_TRUE(isnan(((double*)a->data)[2]));
}

TEST(ArraySort, Strings) {
  RuntimeArray* a = StringArray({"pear", "", "Apple", "banana", "apple2", ""});
  // One non-nil empty text: it sorts after nil and before every other text.
  string empty("-");
  // A string made from an empty text would be stored as nil, so a one-character string is emptied
  // in place to keep its storage non-nil.
  empty.Storage()->mLength = 0;
  empty.Storage()->mBuffer[0] = empty.Storage()->mBuffer[1] = 0;
  CallSlot<void>(a, kArraySlotSet, empty.Storage(), 5);
  CallSlot<void>(a, kArraySlotSort);
  EXPECT_EQ(StringContents(a),
            (std::vector<std::string>{"<nil>", "", "Apple", "apple2", "banana", "pear"}));
  EXPECT_EQ(((stringStorage**)a->data)[1], empty.Storage());
  // One reference belongs to the local string and one to the array element, taken when it was set.
  EXPECT_EQ(empty.Storage()->mRefCount, 2);  // moved, not retained
  RuntimeUnlockArray(a);
}

TEST(ArraySort, StringsFollowTheRegisteredComparison) {
  // The built-in functions register the dialect's string comparison; Sort
  // takes its order from there (here one that reverses the texts' order).
  TextServices services = {};
  // The lambda captures nothing, so it can convert to a plain function pointer. Swapping the
  // arguments reverses the order.
  services.stringCompare = [](stringStorage* a, stringStorage* b) {
    return ArrayStringCompare(b, a);
  };
  SetTextServices(&services);
  RuntimeArray* a = StringArray({"b", "c", "a"});
  CallSlot<void>(a, kArraySlotSort);
  // The registered services live on this test's stack and must be unregistered before it returns.
  // With nullptr the next sort falls back to ascending order, which the second expectation checks.
  SetTextServices(nullptr);
  EXPECT_EQ(StringContents(a), (std::vector<std::string>{"c", "b", "a"}));
  CallSlot<void>(a, kArraySlotSort);
  EXPECT_EQ(StringContents(a), (std::vector<std::string>{"a", "b", "c"}));
  RuntimeUnlockArray(a);
}

TEST(ArraySort, QuickSortMatchesTheStandardSortOnAnyInput) {
  // Random, sorted, reversed, few values and input built against the middle
  // pivot: each must come out sorted (the deep cases through the fallback).
  std::mt19937 random(3);
  std::vector<std::vector<int32_t>> inputs;
  std::vector<int32_t> v(5000);
  for (int32_t& x : v) x = (int32_t)random();
  inputs.push_back(v);
  std::sort(v.begin(), v.end());
  inputs.push_back(v);
  std::reverse(v.begin(), v.end());
  inputs.push_back(v);
  for (int32_t& x : v) x = (int32_t)(random() % 3);
  inputs.push_back(v);
  // Every middle element is the largest of its range.
  std::vector<int32_t> killer(4000);
  std::vector<int32_t> slots(killer.size());
  for (size_t i = 0; i < slots.size(); ++i) slots[i] = (int32_t)i;
  // Replays a middle-pivot sort on positions instead of values. The position in the middle of the
  // range gets the largest value left, then moves to the end and the range shrinks by one. With
  // 4000 elements, mid is 1999 and gets 4000; position 3999 is swapped in there and gets 3999
  // next; then mid is 1998 and gets 3998. Each partition thus removes very little, which drives
  // the recursion deep.
  for (int32_t value = (int32_t)killer.size(), low = 0, high = value - 1; low <= high; --value) {
    int32_t mid = low + (high - low) / 2;
    killer[slots[mid]] = value;
    std::swap(slots[mid], slots[high]);
    --high;
  }
  inputs.push_back(killer);
  for (std::vector<int32_t> input : inputs) {
    std::vector<int32_t> expected = input;
    std::sort(expected.begin(), expected.end());
    // The upper bound is inclusive, hence size - 1. The comparison avoids x - p, which could
    // overflow for random values across the whole int32_t range.
    ArrayQuickSort(input.data(), 0, (int32_t)input.size() - 1,
                   [](int32_t x, int32_t p) { return (x > p) - (x < p); });
    EXPECT_EQ(input, expected);
  }
}

// The wanted value is narrowed to the element's width before it is compared: 300 in a UInt8 array
// looks for 300 - 256 = 44, and 255 in an Int8 array looks for -1. A start of -1 searches from the
// beginning, while -2 or a start past the last index raises. An empty array gives -1 without
// raising, even from start 4.
TEST(ArrayIndexOf, ByKind) {
  struct Case {
    int32_t kind;
    std::vector<int32_t> values;
    int32_t wanted, start, found;
    const char* raised;
  } cases[] = {
      {kArrayKindInt32, {1, 5, 5}, 5, 0, 1, ""},
      {kArrayKindInt32, {1, 5, 5}, 5, 2, 2, ""},
      {kArrayKindInt32, {1, 5, 5}, 5, 3, -1, "OutOfBoundsException\n"},
      {kArrayKindInt32, {1, 5, 5}, 5, -2, -1, "OutOfBoundsException\n"},
      {kArrayKindInt32, {5, 1}, 5, -1, 0, ""},
      {kArrayKindInt32, {1, 2}, 9, 0, -1, ""},
      {kArrayKindInt32, {}, 9, 4, -1, ""},
      {kArrayKindUInt8, {1, 44}, 300, 0, 1, ""},
      {kArrayKindInt8, {1, -1}, 255, 0, 1, ""},
      {kArrayKindInt16, {7, -2, 12345}, 12345, 0, 2, ""},
      {kArrayKindUInt16, {7, 65535}, -1, 0, 1, ""},
      {kArrayKindUInt32, {7, -1}, -1, 0, 1, ""},
  };
  for (const Case& c : cases) {
    ArrayRef a(IntArray(c.kind, c.values));
    // 99 is no expected result, so it would show that the slot never returned. The raising cases
    // expect -1, meaning that the call still returns normally after raising.
    int32_t got = 99;
    EXPECT_EQ(RaisedBy([&] { got = CallSlot<int32_t>(a.get(), kArraySlotIndexOf, c.wanted, c.start); }),
              c.raised);
    EXPECT_EQ(got, c.found) << "kind " << c.kind << " value " << c.wanted << " from " << c.start;
  }
  ArrayRef d(CreateArray(1, kArrayKindDouble, 2));
  // NAN is a float constant; the cast makes CallSlot pass the double this slot takes. The search
  // for 0.0 must pass over the NaN and match -0.0, which compares equal to it, while a search for
  // NaN finds nothing.
  CallSlot<void>(d.get(), kArraySlotSet, (double)NAN, 0);
  CallSlot<void>(d.get(), kArraySlotSet, -0.0, 1);
  EXPECT_EQ(CallSlot<int32_t>(d.get(), kArraySlotIndexOf, 0.0, 0), 1);
  EXPECT_EQ(CallSlot<int32_t>(d.get(), kArraySlotIndexOf, (double)NAN, 0), -1);
}

TEST(ArrayIndexOf, StringsWithoutCase) {
  RuntimeArray* a = StringArray({"x", "ABC", ""});
  string wanted("abc");
  EXPECT_EQ(CallSlot<int32_t>(a, kArraySlotIndexOf, wanted.Storage(), 0), 1);
  EXPECT_EQ(wanted.Storage()->mRefCount, 1);
  // The empty text was stored as nil, so a nil search matches it at index 2. The cast gives
  // CallSlot a real pointer type to deduce.
  EXPECT_EQ(CallSlot<int32_t>(a, kArraySlotIndexOf, (stringStorage*)nullptr, 0), 2);
  EXPECT_EQ(CallSlot<int32_t>(a, kArraySlotIndexOf, wanted.Storage(), 2), -1);
  RuntimeUnlockArray(a);
}

TEST(ArrayShuffle, PermutesEveryElementOfEveryDimension) {
  // Static storage lets the lambda use the variable without a capture and so remain a plain
  // function pointer. The sequence is the same in each run (0.618034, 0.236068, ...), which makes
  // the check that the order changed repeatable.
  static double sequence;
  SetArrayRandomSource([] { return sequence = fmod(sequence + 0.618034, 1.0); });
  // Last indexes 1 and 2 give 2 * 3 = 6 elements, filled and read below as one flat block.
  ArrayRef a(CreateArray(2, kArrayKindInt16, 1, 2));
  for (int32_t k = 0; k < 6; ++k) ((int16_t*)a->data)[k] = (int16_t)k;
  std::vector<int32_t> before = {0, 1, 2, 3, 4, 5}, after;
  CallSlot<void>(a.get(), kArraySlotShuffle);
  for (int32_t k = 0; k < 6; ++k) after.push_back(((int16_t*)a->data)[k]);
  EXPECT_NE(after, before);
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
  // Dimension 1 with one element: nothing moves, whatever the others hold.
  ArrayRef b(CreateArray(2, kArrayKindDouble, 0, 5));
  for (int32_t k = 0; k < 6; ++k) ((double*)b->data)[k] = k;
  CallSlot<void>(b.get(), kArraySlotShuffle);
  for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(((double*)b->data)[k], k);
  // A source that breaks its promise of [0, 1) cannot push past the end.
  SetArrayRandomSource([] { return 1.0; });
  ArrayRef c(IntArray(kArrayKindUInt8, {1, 2, 3}));
  CallSlot<void>(c.get(), kArraySlotShuffle);
  EXPECT_EQ(IntContents(c.get()), (std::vector<int32_t>{1, 2, 3}));
  SetArrayRandomSource(nullptr);
  // With no dimensions there is nothing to shuffle; the call only has to return.
  ArrayRef none(CreateArray(0, kArrayKindInt32));
  CallSlot<void>(none.get(), kArraySlotShuffle);
}

}  // namespace
