// The journal as the transactions write it: bound to the file by the
// identity and the transaction's tag in the header, made anew for each
// transaction where nothing is (never through a link planted at its
// name), written into no other file than the one made, and no longer than
// its images need.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <set>

#include "database/JournalSamples.h"
#include "database/StoreSamples.h"
#include "database/store/Journal.h"
#include "database/store/JournalReader.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

std::string Header(const std::string& path) { return ReadFileBytes(path).substr(0, 64); }
uint32_t Field(const std::string& header, size_t at) {
  return qndb::Load32((const uint8_t*)header.data() + at);
}

bool AddRows(qndbFile* file, int first, int count, size_t length) {
  for (int i = first; i < first + count; i++)
    if (!AddRow(file, "t", kKey, Row({Int(1, i), Text(2, std::string(length, 'r'))}), true) ||
        !TrimBlockCache(file))
      return false;
  return true;
}

// Updates every row of t in place (the same key, a new text), bringing the
// cache under its bound after each row as the engine does.
bool UpdateAll(qndbFile* file, char fill) {
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  if (!tree) return false;
  bool ok = true;
  while (ok && tree->StepMatching()) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    int key = IntColumn(std::string((const char*)r, n), 1);
    tree->ReleaseCurrent();
    std::string row = Row({Int(1, key), Text(2, std::string(200, fill))});
    ok = tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true) &&
         TrimBlockCache(file);
  }
  ok = ok && !tree->Failed();
  delete tree;
  return ok;
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("j.db");
    journal = qndb::JournalPath(path);
    victim = folder.File("victim");
    ASSERT_TRUE(WriteFileBytes(victim, "not the journal"));
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    ASSERT_TRUE(AddRows(file, 0, 300, 200));
    ASSERT_TRUE(CommitTransaction(file));
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  bool IsLink(const std::string& name) {
    struct stat s;
    return lstat(name.c_str(), &s) == 0 && S_ISLNK(s.st_mode);
  }

  TempFolder folder;
  std::string path, journal, victim;
  qndbFile* file = nullptr;
};

TEST_F(JournalTest, TheHeaderNamesTheDatabaseAndEachTransaction) {
  std::string first = Header(path);
  uint32_t blocks = file->committedBlockCount;
  ASSERT_TRUE(AddRows(file, 1000, 1, 10));
  ASSERT_TRUE(CommitTransaction(file));
  std::string second = Header(path);
  EXPECT_EQ(first.substr(24, 16), second.substr(24, 16));
  EXPECT_NE(Field(first, 40), Field(second, 40));
  // With the tag, the block count (committed, once the flag is clear) and
  // the tag again; no journal bound (check and batch count 0), and the tag
  // a third time (the fields after it are that transaction's).
  EXPECT_EQ(Field(second, 44), blocks);
  EXPECT_EQ(Field(second, 48), Field(second, 40));
  EXPECT_EQ(second.substr(52, 8), std::string(8, '\0'));
  EXPECT_EQ(Field(second, 60), Field(second, 40));
  // A commit that adds blocks names the count it leaves.
  ASSERT_TRUE(AddRows(file, 3000, 200, 300));
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_GT(file->committedBlockCount, blocks);
  EXPECT_EQ(Field(Header(path), 44), file->committedBlockCount);

  // Another file, another identity.
  qndbFile* other = CreateDatabaseFileImage(string(folder.File("other.db").c_str()));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(Header(folder.File("other.db")).substr(24, 16), first.substr(24, 16));
  EXPECT_TRUE(CloseDatabaseFile(other));

  // A file an earlier build made has none until its first transaction.
  EXPECT_TRUE(CloseDatabaseFile(file));
  std::string bytes = ReadFileBytes(path);
  bytes.replace(24, 40, std::string(40, '\0'));
  ASSERT_TRUE(WriteFileBytes(path, bytes));
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Header(path).substr(24, 16), std::string(16, '\0'));
  ASSERT_TRUE(AddRows(file, 2000, 1, 10));
  std::string during = Header(path);
  EXPECT_NE(during.substr(24, 16), std::string(16, '\0'));
  EXPECT_NE(Field(during, 40), 0u);
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(Header(path).substr(24, 16), during.substr(24, 16));
}

