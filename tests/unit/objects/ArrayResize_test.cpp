/*
 * Exercises the routines that change an array's size: Redim for each shape, then Insert and Remove
 * on one dimension. The tests follow three things together, namely the elements, the byte length
 * of the buffer and the growth step. Insert may leave spare room and doubles the step when it
 * grows, while a Redim to a new bound or a Remove brings the buffer to its exact size and the step
 * back to 16. String arrays show through reference counts that dropped elements are released.
 */
#include <gtest/gtest.h>

#include "ArrayTestSupport.h"
#include "objects/arrays/ArrayResize.h"

namespace {

TEST(ArrayRedim, OneDimensionKeepsReleasesAndClears) {
  RuntimeArray* a = StringArray({"a", "b", "c", "d", "e"});
  string keep("kept");
  // The element and the local string now hold one reference each, so a count of 1 after the Redim
  // shows that the array gave up its own.
  CallSlot<void>(a, kArraySlotSet, keep.Storage(), 4);
  CallSlot<void>(a, kArraySlotRedim, 2);
  EXPECT_EQ(StringContents(a), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(keep.Storage()->mRefCount, 1);  // element 4 was released
  EXPECT_EQ(a->bufferLength, 12);
  CallSlot<void>(a, kArraySlotRedim, 5);
  EXPECT_EQ(StringContents(a), (std::vector<std::string>{"a", "b", "c", "<nil>", "<nil>", "<nil>"}));
  CallSlot<void>(a, kArraySlotRedim, -1);
  EXPECT_EQ(a->ubound[0], -1);
  EXPECT_EQ(a->bufferLength, 0);
  EXPECT_NE(a->data, nullptr);  // a buffer of no bytes is still a buffer
  RuntimeUnlockArray(a);

  // Redim to the current bound changes nothing, the growth step included.
  ArrayRef b(IntArray(kArrayKindInt32, {}));
  CallSlot<void>(b.get(), kArraySlotInsert, 0, 1);
  EXPECT_EQ(b->growthStep, 32);
  CallSlot<void>(b.get(), kArraySlotRedim, 0);
  EXPECT_EQ(b->growthStep, 32);
  CallSlot<void>(b.get(), kArraySlotRedim, 3);
  EXPECT_EQ(b->growthStep, 16);
  EXPECT_EQ(IntContents(b.get()), (std::vector<int32_t>{1, 0, 0, 0}));
}

// Columns change length, so elements have to move: (i, j) goes from flat i + 2 * j to i + 3 * j.
// Element (1, 1), holding 12, moves from 3 to 4. Row 2 is new and nil, and column 2 is dropped.
TEST(ArrayRedim, TwoDimensionsKeepElementsByIndex) {
  // Bounds (1, 2) to (2, 1): (i, j) holds 10 * i + j + 1.
  RuntimeArray* a = CreateArray(2, kArrayKindString, 1, 2);
  for (int32_t j = 0; j <= 2; ++j)
    for (int32_t i = 0; i <= 1; ++i) {
      // This local string ends with each pass, leaving the array as sole owner. The count of 2
      // checked for watched relies on that.
      string s(std::to_string(10 * i + j + 1).c_str());
      CallSlot<void>(a, kArraySlotSet, s.Storage(), i, j);
    }
  string watched(((stringStorage**)a->data)[4]);  // (0, 2)
  EXPECT_EQ(watched.Storage()->mRefCount, 2);
  CallSlot<void>(a, kArraySlotRedim, 2, 1);
  EXPECT_EQ(a->ubound[0], 2);
  EXPECT_EQ(a->ubound[1], 1);
  EXPECT_EQ(a->bufferLength, 24);
  std::vector<std::string> expected = {"1", "11", "<nil>", "2", "12", "<nil>"};
  std::vector<std::string> got;
  for (int32_t k = 0; k < 6; ++k) {
    stringStorage* s = ((stringStorage**)a->data)[k];
    got.push_back(s ? stringStorage::CString(s) : "<nil>");
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(watched.Storage()->mRefCount, 1);
  // A bound of -1 anywhere releases everything.
  CallSlot<void>(a, kArraySlotRedim, 3, -1);
  // Unlike the one-dimensional Redim to -1, this leaves a null data pointer.
  EXPECT_EQ(a->data, nullptr);
  EXPECT_EQ(a->bufferLength, 0);
  RuntimeUnlockArray(a);
}

TEST(ArrayRedim, ManyDimensionsAndNone) {
  ArrayRef a(CreateArray(3, kArrayKindInt16, 1, 1, 1));
  // Each element holds its old flat place plus one. Element (0, 1, 1) was at 0 + 2 * (1 + 2 * 1) =
  // 6 and holds 7; with the new bounds it lands at 0 + 1 * (1 + 3 * 1) = 4.
  for (int32_t k = 0; k < 8; ++k) ((int16_t*)a->data)[k] = (int16_t)(k + 1);
  CallSlot<void>(a.get(), kArraySlotRedim, 0, 2, 1);
  // (i, j, k) with i = 0, j <= 1 survive: flat 0 + 1 * (j + 3 * k).
  std::vector<int32_t> got;
  for (int32_t k = 0; k < 6; ++k) got.push_back(((int16_t*)a->data)[k]);
  EXPECT_EQ(got, (std::vector<int32_t>{1, 3, 0, 5, 7, 0}));
  ArrayRef none(CreateArray(0, kArrayKindDouble));
  ((double*)none->data)[0] = 4.5;
  // Without dimensions there are no bounds to pass, and the single element stays as it was.
  CallSlot<void>(none.get(), kArraySlotRedim);
  EXPECT_EQ(((double*)none->data)[0], 4.5);
  EXPECT_EQ(CallSlot<double>(none.get(), kArraySlotGet), 4.5);
}

// A full buffer grows by the current step, which then doubles: 0 + 16 = 16, 16 + 32 = 48, 48 + 64
// = 112. The next move comes with the first element past each capacity.
TEST(ArrayInsert, GrowthSteps) {
  // Appends move to a new buffer at the 1st, 17th, 49th, 113th element.
  ArrayRef a(CreateArray(1, kArrayKindInt32, -1));
  struct Step {
    int32_t count, capacity, growthStep;
  };
  std::vector<Step> steps;
  void* data = a->data;
  for (int32_t i = 0; i < 250; ++i) {
    CallSlot<void>(a.get(), kArraySlotInsert, i, i * 3);
    // A growth is noticed by the changed data pointer. The array starts with a null one, so the
    // first append counts too. The length is in bytes, hence the division by 4.
    if (a->data != data) steps.push_back({i + 1, a->bufferLength / 4, a->growthStep});
    data = a->data;
  }
  std::vector<int32_t> counts, capacities, growth;
  for (const Step& s : steps) {
    counts.push_back(s.count);
    capacities.push_back(s.capacity);
    growth.push_back(s.growthStep);
  }
  EXPECT_EQ(counts, (std::vector<int32_t>{1, 17, 49, 113, 241}));
  EXPECT_EQ(capacities, (std::vector<int32_t>{16, 48, 112, 240, 496}));
  EXPECT_EQ(growth, (std::vector<int32_t>{32, 64, 128, 256, 512}));
  for (int32_t i = 0; i < 250; ++i) ASSERT_EQ(GetInt(a.get(), i), i * 3);
}

// An index equal to the element count appends, and one beyond it raises and leaves the contents
// alone. The three kinds cover elements of 4, 1 and 2 bytes.
TEST(ArrayInsert, PlacesAndBounds) {
  struct Case {
    int32_t index, value;
    std::vector<int32_t> after;
    const char* raised;
  } cases[] = {
      {0, 9, {9, 1, 2, 3}, ""},
      {3, 9, {1, 2, 3, 9}, ""},
      {1, 9, {1, 9, 2, 3}, ""},
      {4, 9, {1, 2, 3}, "OutOfBoundsException\n"},
      {-1, 9, {1, 2, 3}, "OutOfBoundsException\n"},
  };
  for (const Case& c : cases) {
    for (int32_t kind : {kArrayKindInt32, kArrayKindUInt8, kArrayKindInt16}) {
      ArrayRef a(IntArray(kind, {1, 2, 3}));
      EXPECT_EQ(RaisedBy([&] { CallSlot<void>(a.get(), kArraySlotInsert, c.index, c.value); }),
                c.raised);
      EXPECT_EQ(IntContents(a.get()), c.after) << c.index << " kind " << kind;
    }
  }
  ArrayRef d(CreateArray(1, kArrayKindDouble, 0));
  CallSlot<void>(d.get(), kArraySlotInsert, 0, 1.5);
  EXPECT_EQ(CallSlot<double>(d.get(), kArraySlotGet, 0), 1.5);
}

TEST(ArrayRemove, PlacesAndBounds) {
  struct Case {
    std::vector<int32_t> before;
    int32_t index;
    std::vector<int32_t> after;
    const char* raised;
  } cases[] = {
      {{1, 2, 3}, 0, {2, 3}, ""},
      {{1, 2, 3}, 2, {1, 2}, ""},
      {{1, 2, 3}, 1, {1, 3}, ""},
      {{7}, 0, {}, ""},
      {{1, 2, 3}, 3, {1, 2, 3}, "OutOfBoundsException\n"},
      {{}, 0, {}, "OutOfBoundsException\n"},
  };
  for (const Case& c : cases) {
    ArrayRef a(IntArray(kArrayKindInt32, c.before));
    // Inserting and removing a 5 leaves the contents as before but disturbs the buffer and step.
    // The exact length and the step of 16 are expected even where the last Remove raises: the
    // empty case must end at 0 bytes.
    CallSlot<void>(a.get(), kArraySlotInsert, 0, 5);
    CallSlot<void>(a.get(), kArraySlotRemove, 0);  // leaves spare room behind
    EXPECT_EQ(RaisedBy([&] { CallSlot<void>(a.get(), kArraySlotRemove, c.index); }), c.raised);
    EXPECT_EQ(IntContents(a.get()), c.after);
    EXPECT_EQ(a->bufferLength, 4 * (int32_t)c.after.size());
    EXPECT_EQ(a->growthStep, 16);
  }
}

TEST(ArrayRemove, ReleasesTheElement) {
  RuntimeArray* a = StringArray({"x", "y"});
  string y(((stringStorage**)a->data)[1]);
  CallSlot<void>(a, kArraySlotRemove, 1);
  EXPECT_EQ(y.Storage()->mRefCount, 1);
  EXPECT_EQ(StringContents(a), std::vector<std::string>{"x"});
  RuntimeUnlockArray(a);
}

// A nil array raises a different exception in each routine. A wrong number of dimensions raises
// nothing: it is reported as a failed condition, and the call returns with the bounds untouched.
TEST(ArrayRemove, NilArrayOrWrongShape) {
  EXPECT_EQ(RaisedBy([] { ArrayRemoveAt(nullptr, 0, 4); }), "OutOfBoundsException\n");
  EXPECT_EQ(RaisedBy([] { ArrayMakeRoom(nullptr, 0, 4); }), "NilObjectException\n");
  ArrayRef two(CreateArray(2, kArrayKindInt32, 1, 1));
  FailureCapture capture;
  ArrayRedimOne(two.get(), 3, 4);
  ArrayRemoveAt(two.get(), 0, 4);
  EXPECT_EQ(capture.conditions(),
            (std::vector<std::string>{"1 == array->dimensions", "1 == array->dimensions"}));
  EXPECT_EQ(two->ubound[0], 1);
}

}  // namespace
