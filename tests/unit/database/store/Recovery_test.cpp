// A transaction left unfinished by a program that was killed is rolled
// back when the file is next opened: from the journal when the kill came
// during the commit, by the records' stamps in files that other programs
// left. The file states a kill leaves are made here from the bytes of the
// file before and after a transaction.
#include <gtest/gtest.h>

#include <glib.h>

#include <fcntl.h>
#include <sys/file.h>

#include <random>

#include "database/StoreSamples.h"
#include "database/store/Journal.h"

using namespace dbtest;

namespace {

const uint32_t kBlock = QN_DB_BLOCK_SIZE;

std::vector<std::string> People(qndbFile* file) {
  std::vector<std::string> rows;
  EXPECT_TRUE(ReadRows(file, "people", Columns({2}), &rows));
  for (std::string& row : rows) row = TextColumn(row, 2);  // ids differ between runs
  return rows;
}

std::vector<std::string> PeopleIn(const std::string& path) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  EXPECT_NE(file, nullptr) << error.message;
  if (!file) return {};
  std::vector<std::string> rows = People(file);
  EXPECT_TRUE(CloseDatabaseFile(file));
  return rows;
}

// The journal as builds before the CRC-32C wrote it (version 1, closed by
// the SHA-256 of everything before it): a file such a build left after a
// crash must still be repaired.
std::string Version1Journal(const qndb::Journal& journal) {
  std::string bytes = "qndbjrnl";
  auto add = [&bytes](uint32_t v) {
    uint8_t b[4];
    qndb::Store32(b, v);
    bytes.append((const char*)b, 4);
  };
  add(1);
  add(journal.transaction);
  add(journal.blockCount);
  add((uint32_t)journal.images.size());
  for (const qndb::JournalImage& image : journal.images) {
    add(image.block);
    bytes += image.bytes;
  }
  GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, (const guchar*)bytes.data(), (gssize)bytes.size());
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  g_checksum_free(checksum);
  return bytes + std::string((const char*)digest, length);
}

// A transaction that splits blocks, deletes committed rows, updates one
// and makes a table.
void ChangeEverything(qndbFile* file) {
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(AddRow(file, "people", Columns({2}),
                       Row({Int(1, i), Text(2, "new " + std::to_string(i) + std::string(30, 'n'))}),
                       true));
  qndbTree* tree = FindTableTree(file, string("people"), nullptr, (const uint8_t*)"\2", 1);
  for (int i = 0; tree->StepMatching(); ++i) {
    if (i % 4 == 0) ASSERT_TRUE(tree->DeleteCurrent());
    if (i == 5) ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)Row({Int(1, 0), Text(2, "zz updated")}).data(),
                                                (uint32_t)Row({Int(1, 0), Text(2, "zz updated")}).size(),
                                                true));
  }
  delete tree;
  ASSERT_TRUE(CreateTableTree(file, string("another"), nullptr));
}

TEST(Recovery, AKillDuringATransactionLosesOnlyThatTransaction) {
  TempFolder folder;
  std::string path = folder.File("a.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 200));
  std::vector<std::string> committed = PeopleIn(path);
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ChangeEverything(file);
  // What the disk holds when the program dies now.
  std::string killed = ReadFileBytes(path);
  EXPECT_EQ(qndb::Load32((const uint8_t*)killed.data() + 12), 1u);
  EXPECT_TRUE(RollbackTransaction(file));
  EXPECT_TRUE(CloseDatabaseFile(file));

  std::string copy = folder.File("killed.db");
  ASSERT_TRUE(WriteFileBytes(copy, killed));
  qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->recovery.needed);
  EXPECT_FALSE(reopened->recovery.journalRestored);
  EXPECT_EQ(People(reopened), committed);
  std::vector<std::string> names;
  ASSERT_TRUE(TableNames(reopened, &names));
  EXPECT_EQ(names.size(), SampleTables().size());
  EXPECT_TRUE(CloseDatabaseFile(reopened));
  EXPECT_EQ(qndb::Load32((const uint8_t*)ReadFileBytes(copy).data() + 12), 0u);
}

