// The owning reference: how many references each operation takes and gives
// back, and that an assignment shows the new object before the old one goes.
#include "objects/core/ObjectRef.h"

#include <gtest/gtest.h>

#include <utility>

#include "ObjectTestSupport.h"

namespace {

ObjectRef* gWatched = nullptr;
RuntimeObject* gSeenByDestructor = reinterpret_cast<RuntimeObject*>(1);

void RecordWatched(RuntimeObject*) { gSeenByDestructor = gWatched ? gWatched->Get() : nullptr; }

class ObjectRefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plain = MakeClass("RefPlain", nullptr, 24);
    watching = MakeClass("RefWatching", nullptr, 24);
    watching->destructor = RecordWatched;
  }
  RuntimeClass* plain = nullptr;
  RuntimeClass* watching = nullptr;
};

TEST_F(ObjectRefTest, EachOperationCountsAsItSays) {
  RuntimeObject* o = RuntimeNewObject(plain);  // 1: ours
  {
    ObjectRef shared(o);
    EXPECT_EQ(2, o->refCount);
    ObjectRef copy = shared;
    EXPECT_EQ(3, o->refCount);
    ObjectRef moved = std::move(copy);
    EXPECT_EQ(3, o->refCount);
    EXPECT_EQ(nullptr, copy.Get());
    RuntimeObject* handed = moved.Extract();  // a reference for the caller
    EXPECT_EQ(handed, o);
    EXPECT_EQ(4, o->refCount);
    RuntimeUnlockObject(handed);
    RuntimeObject* released = moved.Release();  // the reference changes hands
    EXPECT_EQ(3, o->refCount);
    EXPECT_FALSE(moved);
    ObjectRef adopted = ObjectRef::Adopt(released);
    EXPECT_EQ(3, o->refCount);
    adopted = adopted;  // assigning to itself keeps it
    EXPECT_EQ(3, o->refCount);
    adopted = ObjectRef();
    EXPECT_EQ(2, o->refCount);
  }
  EXPECT_EQ(1, o->refCount);
  RuntimeUnlockObject(o);
}

TEST_F(ObjectRefTest, NullIsAnEmptyReference) {
  ObjectRef none(nullptr);
  EXPECT_FALSE(none);
  EXPECT_EQ(nullptr, none.Extract());
  ObjectRef copy = none;
  copy.Reset();
  EXPECT_EQ(nullptr, ObjectRef::Adopt(nullptr).Release());
}

TEST_F(ObjectRefTest, TheOldObjectGoesAfterTheNewOneIsStored) {
  ObjectRef held = ObjectRef::Adopt(RuntimeNewObject(watching));
  RuntimeObject* next = RuntimeNewObject(plain);
  gWatched = &held;
  held = ObjectRef::Adopt(next);  // the last reference to the first object
  EXPECT_EQ(next, gSeenByDestructor);
  EXPECT_EQ(1, next->refCount);

  RuntimeObject* first = RuntimeNewObject(watching);
  held = ObjectRef::Adopt(first);
  gSeenByDestructor = reinterpret_cast<RuntimeObject*>(1);
  held.Reset();  // the destructor sees an empty reference
  EXPECT_EQ(nullptr, gSeenByDestructor);
  gWatched = nullptr;
}

}  // namespace
