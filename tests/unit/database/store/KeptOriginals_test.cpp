// What one statement that changes every row of a table the cache holds
// keeps in memory: its undo (the savepoint's images) up to a quarter of the
// cache's bound, the rest in its spill file, and the originals the journal
// needs one batch at a time, the batches going to the journal as they fill;
// the commit then reads nothing, and the statement can still be undone.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/StoreSamples.h"
#include "database/store/Journal.h"
#include "database/store/Savepoint.h"
#include "database/store/StreamIO.h"
#include "database/store/TransactionJournal.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});
const int kRows = 1100;  // some forty blocks

std::string SampleRow(int key, char fill) {
  return Row({Int(1, key), Text(2, std::string(280, fill) + std::to_string(key))});
}

class KeptOriginalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("kept.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    for (int i = 0; i < kRows; i++)
      ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(i, 'o'), true));
    ASSERT_TRUE(CommitTransaction(file));
    SetBlockCacheLimit(file, 64);
    ASSERT_GT(file->cachedBlocks, 32u);
    ASSERT_LT(file->cachedBlocks, 64u);
  }
  void TearDown() override {
    qndb::ClearFaultPlan();
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  // Every row of t with its text's first letter.
  std::string Contents() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(file, "t", kKey, &rows));
    std::string contents;
    for (const std::string& r : rows)
      contents += std::to_string(IntColumn(r, 1)) + TextColumn(r, 2).substr(0, 1) + " ";
    return contents;
  }
  std::string Expected(int changedUpTo, char fill) {
    std::string contents;
    for (int i = 0; i < kRows; i++)
      contents += std::to_string(i) + (i < changedUpTo ? fill : 'o') + " ";
    return contents;
  }
  // Row 0 changed, then a statement that changes every row, its memory
  // looked at after each; the plan's faults come in the statement.
  void ChangeEveryRowInAStatement(const qndb::FaultPlan* plan = nullptr) {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->StepMatching());
    std::string row = SampleRow(0, 'f');
    ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
    delete tree;

    ASSERT_TRUE(BeginSavepoint(file));
    if (plan) qndb::SetFaultPlan(*plan);
    tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    size_t mostOriginals = 0;
    uint32_t mostUndo = 0;
    int key = 0;
    while (tree->StepMatching()) {
      row = SampleRow(key++, 's');
      ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
      mostOriginals = std::max(mostOriginals, file->originals.Count());
      mostUndo = std::max(mostUndo, file->savepoint->inMemory);
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
    EXPECT_EQ(key, kRows);
    EXPECT_LT(mostOriginals, qndb::OriginalsBatch(file));
    EXPECT_LE(mostUndo, file->cacheLimit / 4);
    // The rest of the undo went to its spill file, the originals to the
    // journal; no block of the transaction is in the file yet.
    EXPECT_NE(file->savepoint->spill, nullptr);
    EXPECT_TRUE(FileExists(qndb::JournalPath(path)));
    EXPECT_FALSE(file->spilled);
  }
  // Commits, reading the originals not kept (none unless said), and checks
  // the contents there and after an open.
  void CommitAndCheck(const std::string& expected, uint64_t originalsRead = 0) {
    uint64_t reads = qndb::StoreIo().reads;
    ASSERT_TRUE(CommitTransaction(file));
    EXPECT_EQ(qndb::StoreIo().reads - reads, originalsRead);
    EXPECT_FALSE(FileExists(qndb::JournalPath(path)));
    EXPECT_EQ(Contents(), expected);
    EXPECT_TRUE(CloseDatabaseFile(file));
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->recovery.needed);
    EXPECT_EQ(Contents(), expected);
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
};

TEST_F(KeptOriginalsTest, AStatementKeepsABatchOfOriginalsAndItsUndoBounded) {
  ChangeEveryRowInAStatement();
  ReleaseSavepoint(file);
  CommitAndCheck(Expected(kRows, 's'));
}

TEST_F(KeptOriginalsTest, AStatementUndoneLeavesTheTransactionsEarlierChange) {
  ChangeEveryRowInAStatement();
  bool undone = false;
  ASSERT_TRUE(RollbackToSavepoint(file, &undone));
  EXPECT_TRUE(undone);
  EXPECT_EQ(Contents(), Expected(1, 'f'));
  CommitAndCheck(Expected(1, 'f'));
}

// A batch of originals that cannot be written is given up: those blocks'
// originals are read from the file at the commit, which still holds them.
TEST_F(KeptOriginalsTest, ABatchThatCannotBeWrittenIsReadAgainAtTheCommit) {
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultWrite;
  plan.failAt = 1;  // the first batch's
  ChangeEveryRowInAStatement(&plan);
  EXPECT_EQ(qndb::FaultsInjected(), 1u);
  qndb::ClearFaultPlan();
  ReleaseSavepoint(file);
  CommitAndCheck(Expected(kRows, 's'), qndb::OriginalsBatch(file));
}

// When the journal cannot be written at all, the commit says so, and the
// file keeps its last commit.
TEST_F(KeptOriginalsTest, AJournalThatCannotBeWrittenFailsTheCommit) {
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultWrite;
  plan.failAt = 1;
  plan.persistent = true;
  ChangeEveryRowInAStatement(&plan);
  ReleaseSavepoint(file);
  EXPECT_FALSE(CommitTransaction(file));
  EXPECT_EQ(StoreError(file).code, kStoreWriteFailed);
  qndb::ClearFaultPlan();
  EXPECT_EQ(Contents(), Expected(0, 'o'));
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Contents(), Expected(0, 'o'));
}

}  // namespace
