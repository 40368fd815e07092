/*
 * Checks that an object cursor fetches its objects lazily through an event handler and keeps them.
 * The fixture makes three items and a subclass of the cursor class whose first event slot may hold
 * HandOutThree, which hands out gItems in turn and counts its calls in gCalls. The tests read that
 * counter to see when the cursor asks again, and the reference counts to see what it holds.
 */
#include <gtest/gtest.h>

#include "ObjectTestSupport.h"
#include "objects/introspection/ObjectCursor.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

RuntimeObject* gItems[3];
int32_t gCalls;

// Each object is locked before it is returned, so the caller receives a reference of its own. The
// fourth call and later ones return null, which ends the sequence.
extern "C" RuntimeObject* HandOutThree(RuntimeObject*) {
  ++gCalls;
  if (gCalls > 3) return nullptr;
  RuntimeObject* next = gItems[gCalls - 1];
  RuntimeLockObject(next);
  return next;
}

class ObjectCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = 0;
    RuntimeClass* item = MakeClass("Item", nullptr, 24);
    for (RuntimeObject*& o : gItems) o = RuntimeNewObject(item);
    base = DefinitionRuntimeClass(ObjectCursorClassDefinition());
    ASSERT_NE(base, nullptr);
  }
  void TearDown() override {
    // Drops the reference from creation. The cursors are locals of the test bodies, so they have
    // released theirs by now.
    for (RuntimeObject* o : gItems) RuntimeUnlockObject(o);
  }
  // A subclass as compiled code makes one, with or without the handler.
  ObjectRef NewCursor(bool handled) {
    RuntimeClass* c = MakeClass("Sub", base, base->instanceSize, 0);
    c->eventCount = base->eventCount;
    for (int32_t i = 0; i < c->eventCount; ++i) c->eventTable[i] = base->eventTable[i];
    if (handled) c->eventTable[0].handler = (void*)HandOutThree;
    return ObjectRef::Adopt(RuntimeNewObject(c));
  }
  RuntimeClass* base;
};

TEST_F(ObjectCursorTest, WithoutAHandlerTheSequenceIsEmpty) {
  ObjectRef cursor = NewCursor(false);
  EXPECT_EQ(objectCursorCountGetter(cursor.Get()), 0);
  EXPECT_EQ(objectCursorGetItem(cursor.Get(), 1), nullptr);
}

TEST_F(ObjectCursorTest, AsksForEachObjectOnce) {
  ObjectRef cursor = NewCursor(true);
  ObjectRef second = ObjectRef::Adopt(objectCursorGetItem(cursor.Get(), 2));
  EXPECT_EQ(second.Get(), gItems[1]);
  EXPECT_EQ(gCalls, 2);
  // Items 1 and 2 were both fetched on the way to index 2, so neither request calls the handler.
  ObjectRef first = ObjectRef::Adopt(objectCursorGetItem(cursor.Get(), 1));
  ObjectRef again = ObjectRef::Adopt(objectCursorGetItem(cursor.Get(), 2));
  EXPECT_EQ(first.Get(), gItems[0]);
  EXPECT_EQ(again.Get(), gItems[1]);
  EXPECT_EQ(gCalls, 2);
  EXPECT_EQ(objectCursorCountGetter(cursor.Get()), 3);
  EXPECT_EQ(gCalls, 4);  // the third object, then nil
  EXPECT_EQ(objectCursorCountGetter(cursor.Get()), 3);
  EXPECT_EQ(objectCursorNextObject(cursor.Get()), nullptr);
  EXPECT_EQ(gCalls, 4);
}

TEST_F(ObjectCursorTest, IndexesBelowOneAskNothing) {
  ObjectRef cursor = NewCursor(true);
  EXPECT_EQ(objectCursorGetItem(cursor.Get(), 0), nullptr);
  EXPECT_EQ(objectCursorGetItem(cursor.Get(), -5), nullptr);
  EXPECT_EQ(gCalls, 0);
}

TEST_F(ObjectCursorTest, FreeingReleasesOneReferencePerObject) {
  ObjectRef cursor = NewCursor(true);
  objectCursorCountGetter(cursor.Get());
  // One reference belongs to gItems and one to the cursor.
  for (RuntimeObject* o : gItems) EXPECT_EQ(o->refCount, 2);
  cursor.Reset();
  for (RuntimeObject* o : gItems) EXPECT_EQ(o->refCount, 1);
}

}  // namespace
