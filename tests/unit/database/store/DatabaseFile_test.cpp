// The database file: its layout when new, the header during and after a
// transaction, refusals of what is not a database file, one opener at a
// time, read-only files, failed writes and syncs, and the block cache.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <map>

#include "database/StoreSamples.h"
#include "database/store/StreamIO.h"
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
  // No transaction yet; the database's identity, then zeros.
  EXPECT_EQ(bytes.substr(8, 16), std::string(16, '\0'));
  EXPECT_NE(bytes.substr(24, 16), std::string(16, '\0'));
  EXPECT_EQ(bytes.substr(40, 24), std::string(24, '\0'));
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
      {"flag of 3", with(12, 3), kStoreDamaged},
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
  // Paths that name no database file to open: each says why, and none is
  // waited on (a pipe opened for reading would wait for a writer).
  std::string pipe = folder.File("pipe.db");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  std::string cut = folder.File("cut.db");
  ASSERT_TRUE(WriteFileBytes(cut, sample.substr(0, sample.size() - 100)));
  struct Path {
    const char* what;
    std::string path;
    int32_t code;
    const char* says;
  };
  Path paths[] = {
      {"missing", folder.File("missing.db"), kStoreCannotOpen, "No such file"},
      {"a folder", folder.path, kStoreCannotOpen, "folder"},
      {"a pipe", pipe, kStoreCannotOpen, "no ordinary file"},
      {"cut inside a block", cut, kStoreDamaged, "cut short"},
      {"no name", "", kStoreCannotOpen, "named"},
  };
  for (const Path& p : paths) {
    SCOPED_TRACE(p.what);
    qndbStoreError error;
    EXPECT_EQ(OpenDatabaseFile(string(p.path.c_str()), &error), nullptr);
    EXPECT_EQ(error.code, p.code);
    EXPECT_NE(error.message.find(p.says), std::string::npos) << error.message;
  }
}

