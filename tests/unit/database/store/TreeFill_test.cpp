// How full the blocks of a table stay: rows added in key order, rows of a
// table without key columns (whose record ids scatter over the tree), and
// rows replaced again and again over many transactions.
#include <gtest/gtest.h>

#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

const std::string kKey = Columns({1});

// A row of the bench's shape: about 47 bytes.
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

}  // namespace
