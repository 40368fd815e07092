// A transaction left unfinished by a program that was killed is rolled
// back when the file is next opened: by clearing the flag when none of its
// blocks reached the file, from its journal when some did. Without the
// journal that belongs to the file and that state of it, such a file is
// refused and left as it is. The file states a kill leaves are made here
// from the bytes of the file before and after a transaction.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "database/JournalSamples.h"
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

// A file before and after one committed transaction of ChangeEverything,
// the journal that transaction's commit wrote, and states a kill during
// the commit leaves (some blocks written, some not).
struct Transaction {
  std::string before, done;
  uint32_t oldCount = 0, newCount = 0;
  std::vector<std::string> committed, after;
  qndb::Journal journal;
  uint32_t check = 0;  // the header's check of the journal

  void Make(const TempFolder& folder) {
    std::string path = folder.File("made.db");
    ASSERT_TRUE(BuildSampleDatabase(path, 200));
    before = ReadFileBytes(path);
    committed = PeopleIn(path);
    qndbFile* file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ChangeEverything(file);
    ASSERT_TRUE(CommitTransaction(file));
    after = People(file);
    EXPECT_TRUE(CloseDatabaseFile(file));
    done = ReadFileBytes(path);
    oldCount = (uint32_t)(before.size() - 64) / kBlock;
    newCount = (uint32_t)(done.size() - 64) / kBlock;
    ASSERT_GT(newCount, oldCount);
    // The journal that commit wrote: the originals of the blocks it changed.
    journal = JournalOf(BindingOf(done, oldCount));
    for (uint32_t n = 0; n < oldCount; ++n) {
      std::string original = before.substr(64 + n * kBlock, kBlock);
      if (original != done.substr(64 + n * kBlock, kBlock)) journal.images.push_back({n, original});
    }
    ASSERT_FALSE(journal.images.empty());
    std::string scratch = folder.File("scratch-journal");
    int error;
    ASSERT_TRUE(qndb::WriteJournal(scratch, journal, &error));
    check = JournalCheck(ReadFileBytes(scratch));
    unlink(scratch.c_str());
  }
  // The header as the transaction's beginning left it (its number and tag,
  // the block count before it, the flag set; 2: blocks of it may be in the
  // file, its journal on the disk with the check taken of it), or, not
  // counted, as a build before the count left it (the tag alone).
  std::string Header(uint32_t flag = 2, bool counted = true) const {
    std::string header = before.substr(0, 64);
    header.replace(8, 4, done, 8, 4);
    qndb::Store32((uint8_t*)&header[12], flag);
    header.replace(40, 4, done, 40, 4);
    if (counted) {
      qndb::Store32((uint8_t*)&header[44], oldCount);
      header.replace(48, 4, done, 40, 4);
      qndb::Store32((uint8_t*)&header[52], flag == 2 ? check : 0);
    } else {
      header.replace(44, 20, std::string(20, '\0'));
    }
    return header;
  }
  std::string Killed(uint32_t count, std::mt19937* random = nullptr, bool counted = true) const {
    std::string state = Header(2, counted);
    for (uint32_t n = 0; n < count; ++n)
      state += (n >= oldCount || !random || (*random)() % 2 ? done : before).substr(64 + n * kBlock, kBlock);
    return state;
  }
};

bool SamePastHeader(const std::string& a, const std::string& b) {
  return a.size() == b.size() && a.compare(64, std::string::npos, b, 64, std::string::npos) == 0;
}

