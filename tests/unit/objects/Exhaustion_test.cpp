// Memory that runs out while the object model allocates: every caller that
// asks the guarded allocator for null on exhaustion raises the dialect's
// exception, hands back nothing, and leaves what it already had intact.
#include <gtest/gtest.h>

#include <functional>

#include "ArrayTestSupport.h"
#include "support/memory/Memory.h"

namespace {

struct Case {
  const char* what;
  uint32_t failing;  // which allocation of the call runs out (1: its first)
  std::function<bool()> call;  // true when the call handed back nothing
  const char* raised;
};

// The switch is armed inside the hook-capturing run, just before the call,
// so nothing else draws the failing allocation.
TEST(ObjectModelExhaustion, NullPathsRaiseAndHandBackNothing) {
  RuntimeClass* c = MakeClass("Exhausted", nullptr, 8);
  Case cases[] = {
      {"a new object", 1, [&] { return RuntimeNewObject(c) == nullptr; }, "NilObjectException"},
      {"a new class", 1, [] { return RuntimeNewClass(nullptr, 2, 0, 1, 0, 1) == nullptr; },
       "NilObjectException"},
      {"a method table", 1, [] { return RuntimeNewVtable(4) == nullptr; }, "NilObjectException"},
      // The array record comes first, then its elements' buffer.
      {"an array's elements", 2,
       [] { return CreateArray(1, kArrayKindInt32, 99) == nullptr; }, "OutOfMemoryException"},
  };
  // The first round also makes the exception classes, which stay.
  for (int round = 0; round < 2; ++round) {
    for (const Case& k : cases) {
      uint32_t liveBefore = RuntimeLiveObjectCount();
      uint32_t usedBefore = RuntimeDebugMemoryUsed();
      {
        bool nothing = false;
        std::string raised = RaisedBy([&] {
          FailAllocationAfter(k.failing);
          nothing = k.call();
          FailAllocationAfter(0);
        });
        EXPECT_TRUE(nothing) << k.what;
        EXPECT_EQ(raised, std::string(k.raised) + "\n") << k.what;
      }
      // The raised exception is gone once nobody handled it: no object and
      // no half-made record stays behind.
      EXPECT_EQ(RuntimeLiveObjectCount(), liveBefore) << k.what;
      if (round == 1) EXPECT_EQ(RuntimeDebugMemoryUsed(), usedBefore) << k.what;
    }
  }
}

// Growing an array without memory keeps its elements and bounds; removing
// one needs no memory at all.
TEST(ObjectModelExhaustion, ArraysKeepTheirElementsWhenTheyCannotGrow) {
  ArrayRef a(IntArray(kArrayKindInt32, {1, 2, 3}));
  struct Step {
    const char* what;
    std::function<void()> call;
    const char* raised;
    std::vector<int32_t> after;
  } steps[] = {
      {"Redim", [&] { CallSlot<void>(a.get(), kArraySlotRedim, 40); }, "OutOfMemoryException\n",
       {1, 2, 3}},
      {"Insert", [&] { CallSlot<void>(a.get(), kArraySlotInsert, 0, 9); },
       "OutOfMemoryException\n", {1, 2, 3}},
      {"Remove", [&] { CallSlot<void>(a.get(), kArraySlotRemove, 0); }, "", {2, 3}},
  };
  for (const Step& s : steps) {
    std::string raised = RaisedBy([&] {
      FailAllocationAfter(1);
      s.call();
      FailAllocationAfter(0);
    });
    EXPECT_EQ(raised, s.raised) << s.what;
    EXPECT_EQ(IntContents(a.get()), s.after) << s.what;
  }
}

}  // namespace
