// Memory that runs out while the runtime adds an entry-point row: the row
// is reported and left out, the table stays whole, and a later add works.
#include <gtest/gtest.h>

#include "FailureCapture.h"
#include "runtime/linking/RelocEntry.h"
#include "support/memory/Memory.h"

namespace {

extern "C" void QNExhaustionEntry() {}

TEST(RuntimeExhaustion, AnEntryPointRowWithoutMemoryIsReportedAndLeftOut) {
  AddRelocEntry("QNExhaustionWarmUp", (void*)&QNExhaustionEntry);  // the name index exists
  int32_t rows = CountRelocEntries();
  {
    FailureCapture capture;
    FailAllocationAfter(1);  // the row: the name is looked up and kept without a copy
    AddRelocEntry("QNExhaustionRow", (void*)&QNExhaustionEntry);
    FailAllocationAfter(0);
    EXPECT_EQ(capture.Count("newEntry"), 1);
  }
  EXPECT_EQ(CountRelocEntries(), rows);
  EXPECT_EQ(FindRelocEntry("QNExhaustionRow"), nullptr);
  EXPECT_NE(FindRelocEntry("QNExhaustionWarmUp"), nullptr);

  AddRelocEntry("QNExhaustionRow", (void*)&QNExhaustionEntry);
  RelocEntry* row = FindRelocEntry("QNExhaustionRow");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->code, (void*)&QNExhaustionEntry);
  EXPECT_EQ(CountRelocEntries(), rows + 1);
}

}  // namespace