TEST(Recovery, AKillDuringATransactionLosesOnlyThatTransaction) {
  TempFolder folder;
  std::string path = folder.File("a.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 200));
  std::vector<std::string> committed = PeopleIn(path);
  qndbFile* file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  ChangeEverything(file);
  // What the disk holds when the program dies now: no journal is needed.
  std::string killed = ReadFileBytes(path);
  EXPECT_EQ(qndb::Load32((const uint8_t*)killed.data() + 12), 1u);
  EXPECT_FALSE(FileExists(qndb::JournalPath(path)));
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
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));

  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    // Some blocks written, some not; the file lengthened part way, and at
    // times ending inside a block it was adding.
    // In turn as this build writes it, and as earlier builds did (their
    // header naming no count).
    int version = round % 4 + 1;
    uint32_t count = t.oldCount + random() % (t.newCount - t.oldCount + 1);
    std::string state = t.Killed(count, &random, version == 4);
    if (round % 3 == 2 && count < t.newCount)
      state += t.done.substr(64 + count * kBlock, 1 + random() % (kBlock - 1));
    std::string copy = folder.File("c.db");
    ASSERT_TRUE(WriteFileBytes(copy, state));
    int error;
    if (version == 4) ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), t.journal, &error));
    else ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), OldJournal(version, t.journal, 5)));

    qndbStoreError failure;
    qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()), &failure);
    ASSERT_NE(reopened, nullptr) << failure.message;
    EXPECT_TRUE(reopened->recovery.journalRestored);
    EXPECT_EQ(People(reopened), t.committed);
    EXPECT_TRUE(CloseDatabaseFile(reopened));
    EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));
    EXPECT_TRUE(SamePastHeader(ReadFileBytes(copy), t.before));
  }

  // Killed after the flag was cleared, before the journal went: the commit
  // stands and the journal is ignored.
  std::string copy = folder.File("d.db");
  ASSERT_TRUE(WriteFileBytes(copy, t.done));
  int error;
  ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), t.journal, &error));
  EXPECT_EQ(PeopleIn(copy), t.after);
  EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));

  // Killed while the journal was written: nothing reached the blocks yet,
  // and the journal cut short is of no use. The flag still says so (it
  // says blocks may be in the file only once the journal is on the disk);
  // a build that set it before the journal left the journal's beginning
  // whole.
  for (bool counted : {true, false}) {
    SCOPED_TRACE(counted ? "flag 1" : "flag 2 set before the journal");
    std::string unfinished = t.Header(counted ? 1 : 2, counted) + t.before.substr(64);
    ASSERT_TRUE(WriteFileBytes(copy, unfinished));
    ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(copy), t.journal, &error));
    std::string whole = ReadFileBytes(qndb::JournalPath(copy));
    ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(copy), whole.substr(0, whole.size() - 100)));
    qndbStoreError failure;
    qndbFile* reopened = OpenDatabaseFile(string(copy.c_str()), &failure);
    ASSERT_NE(reopened, nullptr) << failure.message;
    EXPECT_FALSE(reopened->recovery.journalRestored);
    EXPECT_EQ(People(reopened), t.committed);
    EXPECT_TRUE(CloseDatabaseFile(reopened));
    EXPECT_FALSE(FileExists(qndb::JournalPath(copy)));
  }
}

// The file after a cut between two of its states: each unit (a 4 KB page
// or a 512-byte sector) as one state or the other has it, chosen by its
// number; as long as length (zeros past a state's end).
std::string Torn(const std::string& from, const std::string& to, uint32_t unit, size_t length,
                 const std::function<bool(size_t)>& fresh) {
  std::string bytes(length, '\0');
  for (size_t u = 0; u * unit < length; u++) {
    const std::string& source = fresh(u) ? to : from;
    size_t at = u * unit, end = std::min(length, std::min(source.size(), at + unit));
    if (at < end) bytes.replace(at, end - at, source, at, end - at);
  }
  return bytes;
}

// Whether the unit holds the head of a block.
bool HoldsHead(size_t u, uint32_t unit) {
  for (size_t at = u * unit; at < (u + 1) * unit; at++)
    if (at >= 64 && (at - 64) % kBlock == 0) return true;
  return false;
}

