/*
 * Checks array records by making them with CreateArray, working them through CallSlot and the
 * slots of their descriptor tables, then looking at the raw fields and bytes. Errors come back as
 * text from RaisedBy, and failed runtime conditions are gathered by FailureCapture. Tests that
 * depend on exact reference counts hold raw pointers and give references back by hand, so the
 * order of their calls matters. The later tests put class-checked views over object arrays and
 * keep arrays in object fields through the accessors.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ArrayTestSupport.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

// Bounds are inclusive upper bounds, so count is the product of (bound + 1) and bufferLength is
// count times the element size. Strings with bounds {2, 1} give 3 * 2 = 6 elements and 24 bytes,
// which fixes element pointers at 4 bytes. A bound of -1 makes the product 0, and no dimensions at
// all still give one element.
struct CreateCase {
  int32_t dimensions, kind;
  std::vector<int32_t> bounds;
  int32_t bufferLength;
  int32_t count;
};

// The number of bounds picks the call, while the dimension count is passed on separately, so a
// case must keep the two in step.
RuntimeArray* Create(const CreateCase& c) {
  const std::vector<int32_t>& b = c.bounds;
  switch (b.size()) {
    case 0: return CreateArray(c.dimensions, c.kind);
    case 1: return CreateArray(c.dimensions, c.kind, b[0]);
    case 2: return CreateArray(c.dimensions, c.kind, b[0], b[1]);
    default: return CreateArray(c.dimensions, c.kind, b[0], b[1], b[2]);
  }
}

TEST(ArrayRecord, CreateSizesEveryKindAndShape) {
  const CreateCase cases[] = {
      {1, kArrayKindInt32, {-1}, 0, 0},     {1, kArrayKindInt32, {4}, 20, 5},
      {1, kArrayKindSingle, {2}, 12, 3},    {1, kArrayKindDouble, {2}, 24, 3},
      {2, kArrayKindString, {2, 1}, 24, 6}, {1, kArrayKindObject, {0}, 4, 1},
      {1, kArrayKindUInt8, {9}, 10, 10},    {1, kArrayKindInt8, {9}, 10, 10},
      {2, kArrayKindUInt16, {3, 3}, 32, 16}, {1, kArrayKindInt16, {1}, 4, 2},
      {1, kArrayKindUInt32, {1}, 8, 2},     {0, kArrayKindDouble, {}, 8, 1},
      {3, kArrayKindInt16, {1, 2, 3}, 48, 24}, {2, kArrayKindInt32, {5, -1}, 0, 0},
  };
  for (const CreateCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << " dims " << c.dimensions);
    ArrayRef a(Create(c));
    ASSERT_NE(a.get(), nullptr);
    EXPECT_EQ(a->refCount, 1);
    EXPECT_EQ(a->dimensions, c.dimensions);
    EXPECT_EQ(a->bufferLength, c.bufferLength);
    EXPECT_EQ(a->growthStep, 16);
    EXPECT_EQ(a->descriptor, ArrayDescriptorFor(c.dimensions, c.kind));
    EXPECT_EQ(ArrayElementCount(a.get()), c.count);
    // A new array without bytes has a null data pointer. This holds for creation only: a
    // one-dimensional Redim to -1 leaves a buffer that is not null.
    EXPECT_EQ(a->data == nullptr, c.bufferLength == 0);
    for (int32_t i = 0; i < c.bufferLength; ++i) EXPECT_EQ(((uint8_t*)a->data)[i], 0);
    for (size_t k = 0; k < c.bounds.size(); ++k) EXPECT_EQ(a->ubound[k], c.bounds[k]);
  }
}

TEST(ArrayRecord, TablesByKindAndShape) {
  // Thirty distinct tables; shapes beyond two share the N-D table.
  std::vector<const ArrayTypeDescriptor*> seen;
  for (int32_t kind = 0; kind < kArrayKindCount; ++kind)
    for (int32_t dims : {1, 2, 3}) seen.push_back(ArrayDescriptorFor(dims, kind));
  // std::unique drops only neighbouring duplicates, so the pointers have to be sorted before it
  // can show that they all differ.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());
  EXPECT_EQ(ArrayDescriptorFor(0, 2), ArrayDescriptorFor(5, 2));
  // Only the 1-D tables have Insert to IndexOf; only strings and objects
  // have Retain and Release; objects have no Sort.
  for (int32_t kind = 0; kind < kArrayKindCount; ++kind) {
    const ArrayTypeDescriptor* one = ArrayDescriptorFor(1, kind);
    const ArrayTypeDescriptor* two = ArrayDescriptorFor(2, kind);
    bool counted = kind == kArrayKindString || kind == kArrayKindObject;
    EXPECT_EQ(one->slot[kArraySlotSort] != nullptr, kind != kArrayKindObject);
    EXPECT_NE(one->slot[kArraySlotInsert], nullptr);
    EXPECT_EQ(two->slot[kArraySlotInsert], nullptr);
    EXPECT_EQ(two->slot[kArraySlotIndexOf], nullptr);
    EXPECT_EQ(one->slot[kArraySlotRetain] != nullptr, counted);
    // Shuffle is shared between the shapes of one kind, and UBound between the one-dimensional
    // tables of all kinds.
    EXPECT_EQ(one->slot[kArraySlotShuffle], two->slot[kArraySlotShuffle]);
    EXPECT_EQ(one->slot[kArraySlotUBound], ArrayDescriptorFor(1, 0)->slot[kArraySlotUBound]);
    EXPECT_EQ(one->slot[14], nullptr);
  }
  // Kind 9 shares kind 0's routines except Sort.
  const ArrayTypeDescriptor* signedTable = ArrayDescriptorFor(1, kArrayKindInt32);
  const ArrayTypeDescriptor* unsignedTable = ArrayDescriptorFor(1, kArrayKindUInt32);
  // The comparison works both ways: every other slot must match and Sort must differ. The same 32
  // bits order differently by sign, as 0xFFFFFFFF is -1 and sorts first when signed, but is the
  // largest value when unsigned.
  for (int s = 0; s < kArraySlotCount; ++s)
    EXPECT_EQ(signedTable->slot[s] == unsignedTable->slot[s], s != kArraySlotSort) << s;
}

TEST(ArrayRecord, UnknownKindsAreReportedTwiceAndMakeNoArray) {
  // The two values lie just outside the valid kinds 0 to 9. A negative dimension count, tried
  // below, is reported once instead of twice.
  for (int32_t kind : {10, -1}) {
    FailureCapture capture;
    EXPECT_EQ(CreateArray(1, kind, 3), nullptr);
    EXPECT_EQ(capture.conditions(), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(capture.Count("RuntimeArrayFoundation"), 2);
  }
  FailureCapture capture;
  EXPECT_EQ(CreateArray(-2, kArrayKindInt32), nullptr);
  EXPECT_EQ(capture.texts().size(), 1u);
}

// The first index moves fastest. With string bounds (2, 1), element (2, 1) sits at 2 + 3 * 1 = 5.
// Set takes the value first and the indexes after it.
TEST(ArrayRecord, ElementsAtTheirFlatPlaces) {
  ArrayRef s(CreateArray(2, kArrayKindString, 2, 1));
  string text("x");
  CallSlot<void>(s.get(), kArraySlotSet, text.Storage(), 2, 1);
  EXPECT_EQ(((stringStorage**)s->data)[5], text.Storage());
  ArrayRef n(CreateArray(3, kArrayKindInt16, 1, 2, 3));
  // Only the low 16 bits fit the element, so 0x12345 is kept as 0x2345.
  CallSlot<void>(n.get(), kArraySlotSet, 0x12345, 1, 2, 3);
  // 1 + 2 * (2 + 3 * 3)
  EXPECT_EQ(((int16_t*)n->data)[23], 0x2345);
  EXPECT_EQ(CallSlot<int32_t>(n.get(), kArraySlotGetUnchecked, 1, 2, 3), 0x2345);
  ArrayRef f(CreateArray(3, kArrayKindSingle, 1, 1, 1));
  CallSlot<void>(f.get(), kArraySlotSet, 2.5f, 1, 0, 1);
  EXPECT_EQ(CallSlot<float>(f.get(), kArraySlotGet, 1, 0, 1), 2.5f);
  // Four dimensions follow the same rule: bounds (0, 0, 1, 0) leave only the third index free, so
  // (0, 0, 1, 0) is flat element 1.
  ArrayRef d(CreateArray(4, kArrayKindDouble, 0, 0, 1, 0));
  CallSlot<void>(d.get(), kArraySlotSet, -7.25, 0, 0, 1, 0);
  EXPECT_EQ(((double*)d->data)[1], -7.25);
}

// Values go in and out as int32_t, cut to the element width on store and widened by the kind's
// sign on load. 0x1FF keeps the byte 0xFF, which reads as 255 for UInt8 and -1 for Int8. Both the
// one- and two-dimensional routines are tried, since their tables differ.
TEST(ArrayRecord, NarrowKindsCrossAsThirtyTwoBits) {
  struct Case {
    int32_t kind, stored, read;
  } cases[] = {
      {kArrayKindUInt8, 0x1FF, 255},  {kArrayKindInt8, 0x1FF, -1},
      {kArrayKindUInt16, -1, 65535},  {kArrayKindInt16, 0x18000, -32768},
      {kArrayKindUInt32, -1, -1},     {kArrayKindInt32, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    ArrayRef a(CreateArray(1, c.kind, 0));
    SetInt(a.get(), c.stored, 0);
    EXPECT_EQ(GetInt(a.get(), 0), c.read) << c.kind;
    ArrayRef two(CreateArray(2, c.kind, 0, 0));
    CallSlot<void>(two.get(), kArraySlotSet, c.stored, 0, 0);
    EXPECT_EQ(CallSlot<int32_t>(two.get(), kArraySlotGet, 0, 0), c.read) << c.kind;
  }
}

TEST(ArrayRecord, BadIndexesRaiseAndChangeNothing) {
  ArrayRef a(IntArray(kArrayKindInt32, {1, 2, 3, 4, 5}));
  for (int32_t i : {-1, 5, INT32_MIN, INT32_MAX}) {
    // Starting from 99 shows that the getter returns after raising: the assignment still runs and
    // stores 0. Callers therefore get a zero value along with the error.
    int32_t got = 99;
    EXPECT_EQ(RaisedBy([&] { got = GetInt(a.get(), i); }), "OutOfBoundsException\n");
    EXPECT_EQ(got, 0);
    EXPECT_EQ(RaisedBy([&] { SetInt(a.get(), 7, i); }), "OutOfBoundsException\n");
  }
  EXPECT_EQ(IntContents(a.get()), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(RaisedBy([&] { GetInt(a.get(), 4); }), "");

  ArrayRef m(CreateArray(2, kArrayKindDouble, 2, 1));
  double got = 1;
  EXPECT_EQ(RaisedBy([&] { got = CallSlot<double>(m.get(), kArraySlotGet, 0, 2); }),
            "OutOfBoundsException\n");
  EXPECT_EQ(got, 0.0);
  ArrayRef n(CreateArray(3, kArrayKindObject, 1, 1, 1));
  void* o = (void*)1;
  EXPECT_EQ(RaisedBy([&] { o = CallSlot<void*>(n.get(), kArraySlotGet, 0, 0, 2); }),
            "OutOfBoundsException\n");
  EXPECT_EQ(o, nullptr);
}

// The local string holds one reference and the element adds a second. Both getters hand out a
// reference the caller must unlock, which is why the count reaches 4 and two unlocks follow.
// Storing null gives back the element's own reference.
TEST(ArrayRecord, StringElementsCountTheirReferences) {
  RuntimeArray* a = CreateArray(1, kArrayKindString, 1);
  string text("shared");
  stringStorage* s = text.Storage();
  CallSlot<void>(a, kArraySlotSet, s, 0);
  EXPECT_EQ(s->mRefCount, 2);
  CallSlot<void>(a, kArraySlotSet, s, 0);  // over itself
  EXPECT_EQ(s->mRefCount, 2);
  stringStorage* first = CallSlot<stringStorage*>(a, kArraySlotGet, 0);
  stringStorage* second = CallSlot<stringStorage*>(a, kArraySlotGetUnchecked, 0);
  EXPECT_EQ(s->mRefCount, 4);
  RuntimeUnlockString(first);
  RuntimeUnlockString(second);
  CallSlot<void>(a, kArraySlotSetUnchecked, (stringStorage*)nullptr, 0);
  EXPECT_EQ(s->mRefCount, 1);
  CallSlot<void>(a, kArraySlotSet, s, 1);
  EXPECT_EQ(s->mRefCount, 2);
  RuntimeUnlockArray(a);  // the last reference releases the elements
  EXPECT_EQ(s->mRefCount, 1);
}

TEST(ArrayRecord, LocksAndTheFreedHook) {
  // The hook's lambda captures nothing, so the list it fills has to be static. It outlives the
  // test body and is cleared first in case the test runs again in the same process.
  static std::vector<void*> freed;
  freed.clear();
  SetArrayFreedHook([](void* record) { freed.push_back(record); });
  RuntimeArray* a = CreateArray(1, kArrayKindInt32, 3);
  RuntimeArray* b = CreateArray(1, kArrayKindInt32, 3);
  // The first argument gains a reference and the second loses one. With the same array in both
  // places the lock must come first, because unlocking at count 1 would free the record.
  RuntimeLockUnlockArrays(a, a);
  EXPECT_EQ(a->refCount, 1);
  RuntimeLockUnlockArrays(b, a);  // a freed, b now held twice
  EXPECT_EQ(freed, std::vector<void*>{a});
  EXPECT_EQ(b->refCount, 2);
  RuntimeLockArray(nullptr);
  RuntimeUnlockArray(nullptr);
  RuntimeUnlockArray(b);
  RuntimeUnlockArray(b);
  EXPECT_EQ(freed, (std::vector<void*>{a, b}));
  // The hook is global state, so it is removed before other tests free arrays.
  SetArrayFreedHook(nullptr);
}

// Dimensions count from 1, and -1 asks for the number of dimensions, here 3, not for the last
// bound, 7. Dimension 2 really has bound -1, so a result of -1 alone does not signal an error;
// only the raised text tells the cases apart.
TEST(ArrayRecord, UpperBounds) {
  ArrayRef a(CreateArray(3, kArrayKindInt8, 4, -1, 7));
  struct Case {
    int32_t dimension, bound;
    const char* raised;
  } cases[] = {{-1, 3, ""}, {1, 4, ""}, {2, -1, ""}, {3, 7, ""},
               {0, -1, "OutOfBoundsException\n"}, {4, -1, "OutOfBoundsException\n"},
               {-2, -1, "OutOfBoundsException\n"}};
  for (const Case& c : cases) {
    int32_t got = 0;
    EXPECT_EQ(RaisedBy([&] { got = RuntimeUBound2Param(a.get(), c.dimension); }), c.raised);
    EXPECT_EQ(got, c.bound) << c.dimension;
  }
  EXPECT_EQ(RuntimeUBound(a.get()), 4);
  int32_t got = 5;
  // For a nil array the two functions return different values after raising: 0 here and -1 from
  // RuntimeUBound2Param.
  EXPECT_EQ(RaisedBy([&] { got = RuntimeUBound(nullptr); }), "NilObjectException\n");
  EXPECT_EQ(got, 0);
  EXPECT_EQ(RaisedBy([&] { got = RuntimeUBound2Param(nullptr, 1); }), "NilObjectException\n");
  EXPECT_EQ(got, -1);
}

class ArrayViews : public ::testing::Test {
 protected:
  // Runs before each view test. An object of derived passes a check against base, while one of
  // other fails it.
  void SetUp() override {
    base = MakeClass("ViewBase", nullptr, 24);
    derived = MakeClass("ViewDerived", base, 24);
    other = MakeClass("ViewOther", nullptr, 24);
  }
  RuntimeClass *base, *derived, *other;
};

// Stores through the view are checked against its class before they reach the inner array. A
// refused object leaves the element null and its own count at 1, and null itself is accepted.
TEST_F(ArrayViews, StoresAreCheckedAgainstTheClass) {
  RuntimeArray* inner = CreateArray(1, kArrayKindObject, 1);
  RuntimeArray* view = RuntimeCreateArrayCastWrapper(inner, base);
  RuntimeUnlockArray(inner);  // the view keeps it alive
  ASSERT_NE(view, inner);
  EXPECT_EQ(inner->refCount, 1);
  RuntimeObject* good = RuntimeNewObject(derived);
  RuntimeObject* bad = RuntimeNewObject(other);
  EXPECT_EQ(RaisedBy([&] { CallSlot<void>(view, kArraySlotSet, good, 0); }), "");
  EXPECT_EQ(RaisedBy([&] { CallSlot<void>(view, kArraySlotSet, bad, 1); }),
            "IllegalCastException\n");
  EXPECT_EQ(RaisedBy([&] { CallSlot<void>(view, kArraySlotInsert, 0, bad); }),
            "IllegalCastException\n");
  EXPECT_EQ(RaisedBy([&] { CallSlot<void>(view, kArraySlotSet, (void*)nullptr, 0); }), "");
  EXPECT_EQ(((void**)inner->data)[1], nullptr);
  EXPECT_EQ(bad->refCount, 1);
  // Insert takes the index first, unlike Set. Index 2 is one past the end, so this appends and
  // gives {nil, nil, good}; removing element 0 then moves good to index 1, where Get finds it
  // after the Redim.
  CallSlot<void>(view, kArraySlotInsert, 2, good);
  EXPECT_EQ(RuntimeUBound(view), 2);
  EXPECT_EQ(CallSlot<int32_t>(view, kArraySlotIndexOf, (void*)good, 0), 2);
  CallSlot<void>(view, kArraySlotSort);  // object arrays have no Sort: nothing
  CallSlot<void>(view, kArraySlotRemove, 0);
  CallSlot<void>(view, kArraySlotRedim, 4);
  EXPECT_EQ(RuntimeUBound2Param(view, 1), 4);
  void* got = CallSlot<void*>(view, kArraySlotGet, 1);
  EXPECT_EQ(got, good);
  RuntimeUnlockObject((RuntimeObject*)got);

  // A view over a view is the view itself, its class unchanged.
  RuntimeArray* again = RuntimeCreateArrayCastWrapper(view, other);
  EXPECT_EQ(again, view);
  EXPECT_EQ(view->refCount, 2);
  EXPECT_EQ(((RuntimeArrayCastWrapper*)view)->elementClass, base);
  RuntimeUnlockArray(again);
  // One reference belongs to this test and one to the inner array, as the one from Get was already
  // returned.
  EXPECT_EQ(good->refCount, 2);
  RuntimeUnlockArray(view);  // frees the view, then the inner array
  EXPECT_EQ(good->refCount, 1);
  RuntimeUnlockObject(good);
  RuntimeUnlockObject(bad);
}

TEST_F(ArrayViews, OnlyOneDimensionalObjectArraysGetAView) {
  EXPECT_EQ(RuntimeCreateArrayCastWrapper(nullptr, base), nullptr);
  for (RuntimeArray* a : {CreateArray(1, kArrayKindObject, 0), CreateArray(1, kArrayKindInt32, 0),
                          CreateArray(2, kArrayKindObject, 0, 0)}) {
    bool viewable = a->descriptor == ArrayDescriptorFor(1, kArrayKindObject);
    RuntimeArray* plain = RuntimeCreateArrayCastWrapper(a, nullptr);
    EXPECT_EQ(plain, a);
    RuntimeArray* v = RuntimeCreateArrayCastWrapper(a, base);
    EXPECT_EQ(v != a, viewable);
    // The count is 3 on either path: one from creation, one from the plain result, and one held by
    // the view or, where no view is made, by the returned array itself.
    EXPECT_EQ(a->refCount, 3);
    RuntimeUnlockArray(v);
    RuntimeUnlockArray(plain);
    RuntimeUnlockArray(a);
  }
}

// The setter takes its own reference and releases the one it replaces, so storing the same array
// twice stays at 2. The getter adds a reference for the caller, and storing nil drops the field's
// reference back to 1.
TEST(ArrayAccessors, FieldsHoldOneReference) {
  RuntimeClass* c = MakeClass("ArrayHolder", nullptr, 32);
  RuntimeObject* o = RuntimeNewObject(c);
  RuntimeArray* a = CreateArray(1, kArrayKindInt32, 2);
  arraySetter(o, 26, a);
  EXPECT_EQ(a->refCount, 2);
  arraySetter(o, 26, a);
  EXPECT_EQ(a->refCount, 2);
  RuntimeArray* got = arrayGetter(o, 26);
  EXPECT_EQ(got, a);
  EXPECT_EQ(a->refCount, 3);
  RuntimeUnlockArray(got);
  arraySetter(o, 26, nullptr);
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(arrayGetter(o, 26), nullptr);
  EXPECT_EQ(arrayGetter(nullptr, 26), nullptr);
  RuntimeUnlockArray(a);
  RuntimeUnlockObject(o);
}

}  // namespace
