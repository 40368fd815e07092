// The global functions' rows take their routines from the entry-point
// table, which the whole program provides.
#include <gtest/gtest.h>

#include "objects/classes/MemberDeclarations.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "runtime/linking/RelocEntry.h"

namespace {

TEST(IntrinsicFunctions, EveryLinkNameWithARoutineResolvesToIt) {
  int withRoutine = 0;
  for (int32_t i = 0; i < IntrinsicFunctionCount(); i++) {
    const MemberRow* row = IntrinsicFunctionAt(i);
    ASSERT_NE(nullptr, row->linkName) << row->name;
    if (!row->routine) continue;
    withRoutine++;
    RelocEntry* entry = FindRelocEntry(row->linkName);
    ASSERT_NE(nullptr, entry) << row->linkName;
    EXPECT_EQ(row->routine, entry->code) << row->linkName;
  }
  EXPECT_GT(withRoutine, 0);
  EXPECT_NE(nullptr, FindIntrinsicFunction("_ScriptExecute")->routine);
  EXPECT_NE(nullptr, FindIntrinsicFunction("_UnhandledException")->routine);
}

}  // namespace