// A power cut tears what was written since the last sync: any mix of the
// pages (or sectors) of the blocks a commit was writing, of the originals a
// rollback or a failed commit was putting back, of those a recovery was
// playing back, the file's length old or new. The content of such blocks
// says nothing (a block may keep its old head, stamp included, over new
// records, or the reverse); the header, synced with the flag before the
// first block, and the journal, synced before it, decide: every such file
// opens with the rows committed before the transaction, whole.
TEST(Recovery, EveryTearOfTheBlocksOpensToTheCommittedRows) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  // The file as the transaction found it and as it left it, the header
  // (flag 2) the same in both.
  std::string before = t.Header() + t.before.substr(64);
  std::string done = t.Header() + t.done.substr(64);
  size_t oldLength = before.size(), newLength = done.size();
  std::mt19937 random(118);
  struct Case {
    const char* what;
    uint32_t unit;
    std::string from, to;
    size_t length;
    std::function<bool(size_t)> fresh;
  };
  Case cases[] = {
      // A commit cut while its blocks went out: every block keeps its old
      // head page (the stamp the transaction gave it not there), its other
      // pages new; and the reverse.
      {"commit: heads old", 4096, before, done, newLength, [](size_t u) { return !HoldsHead(u, 4096); }},
      {"commit: heads new", 4096, before, done, newLength, [](size_t u) { return HoldsHead(u, 4096); }},
      {"commit: heads old by sectors", 512, before, done, newLength,
       [](size_t u) { return !HoldsHead(u, 512); }},
      {"commit: pages at random", 4096, before, done, newLength, [&](size_t) { return random() % 2 == 0; }},
      {"commit: sectors at random", 512, before, done, newLength, [&](size_t) { return random() % 2 == 0; }},
      {"commit: the file's old length", 4096, before, done, oldLength,
       [&](size_t) { return random() % 2 == 0; }},
      // Originals being put back (a rollback of blocks written out early, a
      // failed commit, a recovery), cut: the same tears the other way.
      {"put back: heads old", 4096, done, before, newLength, [](size_t u) { return !HoldsHead(u, 4096); }},
      {"put back: heads new", 512, done, before, newLength, [](size_t u) { return HoldsHead(u, 512); }},
      {"put back: sectors at random", 512, done, before, newLength,
       [&](size_t) { return random() % 2 == 0; }},
      // Recovery cut after its originals and the cut to the old length were
      // on the disk, before the flag was cleared.
      {"recovery: before the flag", 4096, before, before, oldLength, [](size_t) { return true; }},
  };
  std::string path = folder.File("torn.db"), journalPath = qndb::JournalPath(path);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string torn = Torn(c.from, c.to, c.unit, c.length, c.fresh);
    ASSERT_TRUE(WriteFileBytes(path, torn));
    int error;
    ASSERT_TRUE(qndb::WriteJournal(journalPath, t.journal, &error));
    qndbStoreError failure;
    qndbFile* file = OpenDatabaseFile(string(path.c_str()), &failure);
    ASSERT_NE(file, nullptr) << failure.message;
    EXPECT_TRUE(file->recovery.journalRestored);
    EXPECT_EQ(People(file), t.committed);
    bool failed = false;
    WalkDatabase(file, &failed);
    EXPECT_FALSE(failed) << StoreError(file).message;
    EXPECT_TRUE(CloseDatabaseFile(file));
    EXPECT_FALSE(FileExists(journalPath));
    EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
    // Nothing left to repair.
    file = OpenDatabaseFile(string(path.c_str()), &failure);
    ASSERT_NE(file, nullptr) << failure.message;
    EXPECT_FALSE(file->recovery.needed);
    EXPECT_EQ(People(file), t.committed);
    EXPECT_TRUE(CloseDatabaseFile(file));
  }

  // Recovery cut after the flag was cleared, before its journal was
  // removed (or the removal not on the disk): the journal is left aside.
  std::string recovered = before;
  qndb::Store32((uint8_t*)&recovered[12], 0);
  ASSERT_TRUE(WriteFileBytes(path, recovered));
  int error;
  ASSERT_TRUE(qndb::WriteJournal(journalPath, t.journal, &error));
  EXPECT_EQ(PeopleIn(path), t.committed);
  EXPECT_FALSE(FileExists(journalPath));
  EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
}

