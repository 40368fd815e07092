/*
 * Checks the collection through its entry points: adding, counting, and finding or removing
 * elements by key or by an index that starts at one. The fixture makes a fresh collection and
 * three Integer values for each test, and the Item helpers adopt the reference a lookup returns,
 * so a lookup leaves no extra count behind.
 */
#include <gtest/gtest.h>

#include <string>

#include "LiveObjectTest.h"
#include "ValueClassTestSupport.h"
#include "builtins/data/Collection.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantBoxes.h"

namespace {

class CollectionTest : public LiveObjectTest {
 protected:
  void SetUp() override {
    LiveObjectTest::SetUp();
    mCollection = ObjectRef::Adopt(DefinitionNewInstance(CollectionClassDefinition()));
  }
  // The collection is released before the base class tears down; as a member it would otherwise
  // live until the fixture is destroyed, after TearDown.
  void TearDown() override {
    mCollection.Reset();
    LiveObjectTest::TearDown();
  }
  RuntimeObject* c() const { return mCollection.Get(); }
  ObjectRef Item(int32_t i) { return ObjectRef::Adopt(collectionIdxItem(c(), i)); }
  ObjectRef Item(const char* key) {
    return ObjectRef::Adopt(collectionItem(c(), string(key).Storage()));
  }

  ObjectRef mCollection;
  ObjectRef a = ObjectRef::Adopt(intToVariant(1));
  ObjectRef b = ObjectRef::Adopt(intToVariant(2));
  ObjectRef x = ObjectRef::Adopt(intToVariant(3));
};

TEST_F(CollectionTest, KeysFindTheFirstMatchAndIndexesCountFromOne) {
  collectionAdd(c(), a.Get(), string("x").Storage());
  collectionAdd(c(), b.Get(), string("y").Storage());
  collectionAdd(c(), x.Get(), string("x").Storage());
  collectionAdd(c(), b.Get(), nullptr);
  EXPECT_EQ(4, collectionCount(c(), 0));
  EXPECT_EQ(a, Item("x"));
  EXPECT_EQ(a, Item("X"));  // keys compare without case
  EXPECT_EQ(a, Item(1));
  // Only the first "x" goes. The order is now b ("y"), x ("x"), b (no key), so index 1 moves on to
  // b and "x" finds its second element.
  collectionKeyRemove(c(), string("x").Storage());
  EXPECT_EQ(3, collectionCount(c(), 0));
  EXPECT_EQ(b, Item(1));
  EXPECT_EQ(x, Item("x"));
  EXPECT_EQ(b, Item(""));  // the element added without a key
  collectionIdxRemove(c(), 2);
  EXPECT_EQ(b, Item(2));
  EXPECT_EQ(nullptr, Item("x").Get());
}

TEST_F(CollectionTest, OnlyTheIndexFormsRaise) {
  // On an empty collection even index 1 is out of range.
  for (int32_t i : {0, 1}) {
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { EXPECT_EQ(nullptr, Item(i).Get()); }));
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { collectionIdxRemove(c(), i); }));
  }
  EXPECT_EQ(0, collectionCount(c(), 0));
  EXPECT_EQ("", RaisedClass([&] {
              EXPECT_EQ(nullptr, Item("k").Get());
              collectionKeyRemove(c(), string("k").Storage());
            }));
  collectionAdd(c(), a.Get(), nullptr);
  for (int32_t i : {0, 2, -1}) {
    EXPECT_EQ("OutOfBoundsException", RaisedClass([&] { Item(i); })) << i;
  }
  EXPECT_EQ(1, collectionCount(c(), 0));
}

TEST_F(CollectionTest, ValuesAreReleasedExactlyOnce) {
  collectionAdd(c(), a.Get(), string("k").Storage());
  collectionAdd(c(), b.Get(), nullptr);
  collectionAdd(c(), x.Get(), nullptr);
  // One reference is the fixture's, the other the collection's.
  EXPECT_EQ(2, RefCount(a));
  collectionKeyRemove(c(), string("k").Storage());
  // With the first element gone, index 1 names b, so only x stays in the collection.
  collectionIdxRemove(c(), 1);
  EXPECT_EQ(1, RefCount(a));
  EXPECT_EQ(1, RefCount(b));
  EXPECT_EQ(2, RefCount(x));
  mCollection.Reset();
  EXPECT_EQ(1, RefCount(x));
}

}  // namespace