TEST(Recovery, AKillDuringACommitIsUndoneFromTheJournal) {
  TempFolder folder;
  std::string path = folder.File("b.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 200));
  std::string before = ReadFileBytes(path);
  std::vector<std::string> committed = PeopleIn(path);
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  uint32_t transaction = CurrentTransaction(file);
  ChangeEverything(file);
  ASSERT_TRUE(CommitTransaction(file));
  std::vector<std::string> after = People(file);
  EXPECT_TRUE(CloseDatabaseFile(file));
  std::string done = ReadFileBytes(path);
  uint32_t oldCount = (uint32_t)(before.size() - 64) / kBlock;
  uint32_t newCount = (uint32_t)(done.size() - 64) / kBlock;
  ASSERT_GT(newCount, oldCount);

  // The journal that commit wrote: the originals of the blocks it changed.
  qndb::Journal journal;
  journal.transaction = transaction;
  journal.blockCount = oldCount;
  for (uint32_t n = 0; n < oldCount; ++n) {
    std::string original = before.substr(64 + n * kBlock, kBlock);
    if (original != done.substr(64 + n * kBlock, kBlock)) journal.images.push_back({n, original});
  }
  ASSERT_FALSE(journal.images.empty());

  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // Some blocks written, some not; the file lengthened part way.
    uint32_t count = oldCount + random() % (newCount - oldCount + 1);
    std::string state = before.substr(0, 64);
    qndb::Store32((uint8_t*)&state[8], transaction);
    qndb::Store32((uint8_t*)&state[12], 1);
    for (uint32_t n = 0; n < count; ++n)
      state += (n >= oldCount || random() % 2 ? done : before).substr(64 + n * kBlock, kBlock);
    std::string copy = folder.File("c.db");
    ASSERT_TRUE(WriteFileBytes(copy, state));
    // Every other round, the journal an earlier build wrote.
    int error;
    if (round % 2) ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), Version1Journal(journal)));
    else ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), journal, &error));

    qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->recovery.journalRestored);
    EXPECT_EQ(People(reopened), committed);
    EXPECT_TRUE(CloseDatabaseFile(reopened));
    EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));
    std::string recovered = ReadFileBytes(copy);
    EXPECT_EQ(recovered.size(), before.size());
    EXPECT_TRUE(recovered.compare(64, std::string::npos, before, 64, std::string::npos) == 0);
  }

  // Killed after the flag was cleared, before the journal went: the commit
  // stands and the journal is ignored.
  std::string copy = folder.File("d.db");
  ASSERT_TRUE(WriteFileBytes(copy, done));
  int error;
  ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), journal, &error));
  EXPECT_EQ(PeopleIn(copy), after);
  EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));

  // Killed while the journal was written: nothing reached the blocks yet.
  std::string unfinished = before;
  qndb::Store32((uint8_t*)&unfinished[8], transaction);
  qndb::Store32((uint8_t*)&unfinished[12], 1);
  ASSERT_TRUE(WriteFileBytes(copy, unfinished));
  ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), journal, &error));
  std::string partial = ReadFileBytes(qndb::JournalPath(copy));
  ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), partial.substr(0, partial.size() - 100)));
  qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_FALSE(reopened->recovery.journalRestored);
  EXPECT_EQ(People(reopened), committed);
  EXPECT_TRUE(CloseDatabaseFile(reopened));

  // A journal of its whole length whose bytes did not all reach the disk
  // (one byte of an image torn), in either version: its check refuses it,
  // and no torn image is written over a block.
  for (int version = 1; version <= 2; ++version) {
    SCOPED_TRACE(version);
    ASSERT_TRUE(WriteFileBytes(copy, unfinished));
    std::string torn = version == 1 ? Version1Journal(journal) : partial;
    torn[24 + 4 + 5000] ^= 0x20;
    ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), torn));
    reopened = OpenDatabaseFile(string(copy.c_str()));
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->recovery.journalRestored);
    EXPECT_EQ(People(reopened), committed);
    EXPECT_TRUE(CloseDatabaseFile(reopened));
    EXPECT_EQ(ReadFileBytes(copy).compare(64, std::string::npos, before, 64, std::string::npos), 0);
  }
}

TEST(Recovery, OtherProgramsFilesAreRolledBackByStampsOfAll24Bits) {
  TempFolder folder;
  std::string path = folder.File("e.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 40));
  // A file whose transactions have passed 16,777,215.
  std::string bytes = ReadFileBytes(path);
  qndb::Store32((uint8_t*)&bytes[8], 0x01000004);
  ASSERT_TRUE(WriteFileBytes(path, bytes));
  std::vector<std::string> committed = PeopleIn(path);

  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  uint32_t transaction = CurrentTransaction(file);
  EXPECT_EQ(transaction, 0x01000005u);
  ASSERT_TRUE(AddRow(file, "people", Columns({2}), Row({Int(1, 1), Text(2, "added")}), true));
  qndbTree* tree = FindTableTree(file, string("people"), nullptr, (const uint8_t*)"\2", 1);
  ASSERT_TRUE(tree->StepMatching() && tree->StepMatching());  // past "added"
  ASSERT_TRUE(tree->DeleteCurrent());
  delete tree;
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_TRUE(CloseDatabaseFile(file));
  // As another program leaves its file when killed: the blocks written,
  // the flag still set, no journal.
  bytes = ReadFileBytes(path);
  qndb::Store32((uint8_t*)&bytes[8], transaction);
  qndb::Store32((uint8_t*)&bytes[12], 1);
  ASSERT_TRUE(WriteFileBytes(path, bytes));

  qndbFile* reopened = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(reopened, nullptr);
  EXPECT_GT(reopened->recovery.blocksRolledBack, 0u);
  EXPECT_EQ(People(reopened), committed);
  EXPECT_TRUE(CloseDatabaseFile(reopened));
}

TEST(Recovery, AFileThatCannotBeRepairedIsRefusedWithAnError) {
  TempFolder folder;
  std::string path = folder.File("f.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 10));
  std::string bytes = ReadFileBytes(path);
  qndb::Store32((uint8_t*)&bytes[12], 1);
  ASSERT_TRUE(WriteFileBytes(path, bytes));

  // Another program has it open: its transaction may still be going on,
  // and nothing of the file is touched.
  qndbStoreError error;
  int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_SH), 0);
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
  EXPECT_EQ(error.code, kStoreInUse);
  EXPECT_NE(error.message.find("another program"), std::string::npos) << error.message;
  EXPECT_TRUE(ReadFileBytes(path) == bytes);
  close(fd);

  if (MakeUnwritable(path, true)) {
    EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &error), nullptr);
    EXPECT_EQ(error.code, kStoreUnrecoverable);
    EXPECT_NE(error.message.find("reading only"), std::string::npos) << error.message;
    ASSERT_TRUE(MakeUnwritable(path, false));
  }
  qndbFile* repaired = OpenDatabaseFile(string(path.c_str()), &error);
  ASSERT_NE(repaired, nullptr) << error.message;
  EXPECT_TRUE(repaired->recovery.needed);
  EXPECT_TRUE(CloseDatabaseFile(repaired));
}

}  // namespace