// Blocks of the transaction are in the file, and no journal that can undo
// them is beside it: the open is refused, says why, and changes nothing
// (neither the file nor the journal), so that the right journal can still
// repair it.
TEST(Recovery, WrittenBlocksWithoutTheirJournalAreRefusedAndLeftAsTheyAre) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  std::mt19937 random(11);
  std::string state = t.Killed(t.newCount, &random);
  std::string path = folder.File("k.db");
  std::string journalPath = qndb::JournalPath(path);
  int error;

  // Another database's journal of the same number and size (made anew
  // under this name, or copied here): every check in it holds.
  std::string other = folder.File("other.db");
  ASSERT_TRUE(BuildSampleDatabase(other, 200));
  qndb::Journal foreign = t.journal;
  memcpy(foreign.identity, ReadFileBytes(other).data() + 24, QN_DB_IDENTITY_LENGTH);
  qndb::Journal otherTag = t.journal;
  otherTag.tag ^= 1;
  qndb::Journal otherNumber = t.journal;
  otherNumber.transaction--;
  qndb::Journal longer = t.journal;
  longer.blockCount = t.newCount + 1;
  // One image that is neither what the file holds nor a block the
  // transaction wrote.
  qndb::Journal otherImage = t.journal;
  uint32_t untouched = 0;
  while (t.before.compare(64 + untouched * kBlock, kBlock, t.done, 64 + untouched * kBlock, kBlock) != 0)
    untouched++;
  otherImage.images.push_back({untouched, std::string(kBlock, '\0')});
  // A block the transaction wrote that the journal does not hold.
  qndb::Journal missingOne = t.journal;
  missingOne.images.erase(missingOne.images.begin());
  // An earlier build's journal of another state: no identity to tell.
  qndb::Journal oldOther = missingOne;

  struct Case {
    const char* what;
    std::function<bool()> plant;  // puts something at the journal's name
    const char* says;
  };
  auto journal = [&](const qndb::Journal& j) {
    return [&, j] { return qndb::WriteJournal(journalPath, j, &error); };
  };
  auto bytes = [&](const std::string& b) { return [&, b] { return WriteFileBytes(journalPath, b); }; };
  std::string missing = "its journal is missing (looked for " + journalPath + ")";
  Case cases[] = {
      {"no journal", [] { return true; }, missing.c_str()},
      {"another database's", journal(foreign), "belongs to another database file"},
      {"another transaction's tag", journal(otherTag), "another state of the file"},
      {"another transaction's number", journal(otherNumber), "another state of the file"},
      {"a longer file's", journal(longer), "another state of the file"},
      {"an image of another state", journal(otherImage), "another state of the file"},
      {"a block missing", journal(missingOne), "another state of the file"},
      {"an earlier build's of another state", bytes(OldJournal(3, oldOther)), "another state of the file"},
      {"cut short", bytes(OldJournal(2, t.journal).substr(0, 9000)), "is incomplete"},
      {"torn", [&] {
         std::string b = OldJournal(3, t.journal);
         b[24 + 4 + 5000] ^= 0x20;
         return WriteFileBytes(journalPath, b);
       }, "is incomplete"},
      {"not a journal", bytes(std::string(20000, 'j')), "not one this program can read"},
      {"a link to the journal", [&] {
         std::string real = folder.File("elsewhere");
         return qndb::WriteJournal(real, t.journal, &error) && symlink(real.c_str(), journalPath.c_str()) == 0;
       }, "not one this program can read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unlink(journalPath.c_str());
    ASSERT_TRUE(WriteFileBytes(path, state));
    ASSERT_TRUE(c.plant());
    std::string planted = ReadFileBytes(journalPath);
    qndbStoreError failure;
    EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &failure), nullptr);
    EXPECT_EQ(failure.code, kStoreUnrecoverable);
    EXPECT_NE(failure.message.find(c.says), std::string::npos) << failure.message;
    EXPECT_TRUE(ReadFileBytes(path) == state);
    EXPECT_TRUE(ReadFileBytes(journalPath) == planted);
  }

  // The right journal put back beside it repairs it.
  unlink(journalPath.c_str());
  ASSERT_TRUE(qndb::WriteJournal(journalPath, t.journal, &error));
  EXPECT_EQ(PeopleIn(path), t.committed);
  EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
}

