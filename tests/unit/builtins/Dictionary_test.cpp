/*
 * Exercises the Dictionary built-in through its runtime functions: entry order, bucket growth, key
 * matching, raised exceptions, failed allocations and reference counts. Small helpers box C++
 * values as variants, pass them to the dictionary and turn what comes back into text, so that
 * values can be compared as strings. Where the functions do not show enough, a test reads or sets
 * the fields of the object itself. The getters hand their caller a reference, so results are
 * adopted; one left unreleased would upset the live-object count compared at teardown.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "DateTestSupport.h"
#include "DictionaryTestSupport.h"
#include "FailureCapture.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "support/memory/Memory.h"

namespace {

// Adopt takes over the reference the conversion returns, so a fresh box has a count of 1. The
// reference-count checks below rely on that.
ObjectRef Int(int32_t v) { return ObjectRef::Adopt(intToVariant(v)); }
ObjectRef Text(const char* s) { return ObjectRef::Adopt(stringToVariant(string(s).Storage())); }
std::string TextOf(RuntimeObject* v) { return TakeText(variantToString(v)); }

class DictionaryTest : public DictionaryFixture {
 protected:
  void Set(const ObjectRef& key, const ObjectRef& value) {
    dictionaryValueSetter(d(), key.Get(), value.Get());
  }
  // Both ends are included. Each value is the negated key, so a value found under the wrong key
  // shows: key 7 must give "-7".
  void SetInts(int32_t from, int32_t to) {
    for (int32_t i = from; i <= to; ++i) Set(Int(i), Int(-i));
  }
  int32_t Bins() const { return dictionaryGetBins(d(), 0); }
  int32_t Count() const { return dictionaryCount(d(), 0); }
  std::string KeyText(int32_t i) { return TextOf(ObjectRef::Adopt(dictionaryKey(d(), i)).Get()); }
  std::string ValueText(const ObjectRef& key) {
    return TextOf(ObjectRef::Adopt(dictionaryValueGetter(d(), key.Get())).Get());
  }
  // Gives direct access to the fields, for the capacity of the position array and for setting the
  // busy mark by hand.
  DictionaryObject* Table() const { return mDictionary.As<DictionaryObject>(); }
};

// Removing "a" from a, b, c leaves c, b: the last entry fills position 0 and "b" stays at 1. The
// value must move along with its key, hence "3" at index 0.
TEST_F(DictionaryTest, RemovalMovesTheLastEntryIntoTheHole) {
  Set(Text("a"), Int(1));
  Set(Text("b"), Int(2));
  Set(Text("c"), Int(3));
  dictionaryRemove(d(), Text("a").Get());
  ASSERT_EQ(2, Count());
  EXPECT_EQ("c", KeyText(0));
  EXPECT_EQ("b", KeyText(1));
  EXPECT_EQ("3", TextOf(ObjectRef::Adopt(dictionaryValueByIndex(d(), 0)).Get()));
  EXPECT_FALSE(dictionaryHasKey(d(), Text("a").Get()));
}

TEST_F(DictionaryTest, OrderFollowsTheRemovalRuleOverManyChanges) {
  // The fixed seed repeats the same sequence in every run. With only 400 possible keys in 3000
  // rounds, keys come and go many times: a key already present is removed, an absent one is added.
  std::mt19937 random(20);
  std::vector<int32_t> model;  // keys by position, as the rule moves them
  for (int32_t round = 0; round < 3000; ++round) {
    int32_t key = (int32_t)(random() % 400);
    auto at = std::find(model.begin(), model.end(), key);
    if (at == model.end()) {
      Set(Int(key), Int(round));
      model.push_back(key);
    } else {
      // The model follows the same rule: the last key overwrites the removed one and is then
      // dropped, so 10, 20, 30 without 10 becomes 30, 20. If the removed key is itself the last,
      // it is copied onto itself and dropped.
      dictionaryRemove(d(), Int(key).Get());
      *at = model.back();
      model.pop_back();
    }
  }
  ASSERT_EQ((int32_t)model.size(), Count());
  for (int32_t i = 0; i < Count(); ++i) {
    EXPECT_EQ(std::to_string(model[i]), KeyText(i)) << i;
    EXPECT_TRUE(dictionaryHasKey(d(), Int(model[i]).Get()));
  }
  // The position array gave back what it no longer needs.
  EXPECT_LE(Table()->positions.Capacity(), 3 * Table()->positions.Count() + 16);
}

TEST_F(DictionaryTest, AssigningAKeyAgainKeepsItsEntryAndFirstKeyObject) {
  ObjectRef first = Text("a"), again = Text("A"), oldValue = Int(1), newValue = Int(2);
  Set(Text("x"), Int(0));
  Set(first, oldValue);
  // "A" matches the entry of "a" at position 1, so only the value changes. The key object stored
  // first stays, which the comparison of object references below confirms.
  Set(again, newValue);  // string keys compare without case
  ASSERT_EQ(2, Count());
  ObjectRef key = ObjectRef::Adopt(dictionaryKey(d(), 1));
  EXPECT_EQ(first, key);
  EXPECT_EQ("2", ValueText(first));
  EXPECT_EQ(1, RefCount(oldValue));  // released by the dictionary
  EXPECT_EQ(1, RefCount(again));     // never stored
}

struct GrowthCase {
  int32_t count;
  int32_t bins;
};

// The expected sizes fit count * 4 / 3 in whole numbers, taken up to the next prime in use: 46
// entries want 61 buckets and stay, 47 want 62 and get 127; 95 want 126, 96 want 128 and get 251.
// At 60000 entries 80000 would be wanted, yet the count stays at 65521.
TEST_F(DictionaryTest, BucketsGrowThroughThePrimesAtThreeQuartersLoad) {
  EXPECT_EQ(61, Bins());
  const GrowthCase cases[] = {{45, 61},  {46, 61},   {47, 127},   {95, 127},
                              {96, 251}, {800, 2039}, {50000, 65521}, {60000, 65521}};
  int32_t done = 0;
  for (const GrowthCase& c : cases) {
    SetInts(done + 1, c.count);
    done = c.count;
    EXPECT_EQ(c.bins, Bins()) << c.count;
  }
  // Samples keys across the whole range, to see that entries are still found after all the
  // rehashing.
  for (int32_t i = 1; i <= done; i += 997) EXPECT_EQ(std::to_string(-i), ValueText(Int(i)));
}

// A count set by hand holds even at ten entries per bucket, with lookups still correct. Setting 0
// resizes at once and lets the table grow again; removing all entries also ends a fixed count and
// returns to 61 buckets.
TEST_F(DictionaryTest, BinCountFixesTheBucketsUntilSetToZero) {
  dictionarySetBins(d(), 0, 10);
  SetInts(1, 100);
  EXPECT_EQ(10, Bins());
  for (int32_t i = 1; i <= 100; ++i) ASSERT_EQ(std::to_string(-i), ValueText(Int(i)));
  dictionarySetBins(d(), 0, 0);
  EXPECT_EQ(251, Bins());  // 100 entries: 133 buckets wanted
  SetInts(101, 200);
  EXPECT_EQ(509, Bins());  // growing again
  dictionarySetBins(d(), 0, 10);
  dictionaryRemoveAll(d());
  EXPECT_EQ(61, Bins());
  EXPECT_EQ(0, Count());
  SetInts(1, 47);
  EXPECT_EQ(127, Bins());
}

TEST_F(DictionaryTest, MisuseRaisesTheDialectsExceptions) {
  Set(Int(1), Int(10));
  EXPECT_EQ("KeyNotFoundException", RaisedClass([&] {
              EXPECT_EQ(nullptr, dictionaryValueGetter(d(), Int(2).Get()));
            }));
  EXPECT_EQ("KeyNotFoundException", RaisedClass([&] { dictionaryRemove(d(), Int(2).Get()); }));
  // With one entry the only valid index is 0, so -1 and 1 are the nearest misses on either side.
  for (int32_t index : {-1, 1}) {
    EXPECT_EQ("OutOfBoundsException",
              RaisedClass([&] { EXPECT_EQ(nullptr, dictionaryKey(d(), index)); }));
    EXPECT_EQ("OutOfBoundsException",
              RaisedClass([&] { EXPECT_EQ(nullptr, dictionaryValueByIndex(d(), index)); }));
  }
  EXPECT_EQ(1, Count());
}

// An empty class name from RaisedClass means nothing was raised. A lookup that misses returns its
// fallback with a reference of its own, which adopting releases, so the count ends at 1.
TEST_F(DictionaryTest, LookupAndHasKeyNeverRaise) {
  ObjectRef fallback = Text("none");
  Set(Int(1), Int(10));
  EXPECT_EQ("", RaisedClass([&] {
              EXPECT_EQ(nullptr, DictionaryLookup(d(), Int(2).Get(), nullptr));
              ObjectRef got = ObjectRef::Adopt(DictionaryLookup(d(), Int(2).Get(), fallback.Get()));
              EXPECT_EQ(fallback, got);
              EXPECT_EQ("10", TextOf(ObjectRef::Adopt(DictionaryLookup(d(), Int(1).Get(),
                                                                       fallback.Get())).Get()));
              EXPECT_FALSE(dictionaryHasKey(d(), nullptr));
            }));
  EXPECT_EQ(1, RefCount(fallback));
}

// Equal dates match although they are different objects, strings match without case, and nil is a
// key like the others.
TEST_F(DictionaryTest, KeysOfEveryKind) {
  ObjectRef date = DateAt(2004, 12, 25), sameMoment = DateAt(2004, 12, 25);
  Set(date, Text("date"));
  Set(Text("Key"), Text("text"));
  Set(ObjectRef(), Text("nil"));
  Set(mDictionary, Text("itself"));  // any object by identity
  EXPECT_EQ("date", ValueText(sameMoment));
  EXPECT_EQ("text", ValueText(Text("KEY")));
  EXPECT_EQ("nil", ValueText(ObjectRef()));
  EXPECT_EQ("itself", ValueText(mDictionary));
  // The dictionary holds itself: let go of that before it goes.
  dictionaryRemove(d(), d());
}

// Integer keys are compared by the value noted in each entry; keys of the
// other box classes, and of a subclass of the Integer box, must still meet
// them as VariantEqual says.
TEST_F(DictionaryTest, IntegerKeysMeetOtherKeysAsVariantEqualSays) {
  // The subclass adds no methods or members. Its instance size is copied from the box, so that the
  // cast in subInt finds room for the value field.
  RuntimeClass* box = VariantBoxClass(kBoxInteger);
  RuntimeClass* sub = RuntimeNewClass(box, box->methodCount, 0, 0, box->memberCount, 0);
  sub->className = string("IntegerSub").ExtractStringStorage();
  sub->instanceSize = box->instanceSize;
  auto subInt = [&](int32_t v) {
    ObjectRef o = ObjectRef::Adopt(RuntimeNewObject(sub));
    reinterpret_cast<VariantIntegerBox*>(o.Get())->value = v;
    return o;
  };
  // 1 and 0x10000 share a hash: the value decides.
  Set(Int(1), Text("one"));
  Set(Int(0x10000), Text("other"));
  Set(subInt(7), Text("seven"));
  ASSERT_EQ(3, Count());
  struct Case {
    ObjectRef key;
    const char* value;
  };
  const Case cases[] = {{Int(1), "one"},        {Int(0x10000), "other"},
                        {ObjectRef::Adopt(uintToVariant(1)), "one"},
                        {ObjectRef::Adopt(colorToVariant(0x10000)), "other"},
                        {subInt(1), "one"},     {Int(7), "seven"},
                        {subInt(7), "seven"}};
  for (const Case& c : cases) EXPECT_EQ(c.value, ValueText(c.key)) << TextOf(c.key.Get());
  // The two 16-bit halves of 0x20003 XOR to 1 (2 ^ 3), as do those of 1 and 0x10000. A shared hash
  // alone must not count as a match.
  EXPECT_FALSE(dictionaryHasKey(d(), Int(0x20003).Get()));  // the same hash again
  Set(subInt(0x10000), Text("replaced"));
  EXPECT_EQ(3, Count());
  EXPECT_EQ("replaced", ValueText(Int(0x10000)));
  // The entry was stored under a subclass key and is removed through a plain Integer, so matching
  // works in both directions.
  dictionaryRemove(d(), Int(7).Get());
  EXPECT_FALSE(dictionaryHasKey(d(), subInt(7).Get()));
}

// The object is torn down and constructed again by hand with a failing allocation, which leaves it
// with zero buckets. Lookups must then answer "not found" before any hash is divided by the bucket
// count.
TEST_F(DictionaryTest, WithoutBucketsNothingIsHashedModuloZero) {
  dictionaryDestructor(d());
  EXPECT_EQ("OutOfMemoryException", RaisedClass([&] {
              FailAllocationAfter(1);
              dictionaryConstructor(d());
              FailAllocationAfter(0);
            }));
  EXPECT_EQ(0, Bins());
  EXPECT_FALSE(dictionaryHasKey(d(), Int(1).Get()));
  EXPECT_EQ(nullptr, DictionaryLookup(d(), Int(1).Get(), nullptr));
  EXPECT_EQ("KeyNotFoundException", RaisedClass([&] { dictionaryRemove(d(), Int(1).Get()); }));
  // The first insertion allocates the buckets.
  Set(Int(1), Int(10));
  EXPECT_EQ(61, Bins());
  EXPECT_EQ("10", ValueText(Int(1)));
}

TEST_F(DictionaryTest, AFailedBinCountLeavesTheTableUsable) {
  SetInts(1, 50);
  // For slots of four bytes or more, either count gives a byte size beyond 32 bits: 0x40000000 * 4
  // is 0x100000000.
  for (int32_t huge : {0x40000000, 0x7FFFFFFF}) {
    EXPECT_EQ("OutOfMemoryException",
              RaisedClass([&] { dictionarySetBins(d(), 0, huge); }));
  }
  EXPECT_EQ("OutOfMemoryException", RaisedClass([&] {
              FailAllocationAfter(1);
              dictionarySetBins(d(), 0, 1000);
              FailAllocationAfter(0);
            }));
  // 50 entries want 66 buckets and so had 127. The failed calls change neither that size nor the
  // automatic growth, so 100 entries still lead to 251.
  EXPECT_EQ(127, Bins());
  SetInts(51, 100);
  EXPECT_EQ(251, Bins());  // still growing
  for (int32_t i = 1; i <= 100; ++i) ASSERT_TRUE(dictionaryHasKey(d(), Int(i).Get()));
}

TEST_F(DictionaryTest, AnOperationStartedWhileBusyIsRefused) {
  FailureCapture failures;
  Set(Int(1), Int(10));
  // Sets the mark by hand, as if another operation were under way. The insertion and the key test
  // each report one failure, and the second entry is not added.
  Table()->busy = 1;
  Set(Int(2), Int(20));
  EXPECT_FALSE(dictionaryHasKey(d(), Int(1).Get()));
  Table()->busy = 0;
  EXPECT_EQ(2, failures.Count("Failure Condition: not busy"));
  EXPECT_EQ(1, Count());
}

TEST_F(DictionaryTest, ClearAndDestructionReleaseEveryKeyAndValue) {
  ObjectRef key = Text("k"), value = Int(5);
  Set(key, value);
  SetInts(1, 100);
  dictionaryRemoveAll(d());
  // A count of 1 means that only the test's own reference is left.
  EXPECT_EQ(1, RefCount(key));
  EXPECT_EQ(1, RefCount(value));
  Set(key, value);
  mDictionary.Reset();
  EXPECT_EQ(1, RefCount(key));
  EXPECT_EQ(1, RefCount(value));
}

}  // namespace