TEST_F(JournalTest, ALinkAtTheJournalsNameIsRemovedNeverFollowed) {
  // At the commit.
  ASSERT_EQ(symlink(victim.c_str(), journal.c_str()), 0);
  ASSERT_TRUE(AddRows(file, 1000, 5, 10));
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(ReadFileBytes(victim), "not the journal");
  EXPECT_FALSE(FileExists(journal) || IsLink(journal));

  // At the first write-out of a transaction larger than the cache.
  SetBlockCacheLimit(file, 8);
  ASSERT_EQ(symlink(victim.c_str(), journal.c_str()), 0);
  ASSERT_TRUE(UpdateAll(file, 'a'));
  ASSERT_TRUE(file->spilled);
  EXPECT_FALSE(IsLink(journal));
  EXPECT_EQ(ReadFileBytes(victim), "not the journal");

  // Put in the journal's place after its first batch: no later batch goes
  // there, and the failure says so.
  ASSERT_EQ(unlink(journal.c_str()), 0);
  ASSERT_EQ(symlink(victim.c_str(), journal.c_str()), 0);
  EXPECT_FALSE(UpdateAll(file, 'b') && CommitTransaction(file));
  EXPECT_EQ(StoreError(file).code, kStoreWriteFailed);
  EXPECT_NE(StoreError(file).message.find("journal"), std::string::npos)
      << StoreError(file).message;
  EXPECT_EQ(ReadFileBytes(victim), "not the journal");
  // The rollback puts the originals back from the journal the transaction
  // made, which it keeps open whatever its name holds now.
  EXPECT_TRUE(RollbackTransaction(file)) << StoreError(file).message;
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  EXPECT_EQ(ReadFileBytes(victim), "not the journal");
  unlink(journal.c_str());
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(file->recovery.needed);
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "t", kKey, &rows));
  EXPECT_EQ(rows.size(), 305u);
  for (const std::string& row : rows) EXPECT_NE(TextColumn(row, 2)[0], 'a');
}

// Opened through a symbolic link, the file keeps its journal beside
// itself, where an open by its own name (or through another link) looks.
TEST_F(JournalTest, TheJournalIsNamedAfterTheFileNotTheLink) {
  EXPECT_TRUE(CloseDatabaseFile(file));
  std::string link = folder.File("link.db");
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  file = OpenDatabaseFile(string(link.c_str()));
  ASSERT_NE(file, nullptr);
  SetBlockCacheLimit(file, 8);
  ASSERT_TRUE(UpdateAll(file, 'a'));
  ASSERT_TRUE(file->spilled);
  EXPECT_TRUE(FileExists(journal));
  EXPECT_FALSE(FileExists(qndb::JournalPath(link)) || IsLink(qndb::JournalPath(link)));
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_FALSE(FileExists(journal));
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  unlink(link.c_str());
}

TEST_F(JournalTest, AWriteOutAddsABatchOnlyForBlocksNotJournaledYet) {
  SetBlockCacheLimit(file, 8);
  // Every row updated again and again: the same blocks go out many times.
  for (char fill : {'a', 'b', 'c', 'd', 'e', 'f'}) ASSERT_TRUE(UpdateAll(file, fill));
  ASSERT_TRUE(file->spilled);
  std::string bytes = ReadFileBytes(journal);
  // Walk the batches: after the first, none is empty, and no block is
  // journaled twice.
  size_t at = qndb::kJournalHeadLength;
  int batches = 0;
  std::set<uint32_t> blocks;
  while (at + 8 <= bytes.size()) {
    uint32_t count = qndb::Load32((const uint8_t*)bytes.data() + at);
    if (batches > 0) EXPECT_GT(count, 0u) << "batch " << batches;
    for (uint32_t i = 0; i < count; i++)
      EXPECT_TRUE(blocks.insert(qndb::Load32((const uint8_t*)bytes.data() + at + 4 +
                                             i * qndb::kJournalImageLength))
                      .second);
    at += 4 + count * qndb::kJournalImageLength + 4;
    batches++;
  }
  EXPECT_EQ(at, bytes.size());
  EXPECT_LE(blocks.size(), file->committedBlockCount);
  // While blocks of the transaction are in the file, the header says so,
  // with the check of the journal's batches that were on the disk first.
  EXPECT_EQ(Field(Header(path), 12), (uint32_t)QN_DB_TRANSACTION_WRITTEN);
  qndb::JournalReader reader;
  ASSERT_EQ(reader.Read(journal), qndb::JournalState::kWhole);
  EXPECT_TRUE(reader.HasBatchesChecked(Field(Header(path), 52)));
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(Field(Header(path), 12), 0u);
  EXPECT_FALSE(FileExists(journal));
}

