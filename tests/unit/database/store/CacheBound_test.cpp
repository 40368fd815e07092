// The bound of the block cache: a transaction larger than the cache writes
// blocks out before its commit, their originals journaled first, and still
// commits, rolls back or fails to commit as a whole; an open scan goes on
// where it stood.
#include <gtest/gtest.h>

#include "database/StoreSamples.h"
#include "database/store/Journal.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

// Rows keyed first, second ... with a text long enough that a few hundred
// fill many blocks.
bool AddRows(qndbFile* file, int first, int count, const std::string& text) {
  for (int i = first; i < first + count; i++)
    if (!AddRow(file, "t", kKey, Row({Int(1, i), Text(2, text + std::to_string(i))}), true) ||
        !TrimBlockCache(file))
      return false;
  return true;
}

std::vector<std::pair<int, std::string>> Contents(qndbFile* file) {
  std::vector<std::string> rows;
  EXPECT_TRUE(ReadRows(file, "t", kKey, &rows));
  std::vector<std::pair<int, std::string>> contents;
  for (const std::string& row : rows) contents.push_back({IntColumn(row, 1), TextColumn(row, 2)});
  return contents;
}

class CacheBoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("bound.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    ASSERT_TRUE(AddRows(file, 0, 400, std::string(300, 'o')));
    ASSERT_TRUE(CommitTransaction(file));
    committed = Contents(file);
    committedBytes = ReadFileBytes(path);
    SetBlockCacheLimit(file, 8);
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  // Changes every committed row and adds as many again: far more blocks
  // than the cache holds.
  void LargeTransaction() {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    int seen = 0;
    while (tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      std::string row = Row({Int(1, key), Text(2, std::string(280, 'n') + std::to_string(key))});
      ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
      // The scan's blocks leave the cache under it.
      ASSERT_TRUE(TrimBlockCache(file));
      seen++;
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
    EXPECT_EQ(seen, 400);
    ASSERT_TRUE(AddRows(file, 1000, 400, std::string(300, 'a')));
    EXPECT_LE(file->cachedBlocks, 8u);
    // Blocks went out: their originals are in the journal already.
    EXPECT_TRUE(FileExists(qndb::JournalPath(path)));
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  std::vector<std::pair<int, std::string>> committed;
  std::string committedBytes;
};

TEST_F(CacheBoundTest, CommitKeepsEveryChange) {
  LargeTransaction();
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_FALSE(FileExists(qndb::JournalPath(path)));
  std::vector<std::pair<int, std::string>> expected;
  for (int i = 0; i < 400; i++) expected.push_back({i, std::string(280, 'n') + std::to_string(i)});
  for (int i = 1000; i < 1400; i++) expected.push_back({i, std::string(300, 'a') + std::to_string(i)});
  EXPECT_EQ(Contents(file), expected);
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->recovery.needed);
  EXPECT_EQ(Contents(file), expected);
}

TEST_F(CacheBoundTest, RollbackPutsTheFileBackAsItWas) {
  LargeTransaction();
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_FALSE(FileExists(qndb::JournalPath(path)));
  EXPECT_EQ(Contents(file), committed);
  // Byte for byte past the header (its transaction number moves on).
  std::string bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), committedBytes.size());
  EXPECT_TRUE(bytes.compare(64, std::string::npos, committedBytes, 64, std::string::npos) == 0);
  // And the file goes on: a transaction after it commits.
  ASSERT_TRUE(AddRows(file, 2000, 3, "after"));
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(Contents(file).size(), committed.size() + 3);
}

TEST_F(CacheBoundTest, AKillBeforeTheCommitLeavesTheLastCommit) {
  LargeTransaction();
  // What a program killed now leaves: the file and journal as they are.
  std::string copy = folder.File("killed.db");
  ASSERT_TRUE(WriteFileBytes(copy, ReadFileBytes(path)));
  ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), ReadFileBytes(qndb::JournalPath(path))));
  qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->recovery.journalRestored);
  EXPECT_EQ(Contents(reopened), committed);
  EXPECT_TRUE(CloseDatabaseFile(reopened));
  EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));
}

}  // namespace