// Making a database over a file another user left in a folder others may
// write (sticky, as /tmp, or another user's) would write it into their
// file, which stays theirs: it is refused and the file left as it is. A
// file of this user's there, and any file in a folder only root or this
// user writes, is replaced as ever; a name nothing holds gets a file made
// anew. (Only root can give a file to another user.)
TEST(DatabaseFile, ANewDatabaseIsNotWrittenIntoAnotherUsersFileInASharedFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file that belongs to another user";
  const uid_t other = 65534, owner = 65533;
  TempFolder folder;
  std::string shared = folder.File("shared"), owned = folder.File("owned");
  ASSERT_EQ(mkdir(shared.c_str(), 0755), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  ASSERT_EQ(mkdir(owned.c_str(), 0755), 0);
  ASSERT_EQ(chmod(owned.c_str(), 01777), 0);
  ASSERT_EQ(chown(owned.c_str(), owner, owner), 0);
  auto leave = [](const std::string& path, uid_t uid) {
    return WriteFileBytes(path, "their bytes\n") && chown(path.c_str(), uid, uid) == 0 &&
           chmod(path.c_str(), 0666) == 0;
  };
  struct Case {
    const char* what;
    std::string path;
    uid_t uid;  // of the file left there; 0 for none
    bool refused;
  };
  Case cases[] = {
      {"another user's, in a shared folder", shared + "/theirs.db", other, true},
      {"another user's, in a shared folder another user owns", owned + "/theirs.db", other, true},
      {"the folder owner's, in a shared folder another user owns", owned + "/owners.db", owner,
       true},
      {"this user's, in a shared folder", shared + "/mine.db", geteuid(), false},
      {"another user's, in a folder only its owner writes", folder.File("private.db"), other,
       false},
      {"nothing there", shared + "/new.db", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.uid) ASSERT_TRUE(leave(c.path, c.uid));
    qndbStoreError error;
    qndbFile* file = CreateDatabaseFileImage(string(c.path.c_str()), &error);
    struct stat after;
    ASSERT_EQ(stat(c.path.c_str(), &after), 0);
    if (c.refused) {
      EXPECT_EQ(file, nullptr);
      EXPECT_EQ(error.code, kStoreCannotOpen);
      EXPECT_NE(error.message.find("held by a file of another user"), std::string::npos)
          << error.message;
      EXPECT_EQ(ReadFileBytes(c.path), "their bytes\n");
      EXPECT_EQ(after.st_uid, c.uid);
    } else {
      ASSERT_NE(file, nullptr) << error.message;
      EXPECT_TRUE(CloseDatabaseFile(file));
      EXPECT_EQ(ReadFileBytes(c.path).size(), 64u + 8192u);
      EXPECT_EQ(after.st_uid, c.uid ? c.uid : geteuid());
    }
    unlink(c.path.c_str());
  }
  rmdir(shared.c_str());
  rmdir(owned.c_str());
}

// One opener at a time: a second open of the file, in this program or
// another, is refused while the first has it; so is making it anew, which
// would empty it under the first.
TEST(DatabaseFile, OneOpenerAtATime) {
  TempFolder folder;
  std::string path = folder.File("one.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 20));
  std::string bytes = ReadFileBytes(path);
  qndbFile* first = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(first, nullptr);
  qndbStoreError error;
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  EXPECT_NE(error.message.find("already open"), std::string::npos) << error.message;
  // Through another name of the same file.
  std::string link = folder.File("link.db");
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  EXPECT_EQ(OpenDatabaseFile(string(link.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  EXPECT_EQ(CreateDatabaseFileImage(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
  EXPECT_TRUE(CloseDatabaseFile(first));

  // Another program's lock (another descriptor holds it, as another
  // process would).
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  EXPECT_NE(error.message.find("another program"), std::string::npos) << error.message;
  EXPECT_EQ(CreateDatabaseFileImage(string(path.c_str()), &error), nullptr);
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
  close(fd);

  qndbFile* again = OpenDatabaseFile(string(link.c_str()), &error);
  ASSERT_NE(again, nullptr) << error.message;
  EXPECT_TRUE(CloseDatabaseFile(again));
}

// A process forked with a file open shares its descriptor and its lock:
// the child may not read, change, commit or roll back, its close writes
// nothing and leaves the lock with the opener, and it cannot open the file
// again while the opener has it. Each check the child fails is a bit of
// its exit status.
TEST(DatabaseFile, AForkedChildLeavesTheFileAndItsLockToTheOpener) {
  TempFolder folder;
  std::string path = folder.File("forked.db");
  ASSERT_TRUE(BuildSampleDatabase(path));
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ASSERT_TRUE(AddRow(file, "people", Columns({2}), Row({Int(1, 999), Text(2, "pending")}), true));
  // More blocks in the cache than the child's bound below: a trim there
  // would write the changed one out.
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "people", Columns({2}), &rows));
  ASSERT_GT(file->cachedBlocks, 8u);
  std::string before = ReadFileBytes(path);
  fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int bad = 0;
    if (GetBlock(file, 0) || StoreError(file).code != kStoreOtherProcess) bad |= 1;
    SetBlockCacheLimit(file, 8);
    if (TrimBlockCache(file)) bad |= 2;
    if (CommitTransaction(file) || RollbackTransaction(file)) bad |= 4;
    qndbStoreError error;
    if (CloseDatabaseFile(file, &error) || error.code != kStoreOtherProcess) bad |= 8;
    qndbFile* again = OpenDatabaseFile(string(path.c_str()), &error);
    if (again || error.code != kStoreInUse) bad |= 16;
    _exit(bad);
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(ReadFileBytes(path) == before);
  // The opener's transaction goes on, and its lock held.
  qndbStoreError error;
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  ASSERT_TRUE(CloseDatabaseFile(file));
  qndbFile* again = OpenDatabaseFile(string(path.c_str()), &error);
  ASSERT_NE(again, nullptr) << error.message;
  EXPECT_TRUE(ReadRows(again, "people", Columns({2}), &rows));
  EXPECT_EQ(rows.size(), 601u);
  EXPECT_TRUE(CloseDatabaseFile(again));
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

// A commit whose writes or syncs fail at any step, once or from then on,
// says so and leaves the file as the last commit left it: in the program
// and when it is opened again.
TEST(DatabaseFile, ACommitFailingAtAnyStepLeavesTheLastCommit) {
  TempFolder folder("/dev/shm");
  std::string path = folder.File("steps.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 30));
  std::string before = ReadFileBytes(path);
  auto change = [](qndbFile* file) {
    for (int i = 0; i < 200; ++i)
      if (!AddRow(file, "people", Columns({2}),
                  Row({Int(1, i), Text(2, "extra " + std::to_string(i) + std::string(60, 'e'))}),
                  true))
        return false;
    return CreateTableTree(file, string("more"), nullptr);
  };
  std::vector<std::string> committed;
  {
    qndbFile* file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_TRUE(ReadRows(file, "people", Columns({2}), &committed));
    ASSERT_TRUE(CloseDatabaseFile(file));
  }
  std::string copy = folder.File("copy.db");
  for (uint32_t kinds : {(uint32_t)qndb::kFaultWrite, (uint32_t)qndb::kFaultSync,
                         (uint32_t)(qndb::kFaultWrite | qndb::kFaultSync)}) {
    // How many operations of the kinds a commit of the change makes.
    qndb::FaultPlan counting;
    counting.kinds = kinds;
    counting.failAt = UINT64_MAX;
    ASSERT_TRUE(WriteFileBytes(copy, before));
    qndbFile* file = OpenDatabaseFile(string(copy.c_str()));
    ASSERT_TRUE(change(file));
    qndb::SetFaultPlan(counting);
    ASSERT_TRUE(CommitTransaction(file));
    uint64_t steps = qndb::FaultOperations();
    qndb::ClearFaultPlan();
    ASSERT_TRUE(CloseDatabaseFile(file));
    ASSERT_GT(steps, 3u);
    for (bool persistent : {false, true}) {
      for (uint64_t n = 1; n <= steps; ++n) {
        SCOPED_TRACE("kinds " + std::to_string(kinds) + (persistent ? ", from step " : ", step ") +
                     std::to_string(n));
        ASSERT_TRUE(WriteFileBytes(copy, before));
        qndbFile* file = OpenDatabaseFile(string(copy.c_str()));
        ASSERT_NE(file, nullptr);
        ASSERT_TRUE(change(file));
        qndb::FaultPlan plan = counting;
        plan.failAt = n;
        plan.persistent = persistent;
        qndb::SetFaultPlan(plan);
        EXPECT_FALSE(CommitTransaction(file));
        EXPECT_EQ(StoreError(file).code, kStoreWriteFailed) << StoreError(file).message;
        EXPECT_NE(StoreError(file).message.find("rolled back"), std::string::npos);
        if (!persistent) {
          // The program works on with the last commit.
          std::vector<std::string> rows;
          EXPECT_TRUE(ReadRows(file, "people", Columns({2}), &rows));
          EXPECT_EQ(rows, committed);
        }
        CloseDatabaseFile(file);
        qndb::ClearFaultPlan();
        qndbStoreError error;
        qndbFile* again = OpenDatabaseFile(string(copy.c_str()), &error);
        ASSERT_NE(again, nullptr) << error.message;
        std::vector<std::string> rows, names;
        EXPECT_TRUE(ReadRows(again, "people", Columns({2}), &rows));
        EXPECT_EQ(rows, committed);
        EXPECT_TRUE(TableNames(again, &names));
        EXPECT_EQ(std::count(names.begin(), names.end(), "more"), 0);
        EXPECT_TRUE(CloseDatabaseFile(again));
        // Block for block as it was (the header's transaction number moved on).
        std::string after = ReadFileBytes(copy);
        EXPECT_EQ(after.size(), before.size());
        EXPECT_TRUE(after.compare(64, std::string::npos, before, 64, std::string::npos) == 0);
      }
    }
  }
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
  // The blocks the open read go first: nobody needs them.
  while (PurgeMemory()) {
  }
  EXPECT_EQ(file->cachedBlocks, 0u);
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

// A table's directory record that names another table's tree, or the
// directory's own, would have the table read (and change) rows that are
// not its own: the file is refused as damaged when it opens.
TEST(DatabaseFile, TwoTablesOnOneTreeAreRefused) {
  TempFolder folder;
  std::string path = folder.File("shared.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 100));
  std::string sound = ReadFileBytes(path);
  uint32_t directory = HeaderField(sound, 20);
  size_t block = 64 + (size_t)directory * 8192;
  ASSERT_EQ(qndb::Load32((const uint8_t*)sound.data() + block), QN_DB_TAG_DIRECTORY);
  // The roots' places in the directory records, by table name.
  std::map<std::string, size_t> roots;
  for (size_t at = block + 18; at < block + 18 + qndb::BlockUsed((const uint8_t*)&sound[block]);
       at += qndb::RecordLength((const uint8_t*)&sound[at])) {
    uint32_t nameLength = qndb::Load32((const uint8_t*)&sound[at + 14]);
    roots[sound.substr(at + 18, nameLength)] = at + 10;
  }
  ASSERT_EQ(roots.size(), SampleTables().size());
  uint32_t peopleRoot = qndb::Load32((const uint8_t*)&sound[roots["people"]]);
  for (uint32_t root : {peopleRoot, directory}) {
    std::string damaged = sound;
    qndb::Store32((uint8_t*)&damaged[roots["log"]], root);
    ASSERT_TRUE(WriteFileBytes(path, damaged));
    qndbStoreError error;
    EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr) << root;
    EXPECT_EQ(error.code, kStoreDamaged);
    EXPECT_NE(error.message.find("two tables name one tree"), std::string::npos) << error.message;
    EXPECT_TRUE(ReadFileBytes(path) == damaged);
  }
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