// The journal is reached once, as its transaction makes it: later batches,
// their syncs and its removal go through the file and folder reached then,
// so that the database's folder renamed while the transaction runs takes
// the journal along, beside the file, where an open finds it.
TEST_F(JournalTest, TheJournalIsReachedOnceForItsTransaction) {
  SetBlockCacheLimit(file, 8);
  ASSERT_TRUE(UpdateAll(file, 'a'));
  ASSERT_TRUE(file->spilled);
  std::string moved = folder.path + "-moved";
  ASSERT_EQ(rename(folder.path.c_str(), moved.c_str()), 0);
  bool updated = UpdateAll(file, 'b');
  std::string why = StoreError(file).message;
  std::string killed = ReadFileBytes(moved + "/j.db");
  std::string journalThen = ReadFileBytes(moved + "/j.db-journal");
  bool committed = updated && CommitTransaction(file);
  EXPECT_FALSE(FileExists(moved + "/j.db-journal"));
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  ASSERT_EQ(rename(moved.c_str(), folder.path.c_str()), 0);
  ASSERT_TRUE(updated) << why;
  ASSERT_TRUE(committed);
  // Killed before that commit, the file beside that journal repairs.
  ASSERT_TRUE(WriteFileBytes(path, killed));
  ASSERT_TRUE(WriteFileBytes(journal, journalThen));
  std::vector<std::string> rows;
  qndbStoreError error;
  file = OpenDatabaseFile(string(path.c_str()), &error);
  ASSERT_NE(file, nullptr) << error.message;
  EXPECT_TRUE(file->recovery.journalRestored);
  ASSERT_TRUE(ReadRows(file, "t", kKey, &rows));
  ASSERT_EQ(rows.size(), 300u);
  for (const std::string& row : rows) EXPECT_EQ(TextColumn(row, 2), std::string(200, 'r'));
}

TEST_F(JournalTest, APipeAtTheJournalsNameIsNotWaitedOn) {
  SetBlockCacheLimit(file, 8);
  ASSERT_TRUE(UpdateAll(file, 'a'));
  std::string killed = ReadFileBytes(path);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  ASSERT_TRUE(WriteFileBytes(path, killed));
  ASSERT_EQ(mkfifo(journal.c_str(), 0644), 0);
  qndbStoreError error;
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreUnrecoverable);
  EXPECT_NE(error.message.find("not one this program can read"), std::string::npos)
      << error.message;
  qndb::JournalReader reader;
  EXPECT_EQ(reader.Read(journal), qndb::JournalState::kNotUnderstood);
  unlink(journal.c_str());
}

// A journal's name held by another user's entry (a file, a link or a
// pipe planted there) in a folder others may write, whose sticky bit keeps
// each user's entries their own: every commit is refused (2012), and the
// refusal says which name, whose entry and what it is; the entry stays.
// Made as root in a child process: the entries given to one uid, the
// database used by another.
TEST(PlantedJournal, ACommitRefusedByAnotherUsersEntrySaysWhoseAndWhat) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: no entry of another user can be made";
  TempFolder folder;
  ASSERT_EQ(chmod(folder.path.c_str(), 01777), 0);
  const uid_t user = 65534, planter = 12345;
  struct Case {
    const char* name;
    std::function<int(const std::string&)> plant;
    const char* holds;
    mode_t type;
  } cases[] = {
      {"file", [](const std::string& p) { return WriteFileBytes(p, "theirs") ? 0 : -1; },
       "holds a file of another user (uid 12345)", S_IFREG},
      {"link", [](const std::string& p) { return symlink("/etc/passwd", p.c_str()); },
       "holds a symbolic link of another user (uid 12345)", S_IFLNK},
      {"pipe", [](const std::string& p) { return mkfifo(p.c_str(), 0644); },
       "holds a pipe (FIFO) of another user (uid 12345)", S_IFIFO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = folder.File(std::string(c.name) + ".db");
    std::string journal = qndb::JournalPath(path);
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The user's database, committed once; the entry planted; a commit.
      close(out[0]);
      std::string said = "setup failed";
      qndbFile* file = nullptr;
      if (seteuid(user) == 0 && (file = CreateDatabaseFileImage(string(path.c_str()))) &&
          CreateTableTree(file, string("t"), nullptr) && CommitTransaction(file) &&
          seteuid(0) == 0 && c.plant(journal) == 0 &&
          lchown(journal.c_str(), planter, planter) == 0 && seteuid(user) == 0 &&
          AddRows(file, 0, 3, 10)) {
        said = CommitTransaction(file)
                   ? "committed"
                   : std::to_string(StoreError(file).code) + " " + StoreError(file).message;
      }
      if (write(out[1], said.data(), said.size()) < 0) _exit(1);
      _exit(0);
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, (size_t)n);
    close(out[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_EQ(said.substr(0, 5), "2012 ") << said;
    EXPECT_NE(said.find("Unable to write the database journal: its name " + journal + " " +
                        c.holds + ", which this program may not remove from its folder"),
              std::string::npos)
        << said;
    struct stat there;
    ASSERT_EQ(lstat(journal.c_str(), &there), 0);
    EXPECT_EQ(there.st_mode & S_IFMT, c.type);
    EXPECT_EQ(there.st_uid, planter);
  }
}

}  // namespace
