// Record ids are handed out once. A file whose next id was damaged is
// given one past the ids in use when it opens; an id that is in use all the
// same (the open looks at the newest rows only) is refused where it would
// be a key, never stored a second time; and when none is left, nothing more
// is added.
#include <gtest/gtest.h>

#include <string.h>

#include "database/StoreSamples.h"
#include "database/builtin/Blobs.h"
#include "database/builtin/Rows.h"
#include "database/store/StreamIO.h"

using namespace dbtest;

namespace {

class RecordIdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("ids.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    for (const char* table : {"log", "sys$blob", "t"})
      ASSERT_TRUE(CreateTableTree(file, string(table), nullptr));
    for (int i = 0; i < 30; i++) {
      uint32_t id;
      ASSERT_TRUE(WriteBlob(file, "sys$blob", Bytes(i), &id));
      blobs.push_back(id);
      ASSERT_TRUE(dbtest::AddRow(file, "log", "", Row({Int(1, i)}), false, &id));
      logIds.push_back(id);
      ASSERT_TRUE(dbtest::AddRow(file, "t", Columns({1}), Row({Int(1, i), Text(2, "row")}), true));
    }
    ASSERT_TRUE(CommitTransaction(file));
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  static std::string Bytes(int i) { return "blob " + std::to_string(i) + std::string(i, '.'); }
  std::string Blob(uint32_t id) {
    QN::Handle h = QndbReadBlob(file, id);
    if (!h) return "<null>";
    std::string bytes(*h, QN::GetHandleSize(h));
    QN::DisposeHandle(h);
    return bytes;
  }
  // The next record id the header holds.
  uint32_t HeaderNextId() {
    return qndb::Load32((const uint8_t*)ReadFileBytes(path).data() + 16);
  }
  void SetHeaderNextId(uint32_t id) {
    std::string bytes = ReadFileBytes(path);
    qndb::Store32((uint8_t*)&bytes[16], id);
    ASSERT_TRUE(WriteFileBytes(path, bytes));
  }
  void ExpectEveryRowAsWritten() {
    for (size_t i = 0; i < blobs.size(); i++) EXPECT_EQ(Blob(blobs[i]), Bytes((int)i)) << i;
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(file, "log", "", &rows));
    EXPECT_EQ(rows.size(), logIds.size());
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  std::vector<uint32_t> blobs, logIds;
};

// The damaged next ids of a file of BLOBs: small ones, those of the newest
// BLOBs and rows, none. The file reads as written, and a session that only
// reads writes nothing; the first id handed out is past those in use, and
// a BLOB written and committed then, and read again after a reopen, leaves
// every other BLOB as it was.
TEST_F(RecordIdsTest, ADamagedNextIdIsRaisedPastTheIdsInUse) {
  uint32_t next = file->nextRecordId;
  ASSERT_TRUE(CloseDatabaseFile(file));
  std::string sound = ReadFileBytes(path);
  for (uint32_t damaged : {0u, 1u, 2u, blobs[3], blobs.back(), logIds.back(), next - 1}) {
    SCOPED_TRACE(damaged);
    ASSERT_TRUE(WriteFileBytes(path, sound));
    SetHeaderNextId(damaged);
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ExpectEveryRowAsWritten();
    ASSERT_TRUE(CloseDatabaseFile(file));
    EXPECT_EQ(HeaderNextId(), damaged);  // a file only read is not written

    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    uint32_t added;
    ASSERT_TRUE(QndbWriteBlob(file, &added, "added", 5));
    EXPECT_GE(added, next);
    ASSERT_TRUE(CommitTransaction(file));
    ASSERT_TRUE(CloseDatabaseFile(file));
    EXPECT_GT(HeaderNextId(), added);
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ExpectEveryRowAsWritten();
    EXPECT_EQ(Blob(added), "added");
    ASSERT_TRUE(CloseDatabaseFile(file));
    file = nullptr;
  }
}

// The first id handed out after an open looks for ids in use past the
// file's next id (damaged here). A read the system refuses during that
// look, or during the insertion after it, fails the insertion with the
// read's error, whichever read it is and whether the later ones fail too:
// no id is handed out on a guess, and nothing is added. The next
// insertion, without a fault, looks again and takes an id past those in
// use, and every row and BLOB reads as written.
TEST_F(RecordIdsTest, AReadRefusedWhileTheFirstIdIsJudgedFailsTheInsertion) {
  uint32_t next = file->nextRecordId;
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  SetHeaderNextId(1);
  std::string damaged = ReadFileBytes(path);
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultRead;
  plan.failAt = UINT64_MAX;
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  qndb::SetFaultPlan(plan);
  uint32_t id;
  ASSERT_TRUE(QndbWriteBlob(file, &id, "added", 5));
  uint64_t reads = qndb::FaultOperations();
  qndb::ClearFaultPlan();
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  ASSERT_GE(reads, 2u);  // the look reads the last leaves of the tables
  for (bool persistent : {false, true}) {
    for (uint64_t n = 1; n <= reads; n++) {
      SCOPED_TRACE((persistent ? "from read " : "read ") + std::to_string(n));
      ASSERT_TRUE(WriteFileBytes(path, damaged));
      file = OpenDatabaseFile(string(path.c_str()));
      ASSERT_NE(file, nullptr);
      plan.failAt = n;
      plan.persistent = persistent;
      qndb::SetFaultPlan(plan);
      EXPECT_FALSE(QndbWriteBlob(file, &id, "added", 5));
      EXPECT_GT(qndb::FaultsInjected(), 0u);
      EXPECT_EQ(StoreError(file).code, kStoreReadFailed) << StoreError(file).message;
      qndb::ClearFaultPlan();
      ASSERT_TRUE(RollbackTransaction(file));
      ASSERT_TRUE(QndbWriteBlob(file, &id, "added", 5)) << StoreError(file).message;
      EXPECT_GE(id, next);
      ASSERT_TRUE(CommitTransaction(file));
      ASSERT_TRUE(CloseDatabaseFile(file));
      file = OpenDatabaseFile(string(path.c_str()));
      ASSERT_NE(file, nullptr);
      ExpectEveryRowAsWritten();
      EXPECT_EQ(Blob(id), "added");
      ASSERT_TRUE(CloseDatabaseFile(file));
      file = nullptr;
    }
  }
}

// Where the open did not see an id in use, each insertion whose key is the
// new id finds it taken and is refused as damage before anything changes:
// a row of a table without key columns, a BLOB, and a table whose tree is
// named by an id. Such a row updated keeps its own id, and the id in use
// stays with its row. Rows of keyed tables carry their ids beside their
// keys; there a second row of an id is told apart by its key (next test).
TEST_F(RecordIdsTest, AnIdFoundInUseIsRefusedAsDamageAndNothingChanges) {
  uint32_t blocks = file->blockCount;
  file->nextRecordId = logIds[4];
  std::string row = Row({Int(1, 99)});
  EXPECT_FALSE(::AddRow(nullptr, file, string("log"), (uint8_t*)&row[0], (uint32_t)row.size(),
                        nullptr, 0, false));
  EXPECT_EQ(StoreError(file).code, kStoreDamaged);
  EXPECT_NE(StoreError(file).message.find("in use already"), std::string::npos)
      << StoreError(file).message;

  file->nextRecordId = blobs[7];
  uint32_t id;
  EXPECT_FALSE(QndbWriteBlob(file, &id, "new bytes", 9));
  EXPECT_EQ(StoreError(file).code, kStoreDamaged);

  file->nextRecordId = logIds[9];
  qndbTree* log = FindTableTree(file, string("log"), nullptr, nullptr, 0);
  ASSERT_NE(log, nullptr);
  ASSERT_TRUE(log->StepMatching());
  auto current = [&]() {
    uint32_t n;
    const char* r = (const char*)log->CurrentRecord(&n);
    std::string bytes(r ? r : "", r ? n : 0);
    log->ReleaseCurrent();
    return bytes;
  };
  uint32_t own = RowId(current());
  ASSERT_NE(own, logIds[9]);
  std::string updated = Row({Int(1, 77)});
  file->error.Clear();
  EXPECT_TRUE(log->UpdateCurrent((const uint8_t*)updated.data(), (uint32_t)updated.size(), false));
  EXPECT_EQ(StoreError(file).code, 0);
  EXPECT_EQ(RowId(current()), own);
  delete log;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "log", "", &rows));
  ASSERT_EQ(rows.size(), logIds.size());
  int updates = 0;
  for (const std::string& r : rows) {
    if (RowId(r) == logIds[9]) EXPECT_EQ(IntColumn(r, 1), 9);
    updates += RowId(r) == own && IntColumn(r, 1) == 77;
  }
  EXPECT_EQ(updates, 1);
  ASSERT_TRUE(RollbackTransaction(file));

  // Trees of user tables are named by their table ids, which are record ids.
  EXPECT_FALSE(CreateTableTree(file, string("log"), nullptr));
  EXPECT_EQ(StoreError(file).code, kStoreDamaged);

  EXPECT_EQ(file->blockCount, blocks);
  EXPECT_FALSE(file->transactionOpen);
  ExpectEveryRowAsWritten();
}

