// Keys of a unique table inserted where rows of those keys were deleted:
// the check for a live row of the key stops at the first index record of a
// greater key, so refilling a deleted range costs what a first load does,
// and the check still finds every live row of the key.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "database/StoreSamples.h"
#include "database/store/StreamIO.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

std::string SampleRow(int key, size_t textLength = 30) {
  return Row({Int(1, key), Text(2, std::string(textLength, (char)('a' + key % 26)))});
}

class TreeRefillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file = CreateDatabaseFileImage(string(folder.File("refill.db").c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    ASSERT_TRUE(CommitTransaction(file));
  }
  void TearDown() override {
    qndb::ClearFaultPlan();
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  // Deletes the live rows whose keys lie in [from, to).
  void DeleteRange(int from, int to) {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    while (tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int32_t key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      if (key >= from && key < to) ASSERT_TRUE(tree->DeleteCurrent());
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
  }
  std::vector<int32_t> Keys() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(file, "t", kKey, &rows));
    std::vector<int32_t> keys;
    for (const std::string& r : rows) keys.push_back(IntColumn(r, 1));
    return keys;
  }

  TempFolder folder;
  qndbFile* file = nullptr;
};

// With a cache of a few blocks, every leaf a check walks is read from the
// file: the rows put back read about nothing, where a walk over the rest
// of the deleted range read it all again for each row. The same whether
// the rows were deleted in the transaction that puts them back or in one
// committed before.
TEST_F(TreeRefillTest, KeysPutBackIntoADeletedRangeReadNoMoreThanTheirOwnLeaves) {
  const int kRows = 8000, kBack = 1500;
  for (int i = 0; i < kRows; i++) ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(i), true));
  ASSERT_TRUE(CommitTransaction(file));
  for (bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "the delete committed" : "in the delete's transaction");
    DeleteRange(0, kRows);
    if (committed) ASSERT_TRUE(CommitTransaction(file));
    SetBlockCacheLimit(file, 8);
    ASSERT_TRUE(TrimBlockCache(file));
    qndb::FaultPlan counting;
    counting.kinds = qndb::kFaultRead;
    counting.failAt = UINT64_MAX;
    qndb::SetFaultPlan(counting);
    for (int i = 0; i < kBack; i++) {
      ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(i), true)) << i;
      ASSERT_TRUE(TrimBlockCache(file));
    }
    uint64_t reads = qndb::FaultOperations();
    qndb::ClearFaultPlan();
    EXPECT_LT(reads, (uint64_t)kBack / 4);
    // Live rows of the keys are still found; deleted ones are no duplicates.
    for (int key : {0, kBack / 2, kBack - 1})
      EXPECT_FALSE(AddRow(file, "t", kKey, SampleRow(key), true)) << key;
    EXPECT_TRUE(AddRow(file, "t", kKey, SampleRow(kRows - 1), true));
    std::vector<int32_t> keys = Keys();
    ASSERT_EQ(keys.size(), (size_t)kBack + 1);
    for (int i = 0; i < kBack; i++) ASSERT_EQ(keys[i], i);
    EXPECT_EQ(keys.back(), kRows - 1);
    ASSERT_TRUE(CommitTransaction(file));
    SetBlockCacheLimit(file, DefaultBlockCacheLimit());
    // Back to every row for the second round.
    DeleteRange(kRows - 1, kRows);
    for (int i = kBack; i < kRows; i++) ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(i), true));
    ASSERT_TRUE(CommitTransaction(file));
  }
}

// Rows of many lengths (leaves split at the place and in the middle, roots
// grow) inserted, deleted in ranges, committed and rolled back at random:
// a unique insert is refused exactly when a live row has its key.
TEST_F(TreeRefillTest, ADuplicateIsFoundWhereverDeletedRowsLie) {
  std::mt19937 random(103);
  std::map<int32_t, size_t> live, committed;
  for (int step = 0; step < 6000; step++) {
    uint32_t what = random() % 100;
    if (what < 80) {
      int32_t key = (int32_t)(random() % 2500);
      size_t length = 1 + random() % 400;
      bool added = AddRow(file, "t", kKey, SampleRow(key, length), true);
      ASSERT_EQ(added, live.count(key) == 0) << "step " << step << " key " << key;
      if (added) live[key] = length;
    } else if (what < 95) {
      int32_t from = (int32_t)(random() % 2500), to = from + (int32_t)(random() % 300);
      DeleteRange(from, to);
      live.erase(live.lower_bound(from), live.lower_bound(to));
    } else if (what < 98) {
      ASSERT_TRUE(CommitTransaction(file));
      committed = live;
    } else {
      ASSERT_TRUE(RollbackTransaction(file));
      live = committed;
    }
  }
  std::vector<int32_t> keys = Keys(), expected;
  for (const auto& row : live) expected.push_back(row.first);
  EXPECT_EQ(keys, expected);
}

}  // namespace
