// The database file: its layout when new, the header during and after a
// transaction, refusals of what is not a database file, read-only files,
// failed writes, and the block cache.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "database/StoreSamples.h"
#include "support/memory/PurgeableObject.h"

using namespace dbtest;

namespace {

uint32_t HeaderField(const std::string& bytes, size_t offset) {
  return qndb::Load32((const uint8_t*)bytes.data() + offset);
}

TEST(DatabaseFile, NewFileIsTheHeaderAndAnEmptyDirectoryBlock) {
  TempFolder folder;
  std::string path = folder.File("new.db");
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  std::string bytes = ReadFileBytes(path);  // on the disk before anything else
  ASSERT_EQ(bytes.size(), 64u + 8192u);
  EXPECT_EQ(bytes.substr(0, 8), std::string("\xFE\xED\xDB\xDB\0\0\0\1", 8));
  EXPECT_EQ(bytes.substr(8, 56), std::string(56, '\0'));
  const uint8_t* block = (const uint8_t*)bytes.data() + 64;
  EXPECT_EQ(qndb::BlockTag(block), QN_DB_TAG_DIRECTORY);
  EXPECT_EQ(qndb::BlockUsed(block), 0);
  EXPECT_TRUE(CloseDatabaseFile(file));

  qndbFile* again = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(again, nullptr);
  std::vector<std::string> names;
  EXPECT_TRUE(TableNames(again, &names));
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(again->recovery.needed);
  EXPECT_TRUE(CloseDatabaseFile(again));
}

TEST(DatabaseFile, FlagIsSetDuringATransactionAndClearedByCommitAndRollback) {
  TempFolder folder;
  std::string path = folder.File("flag.db");
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  std::string during = ReadFileBytes(path);
  EXPECT_EQ(HeaderField(during, 12), 1u);
  EXPECT_EQ(HeaderField(during, 8), CurrentTransaction(file));
  // The transaction's blocks are not in the file yet.
  EXPECT_EQ(during.size(), 64u + 8192u);
  ASSERT_TRUE(AddRow(file, "t", Columns({1}), Row({Int(1, 5)}), true));
  ASSERT_TRUE(CommitTransaction(file));
  std::string after = ReadFileBytes(path);
  EXPECT_EQ(HeaderField(after, 12), 0u);
  EXPECT_EQ(HeaderField(after, 16), file->nextRecordId);
  EXPECT_EQ(after.size(), 64u + 2 * 8192u);
  EXPECT_FALSE(FileExists(path + "-journal"));

  ASSERT_TRUE(AddRow(file, "t", Columns({1}), Row({Int(1, 6)}), true));
  EXPECT_EQ(HeaderField(ReadFileBytes(path), 12), 1u);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_EQ(HeaderField(ReadFileBytes(path), 12), 0u);
  EXPECT_TRUE(CloseDatabaseFile(file));
}

TEST(DatabaseFile, WhatIsNotADatabaseFileIsRefusedWithAnError) {
  TempFolder folder;
  std::string good = folder.File("good.db");
  ASSERT_TRUE(BuildSampleDatabase(good, 20));
  std::string sample = ReadFileBytes(good);
  struct Case {
    const char* what;
    std::string bytes;
    int32_t code;
  };
  auto with = [&](size_t offset, uint32_t value) {
    std::string b = sample;
    qndb::Store32((uint8_t*)&b[offset], value);
    return b;
  };
  Case cases[] = {
      {"empty", "", kStoreNotADatabase},
      {"text", "hello, this is not a database at all ....................................",
       kStoreNotADatabase},
      {"cut in the header", sample.substr(0, 40), kStoreDamaged},
      {"wrong magic", with(0, 0xFEEDDBDC), kStoreNotADatabase},
      {"version 2", with(4, 2), kStoreNotADatabase},
      {"flag of 2", with(12, 2), kStoreDamaged},
      {"directory root past the end", with(20, 4000), kStoreDamaged},
      {"no blocks", sample.substr(0, 64), kStoreDamaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = folder.File("case.db");
    ASSERT_TRUE(WriteFileBytes(path, c.bytes));
    qndbStoreError error;
    EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
    EXPECT_EQ(error.code, c.code) << error.message;
    EXPECT_FALSE(error.message.empty());
  }
  qndbStoreError error;
  EXPECT_EQ(OpenDatabaseFile(string(folder.File("missing.db").c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreCannotOpen);
  EXPECT_NE(error.message.find("No such file"), std::string::npos) << error.message;
}

TEST(DatabaseFile, AReadOnlyFileReadsAndRefusesEveryChange) {
  TempFolder folder;
  std::string path = folder.File("ro.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 50));
  if (!MakeUnwritable(path, true)) GTEST_SKIP() << "the file cannot be made unwritable";
  std::string before = ReadFileBytes(path);
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->readOnly);
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "people", Columns({2}), &rows));
  EXPECT_EQ(rows.size(), 50u);

  EXPECT_FALSE(AddRow(file, "people", Columns({2}), Row({Int(1, 1), Text(2, "new")}), true));
  EXPECT_EQ(StoreError(file).code, kStoreReadOnly);
  EXPECT_FALSE(CreateTableTree(file, string("t2"), nullptr));
  qndbTree* tree = FindTableTree(file, string("log"), nullptr, nullptr, 0);
  ASSERT_TRUE(tree->StepMatching());
  EXPECT_FALSE(tree->DeleteCurrent());
  delete tree;
  EXPECT_FALSE(file->transactionOpen);
  EXPECT_TRUE(CommitTransaction(file));  // nothing to commit
  EXPECT_TRUE(CloseDatabaseFile(file));
  EXPECT_TRUE(ReadFileBytes(path) == before);
  EXPECT_TRUE(MakeUnwritable(path, false));
}

// Writes past a size limit fail (EFBIG) instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    mOldHandler = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &mOld);
    rlimit l = mOld;
    l.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &l);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &mOld);
    signal(SIGXFSZ, mOldHandler);
  }

 private:
  rlimit mOld;
  void (*mOldHandler)(int);
};

