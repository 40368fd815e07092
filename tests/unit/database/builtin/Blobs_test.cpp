// BLOBs of the built-in engine: one record up to 4000 bytes, pieces named
// by chained lists beyond, read back byte-exact and deleted with every
// piece.
#include <gtest/gtest.h>

#include <string.h>

#include "database/StoreSamples.h"
#include "database/builtin/Blobs.h"
#include "database/store/StreamIO.h"

using namespace dbtest;

namespace {

class BlobsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("blobs.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    uint32_t root;
    ASSERT_TRUE(CreateTableTree(file, string("sys$blob"), &root));
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  std::vector<std::string> Records() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(file, "sys$blob", "", &rows));
    return rows;
  }
  std::string Read(uint32_t id) {
    QN::Handle h = QndbReadBlob(file, id);
    if (!h) return "<null>";
    std::string bytes(*h, QN::GetHandleSize(h));
    QN::DisposeHandle(h);
    return bytes;
  }
  static std::string Bytes(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = (char)(i * 7 + i / 251);
    return s;
  }
  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
};

TEST_F(BlobsTest, SizesRoundTripWithTheirRecordCounts) {
  struct Case {
    size_t size;
    size_t records;
  } cases[] = {{0, 1}, {1, 1}, {4000, 1}, {4001, 3}, {12000, 4}};
  for (const Case& c : cases) {
    size_t before = Records().size();
    std::string bytes = Bytes(c.size);
    uint32_t id;
    ASSERT_TRUE(QndbWriteBlob(file, &id, bytes.data(), (uint32_t)bytes.size()));
    EXPECT_EQ(Records().size() - before, c.records) << c.size;
    EXPECT_EQ(Read(id), bytes) << c.size;
  }
  EXPECT_EQ(Read(987654), "<null>");
}

TEST_F(BlobsTest, TwoMillionAndOneBytesTakeTwoChainedListsAndSurviveReopen) {
  std::string bytes = Bytes(2000001);
  uint32_t id;
  ASSERT_TRUE(QndbWriteBlob(file, &id, bytes.data(), (uint32_t)bytes.size()));
  std::vector<std::string> rows = Records();
  ASSERT_EQ(rows.size(), 501u + 2u);
  size_t lists = 0;
  for (const std::string& r : rows) {
    qndb::BlobRecord blob;
    ASSERT_TRUE(qndb::ParseBlobRecord((const uint8_t*)r.data(), (uint32_t)r.size(), &blob));
    if (blob.kind != QN_DB_BLOB_LIST) continue;
    lists++;
    EXPECT_EQ(qndb::BlobPairCount(blob), blob.id == id ? 2u : 500u);
  }
  EXPECT_EQ(lists, 2u);
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(Read(id), bytes);

  // Deleting it removes every piece and both lists; the other BLOB stays.
  uint32_t other;
  ASSERT_TRUE(QndbWriteBlob(file, &other, "kept", 4));
  EXPECT_TRUE(QndbDeleteBlob(file, id));
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_EQ(Read(id), "<null>");
  EXPECT_EQ(Read(other), "kept");
  EXPECT_FALSE(QndbDeleteBlob(file, id));
}

TEST_F(BlobsTest, DeletingAListThatNamesItselfEnds) {
  // A damaged list whose pairs name itself and a piece.
  uint32_t piece;
  ASSERT_TRUE(QndbWriteBlob(file, &piece, "abc", 3));
  uint32_t next = NextRecordId(file) + 1;  // the id AddRow will hand out
  std::string pairs = Big32(next) + Big32(3) + Big32(piece) + Big32(3);
  std::string r(QN_DB_BLOB_RECORD_LENGTH, '\0');
  r[10] = QN_DB_BLOB_COLUMN;
  r[11] = QN_DB_TYPE_BINARY;
  qndb::Store32((uint8_t*)&r[12], (uint32_t)pairs.size());
  qndb::Store32((uint8_t*)&r[16], QN_DB_BLOB_LIST);
  r += pairs;
  qndb::Store16((uint8_t*)&r[0], (uint16_t)r.size());
  uint32_t id;
  ASSERT_TRUE(AddRow(file, "sys$blob", "", r, false, &id));
  ASSERT_EQ(id, next);
  EXPECT_EQ(Read(id), "<null>");
  EXPECT_TRUE(QndbDeleteBlob(file, id));
  EXPECT_EQ(Records().size(), 0u);
}

// A BLOB of many pieces deleted from a file read afresh: a read the system
// refuses at any point of the deletion (and every one after it) fails it,
// with the read's error; it is never reported done with pieces left in the
// file. The next try, without the fault, deletes every piece, and the
// other BLOB stays.
TEST_F(BlobsTest, AReadRefusedDuringADeletionFailsIt) {
  std::string bytes = Bytes(60000);
  uint32_t id, other;
  ASSERT_TRUE(QndbWriteBlob(file, &id, bytes.data(), (uint32_t)bytes.size()));
  ASSERT_TRUE(QndbWriteBlob(file, &other, "kept", 4));
  ASSERT_TRUE(CommitTransaction(file));
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  std::string written = ReadFileBytes(path);
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultRead;
  plan.failAt = UINT64_MAX;
  file = OpenDatabaseFile(string(path.c_str()));
  ASSERT_NE(file, nullptr);
  qndb::SetFaultPlan(plan);
  ASSERT_TRUE(QndbDeleteBlob(file, id));
  uint64_t reads = qndb::FaultOperations();
  qndb::ClearFaultPlan();
  ASSERT_TRUE(RollbackTransaction(file));
  ASSERT_TRUE(CloseDatabaseFile(file));
  file = nullptr;
  ASSERT_GE(reads, 8u);  // the pieces lie in blocks of their own
  for (bool persistent : {false, true}) {
    for (uint64_t n = 1; n <= reads; n++) {
      SCOPED_TRACE((persistent ? "from read " : "read ") + std::to_string(n));
      ASSERT_TRUE(WriteFileBytes(path, written));
      file = OpenDatabaseFile(string(path.c_str()));
      ASSERT_NE(file, nullptr);
      plan.failAt = n;
      plan.persistent = persistent;
      qndb::SetFaultPlan(plan);
      EXPECT_FALSE(QndbDeleteBlob(file, id));
      EXPECT_EQ(StoreError(file).code, kStoreReadFailed) << StoreError(file).message;
      qndb::ClearFaultPlan();
      ASSERT_TRUE(RollbackTransaction(file));
      ClearStoreError(file);
      EXPECT_EQ(Read(id), bytes);
      EXPECT_TRUE(QndbDeleteBlob(file, id));
      EXPECT_EQ(Records().size(), 1u);
      EXPECT_EQ(Read(other), "kept");
      ASSERT_TRUE(CloseDatabaseFile(file));
      file = nullptr;
    }
  }
}

}  // namespace
