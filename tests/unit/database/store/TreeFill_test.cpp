// How full the blocks of a table stay: rows added in key order, rows of a
// table without key columns (whose record ids scatter over the tree), and
// rows replaced again and again over many transactions.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

// A row of 47 bytes: a key, a number, a text, a double.
const int kRowBytes = 47;
std::string SampleRow(int i) {
  char text[16];
  snprintf(text, sizeof text, "n%05d-%c%c", (i * 31) % 100000, 'a' + i % 26, 'a' + i % 7);
  return Row({Int(1, i), Int(2, (i * 7919) % 100000), Text(3, text), Double(4, i % 1000 + 0.5)});
}

class TreeFillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("fill.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
    ASSERT_TRUE(CommitTransaction(file));
    emptyBlocks = file->blockCount;
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  // Rows first .. first + count - 1, committed every commitEvery rows.
  void Load(const std::string& key, int first, int count, int commitEvery) {
    for (int i = first; i < first + count; i++) {
      ASSERT_TRUE(AddRow(file, "t", key, SampleRow(i), !key.empty()));
      if ((i - first + 1) % commitEvery == 0) ASSERT_TRUE(CommitTransaction(file));
    }
    ASSERT_TRUE(CommitTransaction(file));
  }
  uint32_t TableBlocks() const { return file->blockCount - emptyBlocks; }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  uint32_t emptyBlocks = 0;
};

// Replacing rows without changing their keys, a tenth of the table in each
// of many transactions, leaves the table in the blocks it had: no deleted
// copies pile up and split the leaves.
TEST_F(TreeFillTest, RowsReplacedOverManyTransactionsStayInTheirBlocks) {
  Load(kKey, 0, 20000, 20000);
  uint32_t loaded = TableBlocks();
  for (int round = 0; round < 8; round++) {
    qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
    ASSERT_NE(tree, nullptr);
    int at = 0;
    while (tree->StepMatching()) {
      if (at++ % 10 != round % 10) continue;
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      int k = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
      // Shorter and longer by turns.
      std::string row = Row({Int(1, k), Int(2, round), Text(3, std::string(7 + round % 2 * 4, 'c')),
                             Double(4, 0.5)});
      ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
    }
    EXPECT_FALSE(tree->Failed());
    delete tree;
    ASSERT_TRUE(CommitTransaction(file));
  }
  EXPECT_LE(TableBlocks(), loaded + loaded / 20) << "loaded in " << loaded;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "t", kKey, &rows));
  ASSERT_EQ(rows.size(), 20000u);
  for (size_t i = 0; i < rows.size(); i++) ASSERT_EQ(IntColumn(rows[i], 1), (int)i);
}

// Rows deleted by a transaction that ended leave their room to the rows
// added later, in blocks the cache still holds as in blocks read again.
TEST_F(TreeFillTest, RoomOfRowsDeletedByEndedTransactionsIsTakenBeforeASplit) {
  for (int i = 0; i < 20000; i++) ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(2 * i), true));
  ASSERT_TRUE(CommitTransaction(file));
  uint32_t loaded = TableBlocks();
  qndbTree* tree = FindTableTree(file, string("t"), nullptr, (const uint8_t*)kKey.data(), 1);
  ASSERT_NE(tree, nullptr);
  while (tree->StepMatching()) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    int k = IntColumn(std::string((const char*)r, n), 1);
    tree->ReleaseCurrent();
    if (k % 4 == 0) ASSERT_TRUE(tree->DeleteCurrent());
  }
  delete tree;
  ASSERT_TRUE(CommitTransaction(file));
  // As many rows again, between those left, over two transactions.
  for (int i = 0; i < 10000; i++) {
    ASSERT_TRUE(AddRow(file, "t", kKey, SampleRow(4 * i + 1), true));
    if (i == 5000) ASSERT_TRUE(CommitTransaction(file));
  }
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_LE(TableBlocks(), loaded + loaded / 20) << "loaded in " << loaded;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "t", kKey, &rows));
  ASSERT_EQ(rows.size(), 20000u);
  for (size_t i = 0; i < rows.size(); i++)
    ASSERT_EQ(IntColumn(rows[i], 1), (int)(i % 2 ? 2 * i : 2 * i + 1)) << i;
}

// The blocks that rows of kRowBytes take at best: full leaves and their
// index.
uint32_t FullBlocks(int rows) {
  const int perBlock = QN_DB_BLOCK_DATA_LENGTH / kRowBytes;
  int leaves = (rows + perBlock - 1) / perBlock;
  return (uint32_t)(leaves + leaves / 300 + 1);
}

// Keys in order, rising or falling (a load, an import): every block it
// leaves behind is full. In no order (shuffled keys; record ids, which
// order a table without key columns least significant byte first, so that
// ids handed out in turn land all over it): a full leaf splits in the
// middle, and the rows take well under twice the full blocks. Splitting
// where the row went in, 100,000 shuffled rows took 1.9 times and a table
// without key columns 3.4 times.
TEST_F(TreeFillTest, RowsInOrderFillTheirBlocksAndRowsInNoOrderHalfFillThemAtWorst) {
  struct Case {
    const char* name;
    bool keyed;
    int rows;
    std::function<int(int)> key;
    double most;  // blocks, as a multiple of FullBlocks
  };
  std::vector<int> shuffled(100000);
  for (int i = 0; i < 100000; i++) shuffled[i] = i;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(5));
  ASSERT_EQ(SampleRow(7).size(), (size_t)kRowBytes);
  const Case cases[] = {
      {"rising", true, 20000, [](int i) { return i; }, 1.01},
      {"falling", true, 20000, [](int i) { return 20000 - i; }, 1.01},
      {"shuffled", true, 100000, [&](int i) { return shuffled[i]; }, 1.6},
      {"record ids", false, 100000, [](int i) { return i; }, 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(CloseDatabaseFile(file));
    file = nullptr;
    unlink(path.c_str());
    SetUp();
    std::string key = c.keyed ? kKey : std::string();
    for (int i = 0; i < c.rows; i++) {
      ASSERT_TRUE(AddRow(file, "t", key, SampleRow(c.key(i)), c.keyed));
      if (i % 10000 == 9999) ASSERT_TRUE(CommitTransaction(file));
    }
    ASSERT_TRUE(CommitTransaction(file));
    EXPECT_LE(TableBlocks(), FullBlocks(c.rows) * c.most) << "at best " << FullBlocks(c.rows);
    std::vector<std::string> rows;
    ASSERT_TRUE(ReadRows(file, "t", key, &rows));
    ASSERT_EQ(rows.size(), (size_t)c.rows);
    for (size_t i = 1; c.keyed && i < rows.size(); i++)
      ASSERT_LT(IntColumn(rows[i - 1], 1), IntColumn(rows[i], 1));
  }
}

}  // namespace
