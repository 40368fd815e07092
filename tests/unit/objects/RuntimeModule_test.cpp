/*
 * Exercises the debug module that lists live objects by index, newest first and without itself.
 * Tests create and release objects through ObjectRef, then ask the module for the count, class
 * name, reference count, address or ID at an index. They also check that its remembered walking
 * position follows the list as it changes.
 */
#include <gtest/gtest.h>

#include <set>

#include "ObjectTestSupport.h"
#include "objects/core/ObjectRef.h"
#include "objects/introspection/RuntimeModule.h"
#include "objects/classes/DefinitionQueries.h"

namespace {

class RuntimeModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = ObjectRef::Adopt(RuntimeDebugInstance());
    thing = MakeClass("Thing", nullptr, 24);
  }
  ObjectRef module;
  RuntimeClass* thing;
};

TEST_F(RuntimeModuleTest, CountsLiveObjectsOtherThanItself) {
  // Other objects may already be alive, so the test counts from this baseline.
  int32_t before = RuntimeDebugObjectCount(module.Get());
  {
    ObjectRef a = ObjectRef::Adopt(RuntimeNewObject(thing));
    ObjectRef b = ObjectRef::Adopt(RuntimeNewObject(thing));
    EXPECT_EQ(RuntimeDebugObjectCount(module.Get()), before + 2);
    // The newest object comes first; the module itself is never listed.
    string name = string::Adopt(RuntimeDebugObjectClass(module.Get(), 0));
    EXPECT_STREQ(name.CString(), "Thing");
    EXPECT_EQ(RuntimeDebugObjectRefs(module.Get(), 0), 1);
    for (int32_t i = 0; i < RuntimeDebugObjectCount(module.Get()); ++i)
      EXPECT_NE(RuntimeDebugObjectAt(module.Get(), i), module.Get());
  }
  EXPECT_EQ(RuntimeDebugObjectCount(module.Get()), before);
  // With before objects left, index before is the first one past the end; it gives null, as a
  // negative index gives 0 for the ID.
  EXPECT_EQ(RuntimeDebugObjectClass(module.Get(), before), nullptr);
  EXPECT_EQ(RuntimeDebugObjectID(module.Get(), -1), 0);
}

TEST_F(RuntimeModuleTest, OneInstanceSharedByEveryCaller) {
  ObjectRef again = ObjectRef::Adopt(RuntimeDebugInstance());
  EXPECT_EQ(again.Get(), module.Get());
  // One reference belongs to the fixture and one to again; the runtime holds no counted reference
  // of its own to the shared instance.
  EXPECT_EQ(module->refCount, 2);
}

TEST_F(RuntimeModuleTest, WalkingBackAndForthGivesTheSameObjects) {
  ObjectRef made[3];
  for (ObjectRef& o : made) o = ObjectRef::Adopt(RuntimeNewObject(thing));
  RuntimeObject* seen[3];
  for (int32_t i = 0; i < 3; ++i) seen[i] = RuntimeDebugObjectAt(module.Get(), i);
  EXPECT_EQ(seen[0], made[2].Get());
  EXPECT_EQ(seen[2], made[0].Get());
  // Indices 1, 0 and then 2 step backward and skip forward from the last place, which must find
  // the same objects as the straight walk.
  EXPECT_EQ(RuntimeDebugObjectAt(module.Get(), 1), seen[1]);
  EXPECT_EQ(RuntimeDebugObjectAt(module.Get(), 0), seen[0]);
  EXPECT_EQ(RuntimeDebugObjectAt(module.Get(), 2), seen[2]);
}

// The remembered position must not outlive the object it points at.
TEST_F(RuntimeModuleTest, PositionIsDroppedWhenTheListChanges) {
  ObjectRef older = ObjectRef::Adopt(RuntimeNewObject(thing));
  ObjectRef newest = ObjectRef::Adopt(RuntimeNewObject(thing));
  EXPECT_EQ(RuntimeDebugObjectAt(module.Get(), 0), newest.Get());
  newest.Reset();
  EXPECT_EQ(RuntimeDebugObjectAt(module.Get(), 0), older.Get());
  // The listing takes no reference of its own: after RuntimeDebugObjectAt returned older, the
  // count is still 1.
  EXPECT_EQ(RuntimeDebugObjectRefs(module.Get(), 0), 1);
}

TEST_F(RuntimeModuleTest, IDsAreStableAndDistinct) {
  ObjectRef made[8];
  for (ObjectRef& o : made) o = ObjectRef::Adopt(RuntimeNewObject(thing));
  std::set<int32_t> ids;
  for (int32_t i = 0; i < 8; ++i) {
    int32_t id = RuntimeDebugObjectID(module.Get(), i);
    EXPECT_EQ(id, RuntimeDebugObjectID(module.Get(), i));
    // The ID is not simply the object's address as a 32-bit number.
    EXPECT_NE(id, (int32_t)(uintptr_t)RuntimeDebugObjectAt(module.Get(), i));
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 8u);
}

TEST_F(RuntimeModuleTest, AClassWithoutNameIsReported) {
  FailureCapture failures;
  RuntimeClass* nameless = MakeClass("x", nullptr, 24);
  // The class owns one reference to its name, which has to be given back before the pointer is
  // cleared.
  RuntimeUnlockString(nameless->className);
  nameless->className = nullptr;
  ObjectRef o = ObjectRef::Adopt(RuntimeNewObject(nameless));
  EXPECT_EQ(RuntimeDebugObjectClass(module.Get(), 0), nullptr);
  EXPECT_TRUE(failures.Saw("defn->name"));
}

TEST(RuntimeObjectIsaDefinition, InstancesOfTheClassAndItsSubclasses) {
  ObjectRef module = ObjectRef::Adopt(RuntimeDebugInstance());
  RuntimeClass* sub = MakeClass("RuntimeSub", module->runtimeClass, 28);
  ObjectRef derived = ObjectRef::Adopt(RuntimeNewObject(sub));
  ObjectRef other = ObjectRef::Adopt(RuntimeNewObject(MakeClass("Unrelated", nullptr, 24)));
  EXPECT_TRUE(RuntimeObjectIsaDefinition(module.Get(), RuntimeModuleClassDefinition()));
  EXPECT_TRUE(RuntimeObjectIsaDefinition(derived.Get(), RuntimeModuleClassDefinition()));
  EXPECT_FALSE(RuntimeObjectIsaDefinition(other.Get(), RuntimeModuleClassDefinition()));
  EXPECT_FALSE(RuntimeObjectIsaDefinition(nullptr, RuntimeModuleClassDefinition()));
}

}  // namespace
