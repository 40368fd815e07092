// The bound of the block cache: a transaction larger than the cache writes
// blocks out before its commit, their originals journaled first, and still
// commits, rolls back or fails to commit as a whole; an open scan goes on
// where it stood.
#include <gtest/gtest.h>

#include "database/JournalSamples.h"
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
    // The scan's blocks leave the cache under it.
    ASSERT_NO_FATAL_FAILURE(UpdateEveryRow(std::string(280, 'n'), 400));
    EXPECT_EQ(updated, 400);
    ASSERT_TRUE(AddRows(file, 1000, 400, std::string(300, 'a')));
    EXPECT_LE(file->cachedBlocks, 8u);
    // Blocks went out: their originals are in the journal already.
    EXPECT_TRUE(FileExists(qndb::JournalPath(path)));
  }

  // Gives every row the text (and its key), the cache trimmed after each of
  // the first `trimmed` rows; `updated` counts the rows.
  void UpdateEveryRow(const std::string& text, int trimmed) {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    for (updated = 0; tree->StepMatching(); updated++) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int key = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      std::string row = Row({Int(1, key), Text(2, text + std::to_string(key))});
      ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
      if (updated < trimmed) ASSERT_TRUE(TrimBlockCache(file));
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
  }

  TempFolder folder;
  std::string path;
  int updated = 0;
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

// A journal cut short at a batch boundary (damaged, copied in part, or
// kept by a file system that keeps a file's data without its new length).
// Blocks written into the file depend on every batch the header binds: a
// journal cut before the last of them is refused, the file and the journal
// left as they are, the refusal naming the journal and the batches
// missing; one cut only of later batches (whose blocks were never written)
// restores the last commit. A header as a build before the count left it
// (no count, the check alone) still has its whole journal played back.
TEST_F(CacheBoundTest, AJournalCutAtAnyBatchIsPlayedBackWholeOrRefused) {
  ASSERT_TRUE(AddRows(file, 400, 1000, std::string(300, 'c')));
  ASSERT_TRUE(CommitTransaction(file));
  committed = Contents(file);
  // Half of the rows changed with the cache kept to its bound (blocks
  // written out, the header binding the journal each time), the other half
  // with the cache left to grow (originals kept, batches the header does
  // not bind yet).
  ASSERT_NO_FATAL_FAILURE(UpdateEveryRow(std::string(290, 'u'), 700));
  std::string fileBytes = ReadFileBytes(path);
  std::string journalBytes = ReadFileBytes(qndb::JournalPath(path));
  std::vector<size_t> ends = JournalBatchEnds(journalBytes);
  uint32_t bound = qndb::Load32((const uint8_t*)fileBytes.data() + 56);
  ASSERT_EQ(qndb::Load32((const uint8_t*)fileBytes.data() + 12), 2u);
  ASSERT_GT(bound, 2u);
  ASSERT_GT(ends.size(), (size_t)bound) << "no batch after those bound";

  std::string copy = folder.File("cut.db"), copyJournal = qndb::JournalPath(copy);
  int refused = 0;
  for (size_t kept = 0; kept <= ends.size(); kept++) {
    SCOPED_TRACE(std::to_string(kept) + " batches of " + std::to_string(ends.size()) + ", " +
                 std::to_string(bound) + " bound");
    std::string cut = journalBytes.substr(0, kept ? ends[kept - 1] : qndb::kJournalHeadLength);
    ASSERT_TRUE(WriteFileBytes(copy, fileBytes));
    ASSERT_TRUE(WriteFileBytes(copyJournal, cut));
    qndbStoreError error;
    qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()), &error);
    if (kept >= bound) {
      ASSERT_NE(reopened, nullptr) << error.message;
      EXPECT_EQ(Contents(reopened), committed);
      EXPECT_TRUE(CloseDatabaseFile(reopened));
      EXPECT_FALSE(FileExists(copyJournal));
      continue;
    }
    refused++;
    EXPECT_EQ(reopened, nullptr);
    EXPECT_EQ(error.code, kStoreUnrecoverable);
    std::string missing = "holds " + std::to_string(kept) +
                          (kept == 1 ? " whole batch" : " whole batches") + " of the " +
                          std::to_string(bound) + " that blocks written into the file depend on";
    EXPECT_NE(error.message.find("its journal " + copyJournal + " " + missing), std::string::npos)
        << error.message;
    EXPECT_TRUE(ReadFileBytes(copy) == fileBytes);
    EXPECT_TRUE(ReadFileBytes(copyJournal) == cut);
  }
  EXPECT_EQ(refused, (int)bound);

  // The header without the count, as a build before it wrote it.
  std::string old = fileBytes;
  old.replace(56, 8, std::string(8, '\0'));
  ASSERT_TRUE(WriteFileBytes(copy, old));
  ASSERT_TRUE(WriteFileBytes(copyJournal, journalBytes));
  qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Contents(reopened), committed);
  EXPECT_TRUE(CloseDatabaseFile(reopened));
}

}  // namespace