// A file that has handed out its last id adds nothing more: ids do not
// wrap to 0 and begin again.
TEST_F(RecordIdsTest, NothingIsAddedOnceNoIdIsLeft) {
  file->nextRecordId = kNoRecordIdsLeft;
  uint32_t id;
  EXPECT_FALSE(QndbWriteBlob(file, &id, "new bytes", 9));
  EXPECT_EQ(StoreError(file).code, kStoreFull);
  std::string row = Row({Int(1, 99)});
  EXPECT_FALSE(::AddRow(nullptr, file, string("log"), (uint8_t*)&row[0], (uint32_t)row.size(),
                        nullptr, 0, false));
  EXPECT_EQ(StoreError(file).code, kStoreFull);
  EXPECT_FALSE(CreateTableTree(file, string("u"), nullptr));
  EXPECT_EQ(StoreError(file).code, kStoreFull);
  EXPECT_FALSE(file->transactionOpen);
  ExpectEveryRowAsWritten();
}

// A scan whose update moves a row ahead passes over it there; another row
// that has the moved row's new id (handed out twice in a damaged file) is
// still met: the two are told apart by their keys.
TEST_F(RecordIdsTest, AScanMeetsARowWhoseIdAnUpdateMovedAheadTookAgain) {
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "t", Columns({1}), &rows));
  qndbTree* t = FindTableTree(file, string("t"), nullptr, (const uint8_t*)"\1", 1);
  ASSERT_NE(t, nullptr);
  std::vector<int32_t> met;
  while (t->StepMatching()) {
    uint32_t n;
    const uint8_t* r = t->CurrentRecord(&n);
    int32_t k = IntColumn(std::string((const char*)r, n), 1);
    t->ReleaseCurrent();
    met.push_back(k);
    if (k != 0) continue;
    file->nextRecordId = RowId(rows[12]);
    std::string moved = Row({Int(1, 1000), Text(2, "moved")});
    ASSERT_TRUE(t->UpdateCurrent((const uint8_t*)moved.data(), (uint32_t)moved.size(), true));
  }
  delete t;
  std::vector<int32_t> expected;
  for (int32_t k = 0; k < 30; k++) expected.push_back(k);
  EXPECT_EQ(met, expected);
  ASSERT_TRUE(RollbackTransaction(file));
}

}  // namespace