// A journal is applied by cutting the file to the count of blocks it names
// and writing its images back. One that names fewer blocks than the file
// had (its checks made again to fit) would cut committed blocks off: every
// block past its count must be the transaction's, stamped with it or never
// written. Such a journal is refused, whatever its layout, and the file and
// the journal are left as they are.
TEST(Recovery, AJournalNamingFewerBlocksThanTheFileHadIsRefused) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  std::mt19937 random(5);
  std::string state = t.Killed(t.newCount, &random);
  std::string path = folder.File("f.db"), journalPath = qndb::JournalPath(path);
  uint32_t lastImage = 0;
  for (const qndb::JournalImage& image : t.journal.images) lastImage = std::max(lastImage, image.block);
  ASSERT_LT(lastImage + 1, t.oldCount) << "no count between the last image and the file's";

  std::vector<uint32_t> counts{t.oldCount - 1, (lastImage + t.oldCount) / 2, lastImage + 1,
                               lastImage, t.oldCount / 2, 1};
  for (uint32_t count : counts) {
    // As the file's own journal, its images kept (those past the count, if
    // any, make it one this program cannot read) or those past the count
    // left out; in this build's layout and in an earlier one's.
    for (int variant = 0; variant < 3; variant++) {
      SCOPED_TRACE("count " + std::to_string(count) + ", variant " + std::to_string(variant));
      qndb::Journal lowered = t.journal;
      lowered.blockCount = count;
      if (variant > 0)
        lowered.images.erase(std::remove_if(lowered.images.begin(), lowered.images.end(),
                                            [&](const qndb::JournalImage& image) {
                                              return image.block >= count;
                                            }),
                             lowered.images.end());
      ASSERT_TRUE(WriteFileBytes(path, state));
      unlink(journalPath.c_str());
      int error;
      if (variant == 2) ASSERT_TRUE(WriteFileBytes(journalPath, OldJournal(3, lowered)));
      else ASSERT_TRUE(qndb::WriteJournal(journalPath, lowered, &error));
      std::string planted = ReadFileBytes(journalPath);
      qndbStoreError failure;
      EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &failure), nullptr);
      EXPECT_EQ(failure.code, kStoreUnrecoverable);
      if (count > lastImage || variant > 0)
        EXPECT_NE(failure.message.find("names " + std::to_string(count) +
                                       " blocks before the transaction, but block "),
                  std::string::npos)
            << failure.message;
      EXPECT_TRUE(ReadFileBytes(path) == state);
      EXPECT_TRUE(ReadFileBytes(journalPath) == planted);
    }
  }
  // The journal as written repairs the file.
  unlink(journalPath.c_str());
  int error;
  ASSERT_TRUE(qndb::WriteJournal(journalPath, t.journal, &error));
  EXPECT_EQ(PeopleIn(path), t.committed);
  EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
}