TEST(DatabaseFile, AFailedCommitIsReportedAndRolledBack) {
  TempFolder folder;
  std::string path = folder.File("full.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 30));
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  std::vector<std::string> committed;
  ASSERT_TRUE(ReadRows(file, "people", Columns({2}), &committed));
  // Enough rows to need new blocks, which the limit refuses.
  for (int i = 0; i < 400; ++i)
    ASSERT_TRUE(AddRow(file, "people", Columns({2}),
                       Row({Int(1, i), Text(2, "extra " + std::to_string(i) + std::string(50, 'e'))}),
                       true));
  {
    FileSizeLimit limit(ReadFileBytes(path).size() + 8192);
    EXPECT_FALSE(CommitTransaction(file));
  }
  EXPECT_EQ(StoreError(file).code, kStoreWriteFailed);
  EXPECT_NE(StoreError(file).message.find("rolled back"), std::string::npos);
  EXPECT_FALSE(file->transactionOpen);
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "people", Columns({2}), &rows));
  EXPECT_EQ(rows, committed);
  // The file was put back as it was, and works on.
  ASSERT_TRUE(AddRow(file, "people", Columns({2}), Row({Int(1, 1), Text(2, "after")}), true));
  EXPECT_TRUE(CloseDatabaseFile(file));
  EXPECT_FALSE(FileExists(path + "-journal"));
  qndbFile* again = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->recovery.needed);
  ASSERT_TRUE(ReadRows(again, "people", Columns({2}), &rows));
  EXPECT_EQ(rows.size(), committed.size() + 1);
  EXPECT_TRUE(CloseDatabaseFile(again));
}

TEST(DatabaseFile, ReadingBlocksBeginsNoTransaction) {
  TempFolder folder;
  std::string path = folder.File("read.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 90));  // with committed deletions in "log"
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "log", "", &rows));
  EXPECT_EQ(rows.size(), 60u);
  EXPECT_FALSE(file->transactionOpen);
  EXPECT_EQ(HeaderField(ReadFileBytes(path), 12), 0u);
  // In memory the deleted rows are gone from the blocks already.
  qndbTree* log = FindTableTree(file, string("log"), nullptr, nullptr, 0);
  int all = 0;
  while (log->Step()) all++;
  delete log;
  EXPECT_EQ(all, 60);
  EXPECT_TRUE(CloseDatabaseFile(file));
}

TEST(DatabaseFile, TheCacheGivesBackOnlyBlocksNobodyNeeds) {
  TempFolder folder;
  std::string path = folder.File("cache.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 30));
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  uint8_t* pinned = GetBlock(file, 0);
  ASSERT_NE(pinned, nullptr);
  uint8_t* dirty = GetBlock(file, 1);
  ASSERT_TRUE(MarkDirty(dirty, file));
  ReleaseBlock(file, dirty);
  uint8_t* clean = GetBlock(file, 2);
  ReleaseBlock(file, clean);
  {
    qndbTree open(file, nullptr, nullptr, nullptr, 0);
    while (PurgeMemory()) {
    }
    EXPECT_EQ(file->cachedBlocks, 3u);  // trees keep places in blocks
  }
  while (PurgeMemory()) {
  }
  EXPECT_NE(qndb::FindEntry(file, 0), nullptr);  // pinned
  EXPECT_NE(qndb::FindEntry(file, 1), nullptr);  // changed in the transaction
  EXPECT_EQ(qndb::FindEntry(file, 2), nullptr);
  ReleaseBlock(file, pinned);
  EXPECT_TRUE(RollbackTransaction(file));
  EXPECT_TRUE(CloseDatabaseFile(file));
}

TEST(DatabaseFile, BlockNumbersOutsideTheFileAreRefused) {
  TempFolder folder;
  std::string path = folder.File("n.db");
  qndbFile* file = CreateDatabaseFileImage(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(GetBlock(file, 1), nullptr);
  EXPECT_EQ(StoreError(file).code, kStoreDamaged);
  EXPECT_EQ(GetBlock(file, 0xFFFFFFFFu), nullptr);
  EXPECT_TRUE(CloseDatabaseFile(file));
}

}  // namespace
