// Savepoints of the open transaction: rolling back to one leaves the file
// as it was when it began, whatever was changed since (rows added until
// leaves and roots split, deleted, replaced, a table made), also when the
// cache wrote those changes out early and its images went to the spill
// file; the transaction's earlier changes stay, to be committed or rolled
// back; one begun outside a transaction rolls it back.
#include <gtest/gtest.h>

#include "database/StoreSamples.h"
#include "database/store/Savepoint.h"
#include "database/store/StreamIO.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

std::string SampleRow(int key, const std::string& text) {
  return Row({Int(1, key), Text(2, text)});
}

class SavepointTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("savepoint.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    ASSERT_TRUE(CreateTableTree(file, string("u"), nullptr));
    for (int i = 0; i < 3000; i += 2) ASSERT_TRUE(Add(i, "committed"));
    ASSERT_TRUE(CommitTransaction(file));
  }
  void TearDown() override {
    qndb::ClearFaultPlan();
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  bool Add(int key, const std::string& text) {
    return AddRow(file, "t", kKey, SampleRow(key, text + std::string(key % 90, '.')), true);
  }
  // Every live row of t and the table names, as text.
  std::string State() {
    std::vector<std::string> rows, names;
    EXPECT_TRUE(ReadRows(file, "t", kKey, &rows));
    EXPECT_TRUE(TableNames(file, &names));
    std::string state;
    for (const std::string& r : rows)
      state += std::to_string(IntColumn(r, 1)) + "=" + TextColumn(r, 2) + ";";
    for (const std::string& n : names) state += "[" + n + "]";
    return state;
  }
  // Between two changes, as the engine between two calls.
  void Trim() { ASSERT_TRUE(TrimBlockCache(file)); }
  // What a statement might change: rows added (splitting leaves and the
  // root), deleted, replaced, and a table made.
  void Change(bool trim) {
    for (int i = 1; i < 3000; i += 2) {
      ASSERT_TRUE(Add(i, "new"));
      if (trim) Trim();
    }
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    while (tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int32_t key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      if (key % 7 == 0) {
        ASSERT_TRUE(tree->DeleteCurrent());
      } else if (key % 11 == 0) {
        std::string row = SampleRow(key, "replaced");
        ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
      }
      if (trim) Trim();
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
    ASSERT_TRUE(CreateTableTree(file, string("made"), nullptr));
    // Rows of another table, so that a small cache writes out and gives up
    // every block of t, its index blocks naming blocks made since too.
    for (int i = 0; trim && i < 600; i++) {
      ASSERT_TRUE(AddRow(file, "u", kKey, SampleRow(i, std::string(100, 'u')), true));
      Trim();
    }
  }
  void Reopen() {
    ASSERT_TRUE(CloseDatabaseFile(file));
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
};

TEST_F(SavepointTest, RollingBackKeepsWhatTheTransactionChangedBefore) {
  for (bool small : {false, true}) {
    SCOPED_TRACE(small ? "a cache of 8 blocks" : "the whole transaction in the cache");
    if (small) SetBlockCacheLimit(file, 8);
    int base = small ? 6000 : 5000;
    ASSERT_TRUE(Add(base + 1, "before the savepoint"));
    ASSERT_TRUE(Add(base + 3, "before the savepoint"));
    if (small) Trim();
    std::string before = State();
    ASSERT_TRUE(BeginSavepoint(file));
    EXPECT_FALSE(BeginSavepoint(file));  // one at a time
    Change(small);
    ASSERT_NE(State(), before);
    // Reading the rows brought their blocks back: out again, as between two
    // calls of the engine, after those of u (t's index blocks go too).
    if (small) {
      std::vector<std::string> rows;
      ASSERT_TRUE(ReadRows(file, "u", kKey, &rows));
      Trim();
      ASSERT_LE(file->cachedBlocks, 8u);
    }
    // More blocks changed than a quarter of the small cache: images in the
    // spill file too.
    EXPECT_EQ(file->savepoint->spill != nullptr, small);
    bool undone = false;
    ASSERT_TRUE(RollbackToSavepoint(file, &undone)) << StoreError(file).message;
    EXPECT_TRUE(undone);
    EXPECT_EQ(State(), before);
    // The transaction goes on, and commits what it had.
    ASSERT_TRUE(Add(base + 5, "after"));
    ASSERT_TRUE(CommitTransaction(file));
    std::string committed = State();
    Reopen();
    EXPECT_EQ(State(), committed);
    EXPECT_FALSE(Add(base + 5, "again"));
  }
}

TEST_F(SavepointTest, ReleasingKeepsTheChangesAndARollbackStillUndoesThem) {
  std::string committed = State();
  ASSERT_TRUE(Add(4001, "first"));
  ASSERT_TRUE(BeginSavepoint(file));
  Change(false);
  std::string changed = State();
  ReleaseSavepoint(file);
  EXPECT_EQ(State(), changed);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_EQ(State(), committed);
}

TEST_F(SavepointTest, OneBegunOutsideATransactionRollsItBack) {
  std::string committed = State();
  ASSERT_FALSE(file->transactionOpen);
  ASSERT_TRUE(BeginSavepoint(file));
  Change(false);
  bool undone = false;
  ASSERT_TRUE(RollbackToSavepoint(file, &undone));
  EXPECT_TRUE(undone);
  EXPECT_FALSE(file->transactionOpen);
  EXPECT_EQ(State(), committed);
  // Nothing changed since it began: nothing to undo.
  ASSERT_TRUE(BeginSavepoint(file));
  ASSERT_TRUE(RollbackToSavepoint(file, &undone));
  EXPECT_FALSE(undone);
}

// A change that failed half way (the cache could not write out the blocks)
// bars the transaction from committing; undoing the statement lifts it, the
// file being as it was before the statement.
TEST_F(SavepointTest, UndoingAStatementThatFailedHalfWayLetsTheTransactionGoOn) {
  SetBlockCacheLimit(file, 8);
  ASSERT_TRUE(Add(4001, "first"));
  Trim();
  std::string before = State();
  ASSERT_TRUE(BeginSavepoint(file));
  for (int i = 1; i < 3000; i += 2) ASSERT_TRUE(Add(i, "new"));
  ASSERT_GT(file->cachedBlocks, file->cacheLimit);
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultWrite;
  plan.failAt = 1;
  qndb::SetFaultPlan(plan);
  EXPECT_FALSE(TrimBlockCache(file));
  qndb::ClearFaultPlan();
  EXPECT_TRUE(file->mustRollBack);
  ASSERT_TRUE(RollbackToSavepoint(file)) << StoreError(file).message;
  EXPECT_FALSE(file->mustRollBack);
  EXPECT_EQ(State(), before);
  ASSERT_TRUE(Add(4003, "after"));
  ASSERT_TRUE(CommitTransaction(file));
  std::string committed = State();
  Reopen();
  EXPECT_EQ(State(), committed);
}

// Images that cannot be read back leave the statement undone in part: the
// transaction must be rolled back, and is, to the last commit.
TEST_F(SavepointTest, AnUndoThatFailsBarsTheCommit) {
  std::string committed = State();
  SetBlockCacheLimit(file, 8);
  ASSERT_TRUE(Add(4001, "first"));
  ASSERT_TRUE(BeginSavepoint(file));
  Change(true);
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultRead;
  plan.failAt = 1;
  plan.persistent = true;
  qndb::SetFaultPlan(plan);
  EXPECT_FALSE(RollbackToSavepoint(file));
  qndb::ClearFaultPlan();
  EXPECT_NE(StoreError(file).code, 0);
  EXPECT_TRUE(file->mustRollBack);
  EXPECT_FALSE(CommitTransaction(file));
  EXPECT_EQ(State(), committed);
}

}  // namespace