// The blocks a transaction added are cut off whatever reached the disk of
// them: written, never written (a later one went out first, and the file
// grew past it), or the last one cut short. An end cut short whose head
// names another transaction is no block of this one: the file is refused.
TEST(Recovery, TheBlocksATransactionAddedAreCutOffWrittenOrNot) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  ASSERT_GE(t.newCount - t.oldCount, 2u);
  std::string path = folder.File("g.db"), journalPath = qndb::JournalPath(path);
  std::mt19937 random(3);
  const std::string blank(kBlock, '\0');
  for (uint32_t hole = t.oldCount; hole < t.newCount; hole++) {
    SCOPED_TRACE("block " + std::to_string(hole) + " never written");
    std::string state = t.Killed(t.newCount, &random);
    state.replace(64 + hole * kBlock, kBlock, blank);
    // And the block after the last cut short, its head there.
    state += t.done.substr(64 + (t.newCount - 1) * kBlock, 100);
    ASSERT_TRUE(WriteFileBytes(path, state));
    int error;
    ASSERT_TRUE(qndb::WriteJournal(journalPath, t.journal, &error));
    EXPECT_EQ(PeopleIn(path), t.committed);
    EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
    EXPECT_FALSE(FileExists(journalPath));
  }

  // A file cut short inside a block whose head names an earlier
  // transaction (the file's last committed block, cut): no journal of this
  // transaction may cut it off: the header names the blocks committed
  // before it.
  std::string state = t.Killed(t.oldCount, &random);
  std::string cut = t.before.substr(64 + (t.oldCount - 1) * kBlock, 2000);
  state.resize(state.size() - kBlock);
  state += cut;
  ASSERT_TRUE(WriteFileBytes(path, state));
  qndb::Journal journal = t.journal;
  journal.blockCount = t.oldCount - 1;
  journal.images.erase(std::remove_if(journal.images.begin(), journal.images.end(),
                                      [&](const qndb::JournalImage& image) {
                                        return image.block >= journal.blockCount;
                                      }),
                       journal.images.end());
  int error;
  ASSERT_TRUE(qndb::WriteJournal(journalPath, journal, &error));
  qndbStoreError failure;
  EXPECT_EQ(OpenDatabaseFile(string(path.c_str()), &failure), nullptr);
  EXPECT_EQ(failure.code, kStoreUnrecoverable);
  EXPECT_NE(failure.message.find("the file ends at block " + std::to_string(t.oldCount - 1) +
                                 ", but " + std::to_string(t.oldCount) +
                                 " blocks were committed before the transaction"),
            std::string::npos)
      << failure.message;
  EXPECT_TRUE(ReadFileBytes(path) == state);
}

// A file reached by another name finds the journal written beside the name
// it was opened by then: another name in the same folder (a hard link), or
// the file a symbolic link leads to. One whose journal cannot be found is
// refused, and found again by the name it was written under.
TEST(Recovery, TheJournalIsFoundBesideTheFilesOtherNames) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  ASSERT_EQ(mkdir(folder.File("sub").c_str(), 0755), 0);
  std::string file = folder.File("file.db"), link = folder.File("link.db");
  std::string away = folder.File("sub/away.db"), symbolic = folder.File("sub/symbolic.db");
  int error;
  struct Case {
    const char* what;
    std::string writtenBeside, openedAs;
    bool found;
  };
  Case cases[] = {
      {"hard link in the folder", link, file, true},
      {"the other way round", file, link, true},
      {"symbolic link to the file", file, symbolic, true},
      {"hard link in another folder", away, file, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : {file, link, away, symbolic, qndb::JournalPath(file),
                                    qndb::JournalPath(link), qndb::JournalPath(away)})
      unlink(name.c_str());
    ASSERT_TRUE(WriteFileBytes(file, t.Killed(t.newCount)));
    ASSERT_EQ(::link(file.c_str(), link.c_str()), 0);
    ASSERT_EQ(::link(file.c_str(), away.c_str()), 0);
    ASSERT_EQ(symlink(file.c_str(), symbolic.c_str()), 0);
    ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(c.writtenBeside), t.journal, &error));
    if (c.found) {
      EXPECT_EQ(PeopleIn(c.openedAs), t.committed);
      EXPECT_FALSE(FileExists(qndb::JournalPath(c.writtenBeside)));
      continue;
    }
    std::string killed = ReadFileBytes(file);
    qndbStoreError failure;
    EXPECT_EQ(OpenDatabaseFile(string(c.openedAs.c_str()), &failure), nullptr);
    EXPECT_EQ(failure.code, kStoreUnrecoverable);
    EXPECT_NE(failure.message.find("missing (looked for " + qndb::JournalPath(c.openedAs)),
              std::string::npos)
        << failure.message;
    EXPECT_TRUE(ReadFileBytes(file) == killed);
    EXPECT_EQ(PeopleIn(c.writtenBeside), t.committed);
  }
  for (const std::string& name : {away, symbolic, qndb::JournalPath(away)}) unlink(name.c_str());
  rmdir(folder.File("sub").c_str());
}

