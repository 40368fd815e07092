// An UPDATE of rows scattered over a table that the block cache holds:
// neither the statement nor its commit reads a block of the file again
// (the originals the journal needs are kept as the blocks are first
// changed), and the journal still holds the exact original of every block
// the commit overwrites: a commit that fails after writing its blocks puts
// the file back, byte for byte, from the journal alone.
#include "database/builtin/BuiltinEngine.h"
#include "database/classes/BuiltinEngineTables.h"
#include "database/sql/SqlFixture.h"
#include "database/store/DatabaseFile.h"
#include "database/store/StreamIO.h"

using namespace sqltest;
using Lines = std::vector<std::string>;

namespace {

const int kRows = 4000;  // some twenty blocks

class SqlUpdateBlocksTest : public SqlDatabase {
 protected:
  std::string Execute(const std::string& sql) {
    databaseSQLExecute(db, string(sql.c_str()).Storage());
    return Error();
  }
  void SetUp() override {
    SqlDatabase::SetUp();
    ASSERT_EQ(Execute("create table t (id integer not null, a integer, b varchar(20), "
                      "primary key (id))"),
              "0 ");
    // a in shuffled order: "a < x" picks rows all over the table.
    for (int from = 0; from < kRows; from += 100) {
      std::string sql = "insert into t (id, a, b) values ";
      for (int i = from; i < from + 100; i++) {
        if (i > from) sql += ", ";
        sql += "(" + std::to_string(i) + ", " + std::to_string(i * 7919 % kRows) + ", 'n" +
               std::to_string(i) + "')";
      }
      ASSERT_EQ(Execute(sql), "0 ");
    }
    ASSERT_EQ(Execute("commit"), "0 ");
    file = BuiltinEngineOf(Db())->file;
    ASSERT_NE(file, nullptr);
    ASSERT_GT(file->blockCount, 15u);
    ASSERT_LT(file->blockCount, file->cacheLimit);
  }
  // Every tenth row, scattered: every leaf of the table has some.
  std::string Update(int run) {
    return "update t set b = 'u" + std::to_string(run) + "' where a < " +
           std::to_string(kRows / 10);
  }
  // The file past its header (whose transaction number moves on).
  std::string Blocks() { return dbtest::ReadFileBytes(path).substr(QN_DB_HEADER_LENGTH); }
  // Drops the table's blocks from the cache: they are read again, as
  // after an open.
  void EmptyTheCache() {
    uint32_t limit = file->cacheLimit;
    SetBlockCacheLimit(file, 8);
    ASSERT_TRUE(TrimBlockCache(file));
    SetBlockCacheLimit(file, limit);
  }

  qndbFile* file = nullptr;
};

TEST_F(SqlUpdateBlocksTest, ScatteredRowsUpdatedAndCommittedReadNoBlockAgain) {
  Lines expected;
  for (int run = 1; run <= 2; run++) {
    // The second run meets blocks the first commit wrote.
    uint64_t reads = qndb::StoreIo().reads;
    ASSERT_EQ(Execute(Update(run)), "0 ");
    ASSERT_EQ(Execute("commit"), "0 ");
    EXPECT_EQ(qndb::StoreIo().reads - reads, 0u) << "run " << run;
  }
  EXPECT_EQ(Rows("select count(*) from t where b = 'u2'"), Lines{std::to_string(kRows / 10)});
  EXPECT_EQ(Rows("select count(*) from t where b like 'n%'"),
            Lines{std::to_string(kRows - kRows / 10)});
}

// Blocks read with the deleted rows of ended transactions left out are not
// the file's bytes: their originals are read from the file at the commit,
// while the others' were kept. Either way the journal holds the originals:
// a commit whose blocks are written and then fail to reach the disk rolls
// back from the journal to the file as it was.
TEST_F(SqlUpdateBlocksTest, TheJournalHoldsTheOriginalsOfKeptAndReadBlocks) {
  // Deleted rows in the first half of the table, in the file.
  ASSERT_EQ(Execute("delete from t where id < " + std::to_string(kRows / 2) + " and a < 200"),
            "0 ");
  ASSERT_EQ(Execute("commit"), "0 ");
  EmptyTheCache();
  Lines rows = Rows("select id, a, b from t");
  ASSERT_EQ(rows.size(), (size_t)(kRows - 100));
  std::string before = Blocks();

  ASSERT_EQ(Execute(Update(1)), "0 ");
  // The fourth sync of the commit follows the writes of its blocks (the
  // flag, the journal and its folder come first).
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultSync;
  plan.failAt = 4;
  qndb::SetFaultPlan(plan);
  uint64_t written = qndb::StoreIo().bytesWritten;
  Execute("commit");
  qndb::ClearFaultPlan();
  EXPECT_EQ(qndb::FaultsInjected(), 1u);
  EXPECT_EQ(ErrorCode(), kStoreWriteFailed);
  EXPECT_NE(ErrorMessage().find("rolled back"), std::string::npos) << ErrorMessage();
  // The blocks went into the file, and came back out of the journal.
  EXPECT_GT(qndb::StoreIo().bytesWritten - written, before.size());
  EXPECT_EQ(Blocks() == before, true);
  EXPECT_EQ(Rows("select id, a, b from t"), rows);

  // The same update commits, reading at the commit the originals of the
  // blocks read without their deleted rows, and only those.
  EmptyTheCache();
  uint64_t reads = qndb::StoreIo().reads;
  ASSERT_EQ(Execute(Update(1)), "0 ");
  uint64_t blocksRead = qndb::StoreIo().reads - reads;
  reads = qndb::StoreIo().reads;
  ASSERT_EQ(Execute("commit"), "0 ");
  uint64_t originalsRead = qndb::StoreIo().reads - reads;
  EXPECT_GT(originalsRead, 0u);
  EXPECT_LT(originalsRead, blocksRead - 3);
  // (Of the rows the update reaches, the deleted hundred are gone.)
  EXPECT_EQ(Rows("select count(*) from t where b = 'u1'"),
            Lines{std::to_string(kRows / 10 - 100)});
}

}  // namespace