// In a folder others may write (as /tmp), another user may put a link to
// the file beside it, and a journal beside the link: the link is no other
// name of the file, and that journal is never played back into it (the
// file is refused, and left as it is). A link of the user's own there is
// one of its names, as anywhere.
TEST(Recovery, AJournalBesideALinkAnotherUserPlantedIsNotTheFiles) {
  if (geteuid() != 0) GTEST_SKIP() << "not root: no link of another user can be made";
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  ASSERT_EQ(chmod(folder.path.c_str(), 01777), 0);
  std::string file = folder.File("file.db"), link = folder.File("link.db");
  struct Case {
    const char* what;
    uid_t owner;  // of the link and of the journal beside it
    bool found;
  } cases[] = {
      {"a link of the user's own", 0, true},
      {"a link another user planted", 65534, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : {file, link, qndb::JournalPath(file), qndb::JournalPath(link)})
      unlink(name.c_str());
    ASSERT_TRUE(WriteFileBytes(file, t.Killed(t.newCount)));
    ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
    int error;
    ASSERT_TRUE(qndb::WriteJournal(qndb::JournalPath(link), t.journal, &error));
    ASSERT_EQ(lchown(link.c_str(), c.owner, c.owner), 0);
    ASSERT_EQ(lchown(qndb::JournalPath(link).c_str(), c.owner, c.owner), 0);
    std::string killed = ReadFileBytes(file);
    if (c.found) {
      EXPECT_EQ(PeopleIn(file), t.committed);
      continue;
    }
    qndbStoreError failure;
    EXPECT_EQ(OpenDatabaseFile(string(file.c_str()), &failure), nullptr);
    EXPECT_EQ(failure.code, kStoreUnrecoverable) << failure.message;
    EXPECT_TRUE(ReadFileBytes(file) == killed);
    EXPECT_TRUE(FileExists(qndb::JournalPath(link)));
  }
  chmod(folder.path.c_str(), 0700);
}

// An earlier build added an empty batch at every write-out that found
// nothing new to journal: such a journal is far longer than its images
// need, and still repairs the file.
TEST(Recovery, AJournalOfManyEmptyBatchesIsRead) {
  TempFolder folder;
  Transaction t;
  ASSERT_NO_FATAL_FAILURE(t.Make(folder));
  std::string path = folder.File("m.db");
  ASSERT_TRUE(WriteFileBytes(path, t.Killed(t.newCount, nullptr, false)));
  std::string journal = OldJournal(3, t.journal, 20000);
  // Longer than one image of every block of the file and a batch for each
  // would be (which earlier builds took for a journal cut short).
  ASSERT_GT(journal.size(), 24 + t.newCount * (4 + kBlock + 8) + 40);
  ASSERT_TRUE(WriteFileBytes(qndb::JournalPath(path), journal));
  EXPECT_EQ(PeopleIn(path), t.committed);
  EXPECT_TRUE(SamePastHeader(ReadFileBytes(path), t.before));
}

TEST(Recovery, AFileThatCannotBeRepairedIsRefusedWithAnError) {
  TempFolder folder;
  std::string path = folder.File("f.db");
  ASSERT_TRUE(BuildSampleDatabase(path, 10));
  std::string bytes = ReadFileBytes(path);
  // A transaction begun after the last commit, none of its blocks written.
  qndb::Store32((uint8_t*)&bytes[8], qndb::Load32((const uint8_t*)&bytes[8]) + 1);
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
