// Trees of blocks: inserting with splits up to new roots, order of keys,
// seeking, deleting and updating, rollbacks, and several trees at once.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <limits>
#include <random>
#include <set>

#include "FailureCapture.h"
#include "database/StoreSamples.h"

using namespace dbtest;

namespace {

class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("tree.db");
    file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }
  void TearDown() override {
    if (file) EXPECT_TRUE(CloseDatabaseFile(file));
  }
  void Reopen() {
    ASSERT_TRUE(CloseDatabaseFile(file));
    file = OpenDatabaseFile(string(path.c_str()));
    ASSERT_NE(file, nullptr);
  }
  qndbTree* Table(const char* name, const std::string& columns) {
    return FindTableTree(file, string(name), nullptr, (const uint8_t*)columns.data(),
                         (uint32_t)columns.size());
  }
  std::vector<int32_t> Ints(const char* table, const std::string& columns, uint8_t column = 1) {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(file, table, columns, &rows));
    std::vector<int32_t> values;
    for (const std::string& row : rows) values.push_back(IntColumn(row, column));
    return values;
  }
  // Stamps and inserts a row through an open tree, at its key's place.
  bool Insert(qndbTree* tree, std::string row, uint32_t id = 0) {
    uint8_t* r = (uint8_t*)&row[0];
    qndb::StampRecord(r, QN_DB_LIVE, CurrentTransaction(file));
    qndb::Store32(r + 6, id ? id : NextRecordId(file));
    std::string key;
    bool duplicate;
    return qndb::RecordKey(QN_DB_TAG_ROWS, r, (uint32_t)row.size(),
                           (const uint8_t*)keyColumns.data(), (uint32_t)keyColumns.size(), &key) &&
           tree->Seek(key, &duplicate) && tree->InsertAtCursor(r, (uint32_t)row.size());
  }
  std::string KeyOf(const std::string& row) {
    std::string key;
    qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                    (const uint8_t*)keyColumns.data(), (uint32_t)keyColumns.size(), &key);
    return key;
  }

  TempFolder folder;
  std::string path;
  qndbFile* file = nullptr;
  std::string keyColumns = Columns({1});
};

TEST_F(TreeTest, FiftyThousandRecordsSplitToANewRootAndComeBackInOrder) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  std::vector<int32_t> keys(50000);
  for (int32_t i = 0; i < 50000; ++i) keys[i] = i * 3 - 70000;
  std::shuffle(keys.begin(), keys.end(), std::mt19937(1));
  qndbTree* tree = Table("t", keyColumns);
  for (int32_t k : keys)
    ASSERT_TRUE(Insert(tree, Row({Int(1, k), Text(2, std::string(90, 'a' + (k & 15)))})));
  delete tree;
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();

  std::vector<int32_t> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(Ints("t", keyColumns), sorted);
  // Three levels: the root indexes index blocks.
  tree = Table("t", keyColumns);
  ASSERT_NE(tree, nullptr);
  uint32_t length;
  const uint8_t* directory = tree->Parent()->CurrentRecord(&length);
  uint32_t root = qndb::DirectoryRoot(directory);
  tree->Parent()->ReleaseCurrent();
  uint8_t* block = GetBlock(file, root);
  ASSERT_EQ(qndb::BlockTag(block), QN_DB_TAG_INDEX);
  uint8_t* child = GetBlock(file, qndb::IndexChild(qndb::BlockData(block)));
  EXPECT_EQ(qndb::BlockTag(child), QN_DB_TAG_INDEX);
  ReleaseBlock(file, child);
  ReleaseBlock(file, block);
  // Every key is found, also those that begin a block.
  for (int32_t k : sorted) {
    bool duplicate = false;
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, k)})), &duplicate));
    ASSERT_TRUE(duplicate) << k;
    ASSERT_TRUE(tree->Step());
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    ASSERT_EQ(IntColumn(std::string((const char*)r, n), 1), k);
    tree->ReleaseCurrent();
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, k + 1)})), &duplicate));
    ASSERT_FALSE(duplicate) << k + 1;
  }
  delete tree;
}

TEST_F(TreeTest, KeysOrderNumbersTextsAndRecordIds) {
  struct Case {
    const char* what;
    std::vector<Value> values;  // in the order their keys must sort
  };
  std::vector<Case> cases = {
      {"smallint", {Small(1, -32768), Small(1, -2), Small(1, 0), Small(1, 7), Small(1, 32767)}},
      {"integer", {Int(1, INT32_MIN), Int(1, -70000), Int(1, -1), Int(1, 0), Int(1, 65536)}},
      {"float",
       {Float(1, -1e30f), Float(1, -2.5f), Float(1, -0.25f), Float(1, 0), Float(1, 0.25f),
        Float(1, 3), Float(1, 1e30f)}},
      {"double",
       {Double(1, -1e300), Double(1, -3.75), Double(1, -1e-300), Double(1, 0), Double(1, 1e-300),
        Double(1, 2), Double(1, 1e300)}},
      {"text",
       {Text(1, ""), Text(1, "A"), Text(1, "a"), Text(1, "ab"), Text(1, "B"), Text(1, "b"),
        Text(1, "\xE9t\xE9")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(CreateTableTree(file, string(c.what), nullptr));
    std::vector<size_t> order(c.values.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (size_t i : order)
      ASSERT_TRUE(AddRow(file, c.what, keyColumns, Row({c.values[i], Int(2, (int32_t)i)}), true));
    std::vector<int32_t> expected;
    for (size_t i = 0; i < c.values.size(); ++i) expected.push_back((int32_t)i);
    EXPECT_EQ(Ints(c.what, keyColumns, 2), expected);
  }
  // Without key columns the key is the record id, least significant byte
  // first.
  ASSERT_TRUE(CreateTableTree(file, string("ids"), nullptr));
  keyColumns.clear();
  qndbTree* tree = Table("ids", "");
  for (uint32_t id : {1u, 256u, 2u}) ASSERT_TRUE(Insert(tree, Row({Int(1, (int32_t)id)}), id));
  delete tree;
  EXPECT_EQ(Ints("ids", ""), std::vector<int32_t>({256, 1, 2}));
}

// Values that compare equal are one key: a Float or Double -0 and 0, and
// every NaN (of either sign, with any payload), which sorts after every
// number. A second row of such a value is a duplicate, in either order,
// and the seek of either finds the row. Comparing a key with a record in
// place (CompareKeyWithRecord) agrees with comparing the record's key.
TEST_F(TreeTest, FloatKeysOfEqualValuesAreOneKey) {
  const float fNaN = std::numeric_limits<float>::quiet_NaN();
  const double dNaN = std::numeric_limits<double>::quiet_NaN();
  const float fInf = std::numeric_limits<float>::infinity();
  const double dInf = std::numeric_limits<double>::infinity();
  uint32_t fPayload = 0xFFA00001u;  // a negative NaN with a payload
  uint64_t dPayload = 0xFFF0000000000123ull;
  float fOther;
  double dOther;
  memcpy(&fOther, &fPayload, 4);
  memcpy(&dOther, &dPayload, 8);
  struct Pair {
    const char* what;
    Value a, b;
  } pairs[] = {
      {"float 0, -0", Float(1, 0.0f), Float(1, -0.0f)},
      {"float -0, 0", Float(1, -0.0f), Float(1, 0.0f)},
      {"float NaN, -NaN", Float(1, fNaN), Float(1, -fNaN)},
      {"float NaN, NaN with a payload", Float(1, fNaN), Float(1, fOther)},
      {"double 0, -0", Double(1, 0.0), Double(1, -0.0)},
      {"double -0, 0", Double(1, -0.0), Double(1, 0.0)},
      {"double -NaN, NaN", Double(1, -dNaN), Double(1, dNaN)},
      {"double NaN with a payload, NaN", Double(1, dOther), Double(1, dNaN)},
  };
  int n = 0;
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.what);
    std::string table = "p" + std::to_string(n++);
    ASSERT_TRUE(CreateTableTree(file, string(table.c_str()), nullptr));
    ASSERT_TRUE(AddRow(file, table.c_str(), keyColumns, Row({p.a, Int(2, 1)}), true));
    EXPECT_FALSE(AddRow(file, table.c_str(), keyColumns, Row({p.b, Int(2, 2)}), true));
    EXPECT_EQ(KeyOf(Row({p.a})), KeyOf(Row({p.b})));
    qndbTree* tree = Table(table.c_str(), keyColumns);
    bool duplicate = false;
    ASSERT_TRUE(tree->Seek(KeyOf(Row({p.b})), &duplicate));
    EXPECT_TRUE(duplicate);
    delete tree;
    EXPECT_EQ(Ints(table.c_str(), keyColumns, 2), std::vector<int32_t>({1}));
  }
  struct Order {
    const char* what;
    std::vector<Value> values;  // in the order their keys must sort
  } orders[] = {
      {"float",
       {Float(1, -fInf), Float(1, -1.5f), Float(1, -0.0f), Float(1, 2.0f), Float(1, fInf),
        Float(1, fOther)}},
      {"double",
       {Double(1, -dInf), Double(1, -1e-300), Double(1, 0.0), Double(1, 1e300), Double(1, dInf),
        Double(1, -dNaN)}},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(o.what);
    for (size_t i = 0; i < o.values.size(); i++) {
      std::string key = KeyOf(Row({o.values[i]}));
      for (size_t j = 0; j < o.values.size(); j++) {
        std::string row = Row({o.values[j]});
        int order = 2;
        ASSERT_TRUE(qndb::CompareKeyWithRecord((const uint8_t*)key.data(), (uint32_t)key.size(),
                                               QN_DB_TAG_ROWS, (const uint8_t*)row.data(),
                                               (uint32_t)row.size(), (const uint8_t*)"\1", 1,
                                               &order));
        EXPECT_EQ(order, i < j ? -1 : i > j ? 1 : 0) << i << " against " << j;
        EXPECT_EQ(qndb::CompareKeys(key, KeyOf(row)), order) << i << " against " << j;
      }
    }
  }
}

// A file written when -0 and 0 were two keys may hold a row of each, -0
// first: it opens and reads both, a seek of either zero finds the first, a
// third zero is a duplicate, and either row can be changed to another key.
TEST_F(TreeTest, AFileHoldingBothZerosAsTwoKeysStillReadsAndChanges) {
  ASSERT_TRUE(CreateTableTree(file, string("d"), nullptr));
  for (int32_t i : {1, 3, 4}) {
    double v = i == 1 ? -1.0 : i == 3 ? 0.0 : 1.0;
    ASSERT_TRUE(AddRow(file, "d", keyColumns, Row({Double(1, v), Int(2, i)}), true));
  }
  // The -0 row where the old key put it: just before the 0 row.
  qndbTree* tree = Table("d", keyColumns);
  ASSERT_TRUE(Insert(tree, Row({Double(1, -0.0), Int(2, 2)})));
  delete tree;
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();
  EXPECT_EQ(Ints("d", keyColumns, 2), std::vector<int32_t>({1, 2, 3, 4}));
  tree = Table("d", keyColumns);
  bool duplicate = false;
  ASSERT_TRUE(tree->Seek(KeyOf(Row({Double(1, 0.0)})), &duplicate));
  EXPECT_TRUE(duplicate);
  ASSERT_TRUE(tree->StepMatching());
  uint32_t n;
  const uint8_t* r = tree->CurrentRecord(&n);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(IntColumn(std::string((const char*)r, n), 2), 2);
  tree->ReleaseCurrent();
  std::string moved = Row({Double(1, 2.0), Int(2, 5)});
  EXPECT_TRUE(tree->UpdateCurrent((const uint8_t*)moved.data(), (uint32_t)moved.size(), true));
  delete tree;
  EXPECT_FALSE(AddRow(file, "d", keyColumns, Row({Double(1, -0.0), Int(2, 6)}), true));
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();
  EXPECT_EQ(Ints("d", keyColumns, 2), std::vector<int32_t>({1, 3, 4, 5}));
}

TEST_F(TreeTest, ARollbackRestoresDeletedRowsAndForgetsNewOnes) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i)}), true));
  ASSERT_TRUE(CommitTransaction(file));
  std::vector<int32_t> committed = Ints("t", keyColumns);

  qndbTree* tree = Table("t", keyColumns);
  while (tree->StepMatching()) ASSERT_TRUE(tree->DeleteCurrent());
  delete tree;
  EXPECT_TRUE(Ints("t", keyColumns).empty());
  // Inserted and deleted again in the same transaction.
  ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, 500)}), true));
  tree = Table("t", keyColumns);
  bool duplicate;
  ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, 500)})), &duplicate) && duplicate);
  ASSERT_TRUE(tree->StepMatching());
  ASSERT_TRUE(tree->DeleteCurrent());
  delete tree;
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_EQ(Ints("t", keyColumns), committed);

  // The same row inserted and deleted in a committed transaction is gone too.
  ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, 501)}), true));
  tree = Table("t", keyColumns);
  ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, 501)})), &duplicate) && duplicate);
  ASSERT_TRUE(tree->StepMatching() && tree->DeleteCurrent());
  delete tree;
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();
  EXPECT_EQ(Ints("t", keyColumns), committed);
}

// A deleted row keeps its place until the block is read again, and a row
// inserted in the same transaction goes before the first live row of a
// bigger key: deleted rows then stand among live ones out of key order.
// Seeks see only the live ones.
TEST_F(TreeTest, SeeksFindLiveRowsAmongDeletedRowsOutOfOrder) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 10; i <= 200; i += 10)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i)}), true));
  ASSERT_TRUE(CommitTransaction(file));
  qndbTree* tree = Table("t", keyColumns);
  bool duplicate;
  // 60 to 150 deleted; 55, 65 ... 145 inserted after them, before 160.
  for (int i = 60; i <= 150; i += 10) {
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, i)})), &duplicate) && duplicate);
    ASSERT_TRUE(tree->StepMatching() && tree->DeleteCurrent());
  }
  for (int i = 55; i <= 145; i += 10) ASSERT_TRUE(Insert(tree, Row({Int(1, i)})));
  delete tree;
  std::vector<int32_t> expected = {10, 20, 30, 40, 50};
  for (int i = 55; i <= 145; i += 10) expected.push_back(i);
  for (int i = 160; i <= 200; i += 10) expected.push_back(i);
  EXPECT_EQ(Ints("t", keyColumns), expected);
  tree = Table("t", keyColumns);
  for (int i = 0; i <= 210; i += 5) {
    bool live = std::find(expected.begin(), expected.end(), i) != expected.end();
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, i)})), &duplicate)) << i;
    EXPECT_EQ(duplicate, live) << i;
    // The seek stands before the first live row not below the key.
    auto next = std::lower_bound(expected.begin(), expected.end(), i);
    if (next == expected.end()) {
      EXPECT_FALSE(tree->StepMatching()) << i;
    } else {
      ASSERT_TRUE(tree->StepMatching()) << i;
      uint32_t length;
      const uint8_t* row = tree->CurrentRecord(&length);
      ASSERT_NE(row, nullptr);
      EXPECT_EQ(IntColumn(std::string((const char*)row, length), 1), *next) << i;
      tree->ReleaseCurrent();
    }
  }
  delete tree;
}

TEST_F(TreeTest, ARollbackAfterSplitsLeavesEveryCommittedRowReachable) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  auto row = [](int32_t k) { return Row({Int(1, k), Text(2, std::string(120, 'r'))}); };
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(AddRow(file, "t", keyColumns, row(i * 2), true));
  ASSERT_TRUE(CommitTransaction(file));
  std::vector<int32_t> committed = Ints("t", keyColumns);
  uint32_t blocks = file->blockCount;

  // Rows between every committed pair: every block splits, a new root too.
  qndbTree* tree = Table("t", keyColumns);
  for (int i = 0; i < 1500; ++i) ASSERT_TRUE(Insert(tree, row(i * 2 + 1)));
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(Insert(tree, row(10000 + i)));
  delete tree;
  EXPECT_GT(file->blockCount, 2 * blocks);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_EQ(file->blockCount, blocks);

  EXPECT_EQ(Ints("t", keyColumns), committed);
  tree = Table("t", keyColumns);
  for (int32_t k : committed) {
    bool duplicate = false;
    ASSERT_TRUE(tree->Seek(KeyOf(row(k)), &duplicate));
    ASSERT_TRUE(duplicate) << k;
  }
  delete tree;
  ASSERT_TRUE(AddRow(file, "t", keyColumns, row(1), true));
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();
  EXPECT_EQ(Ints("t", keyColumns).size(), committed.size() + 1);

  // Deleted rows leave their keys free, also those that index records
  // still name.
  tree = Table("t", keyColumns);
  while (tree->StepMatching()) ASSERT_TRUE(tree->DeleteCurrent());
  for (int32_t k : committed) {
    bool duplicate = true;
    ASSERT_TRUE(tree->Seek(KeyOf(row(k)), &duplicate));
    ASSERT_FALSE(duplicate) << k;
  }
  delete tree;
}

TEST_F(TreeTest, AnUpdateThatCannotBeMadeLeavesTheRowUntouched) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 1; i <= 10; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i), Text(2, "old")}), true));
  ASSERT_TRUE(CommitTransaction(file));
  std::string before = ReadFileBytes(path);
  qndbTree* tree = Table("t", keyColumns);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(tree->StepMatching());

  std::string tooLong = Row({Int(1, 5), Text(2, std::string(8175 - 10 - 6 - 6, 'x'))});
  ASSERT_EQ(tooLong.size(), 8175u);
  EXPECT_FALSE(tree->UpdateCurrent((const uint8_t*)tooLong.data(), 8175, true));
  EXPECT_EQ(StoreError(file).code, kStoreTooLong);
  std::string taken = Row({Int(1, 7), Text(2, "new")});
  EXPECT_FALSE(tree->UpdateCurrent((const uint8_t*)taken.data(), (uint32_t)taken.size(), true));
  EXPECT_EQ(StoreError(file).code, kStoreDuplicateKey);
  EXPECT_TRUE(tree->Matches());  // still live, still here
  EXPECT_FALSE(file->transactionOpen);
  // A key of no other row is taken.
  std::string free = Row({Int(1, 70), Text(2, "new")});
  EXPECT_TRUE(tree->UpdateCurrent((const uint8_t*)free.data(), (uint32_t)free.size(), true));
  delete tree;
  EXPECT_EQ(Ints("t", keyColumns), std::vector<int32_t>({1, 2, 3, 4, 6, 7, 8, 9, 10, 70}));
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_TRUE(ReadFileBytes(path).substr(64) == before.substr(64));
}

TEST_F(TreeTest, AScanThatUpdatesMeetsEachRowOnce) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  const int kRows = 800;
  for (int i = 0; i < kRows; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i), Text(2, "v0")}), true));
  ASSERT_TRUE(CommitTransaction(file));

  // Keeping the key: each row is replaced where it stands.
  qndbTree* tree = Table("t", keyColumns);
  int seen = 0;
  while (tree->StepMatching()) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    std::string row((const char*)r, n);
    tree->ReleaseCurrent();
    int32_t k = IntColumn(row, 1);
    ASSERT_EQ(k, seen);
    std::string updated = Row({Int(1, k), Text(2, "v1 " + std::string(k % 50, 'u'))});
    ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)updated.data(), (uint32_t)updated.size(), true));
    seen++;
  }
  delete tree;
  EXPECT_EQ(seen, kRows);

  // Moving each row ahead of the scan: the scan does not meet it again,
  // yet every other tree finds it at once.
  tree = Table("t", keyColumns);
  seen = 0;
  while (tree->StepMatching()) {
    uint32_t n;
    const uint8_t* r = tree->CurrentRecord(&n);
    int32_t k = IntColumn(std::string((const char*)r, n), 1);
    tree->ReleaseCurrent();
    ASSERT_EQ(k, seen);
    std::string moved = Row({Int(1, k + 500), Text(2, "moved")});
    ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)moved.data(), (uint32_t)moved.size(), false));
    qndbTree* other = Table("t", keyColumns);
    bool duplicate = false;
    ASSERT_TRUE(other->Seek(KeyOf(moved), &duplicate));
    EXPECT_TRUE(duplicate);
    delete other;
    seen++;
  }
  delete tree;
  EXPECT_EQ(seen, kRows);
  ASSERT_TRUE(CommitTransaction(file));
  Reopen();
  std::vector<int32_t> expected;
  for (int i = 0; i < kRows; ++i) expected.push_back(i + 500);
  EXPECT_EQ(Ints("t", keyColumns), expected);
}

TEST_F(TreeTest, AScanGoesOnWhileAnotherTreeSplitsItsBlocks) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 0; i < 2000; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i * 2), Text(2, std::string(60, 's'))}),
                       true));
  ASSERT_TRUE(CommitTransaction(file));
  qndbTree* scan = Table("t", keyColumns);
  std::vector<int32_t> seen;
  int inserted = 0;
  while (scan->StepMatching()) {
    uint32_t n;
    const uint8_t* r = scan->CurrentRecord(&n);
    seen.push_back(IntColumn(std::string((const char*)r, n), 1));
    scan->ReleaseCurrent();
    // Rows behind and ahead of the scan, from other trees.
    for (int j = 0; j < 2 && inserted < 3001; ++j, ++inserted)
      ASSERT_TRUE(AddRow(file, "t", keyColumns,
                         Row({Int(1, (inserted * 7919) % 3001 * 2 + 1), Text(2, std::string(60, 'n'))}),
                         false));
    if (seen.size() % 500 == 0) ASSERT_TRUE(CommitTransaction(file));
  }
  delete scan;
  ASSERT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  auto twice = std::adjacent_find(seen.begin(), seen.end());
  ASSERT_TRUE(twice == seen.end()) << *twice << " at " << twice - seen.begin();
  std::vector<int32_t> evens;
  for (int32_t k : seen)
    if (k % 2 == 0) evens.push_back(k);
  EXPECT_EQ(evens.size(), 2000u);

  // And one across a rollback of rows it had passed.
  scan = Table("t", keyColumns);
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(scan->StepMatching());
  uint32_t n;
  const uint8_t* r = scan->CurrentRecord(&n);
  int32_t at = IntColumn(std::string((const char*)r, n), 1);
  scan->ReleaseCurrent();
  for (int i = 0; i < 300; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, -1 - i), Text(2, std::string(60, 'x'))}),
                       false));
  ASSERT_TRUE(RollbackTransaction(file));
  ASSERT_TRUE(scan->StepMatching());
  r = scan->CurrentRecord(&n);
  EXPECT_GT(IntColumn(std::string((const char*)r, n), 1), at);
  scan->ReleaseCurrent();
  delete scan;
}

// A row replaced by another tree with a longer or shorter record of the
// same key moves the records after it in their leaf: a scan standing in
// that leaf meets every row once, in order, with the values of the last
// replacement, and a rollback gives back the file as it was.
TEST_F(TreeTest, AScanGoesOnWhileAnotherTreeReplacesRowsOfItsLeafInPlace) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  const int kRows = 300;
  for (int i = 0; i < kRows; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i), Text(2, "v")}), true));
  ASSERT_TRUE(CommitTransaction(file));
  std::string before = ReadFileBytes(path);
  auto replace = [&](int32_t k, const std::string& text) {
    qndbTree* other = Table("t", keyColumns);
    bool duplicate = false;
    std::string row = Row({Int(1, k), Text(2, text)});
    ASSERT_TRUE(other->Seek(KeyOf(row), &duplicate));
    ASSERT_TRUE(duplicate);
    ASSERT_TRUE(other->StepMatching());
    ASSERT_TRUE(other->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), true));
    delete other;
  };
  qndbTree* scan = Table("t", keyColumns);
  std::vector<int32_t> seen;
  while (scan->StepMatching()) {
    uint32_t n;
    const uint8_t* r = scan->CurrentRecord(&n);
    std::string row((const char*)r, n);
    scan->ReleaseCurrent();
    int32_t k = IntColumn(row, 1);
    seen.push_back(k);
    // Rows ahead were made longer when the scan stood three rows before
    // them, then shorter one row before: the scan reads the shorter.
    if (k >= 3) EXPECT_EQ(TextColumn(row, 2), "s" + std::to_string(k)) << k;
    if (k + 3 < kRows) replace(k + 3, std::string(40 + k % 7, 'l'));
    if (k + 1 < kRows) replace(k + 1, "s" + std::to_string(k + 1));
    // The row itself and one behind, under the scan.
    replace(k, std::string(k % 5, 'x'));
    if (k > 0) replace(k - 1, std::string(30, 'b'));
  }
  EXPECT_FALSE(scan->Failed());
  delete scan;
  std::vector<int32_t> expected;
  for (int i = 0; i < kRows; ++i) expected.push_back(i);
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(Ints("t", keyColumns), expected);
  ASSERT_TRUE(RollbackTransaction(file));
  EXPECT_TRUE(ReadFileBytes(path).substr(64) == before.substr(64));
}

TEST_F(TreeTest, ManyTablesSplitTheDirectoryAndItsRootIsWrittenAtTheCommit) {
  ASSERT_TRUE(CommitTransaction(file));
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i)
    names.push_back("table " + std::to_string(i * 7 % 400) + std::string(60, '.'));
  for (const std::string& name : names) ASSERT_TRUE(CreateTableTree(file, string(name.c_str()), nullptr));
  EXPECT_NE(file->directoryRoot, 0u);
  // Until the commit the header names the old root: a kill keeps a whole
  // directory.
  EXPECT_EQ(qndb::Load32((const uint8_t*)ReadFileBytes(path).data() + 20), 0u);
  ASSERT_TRUE(CommitTransaction(file));
  EXPECT_EQ(qndb::Load32((const uint8_t*)ReadFileBytes(path).data() + 20), file->directoryRoot);
  Reopen();
  std::vector<std::string> found;
  ASSERT_TRUE(TableNames(file, &found));
  EXPECT_EQ(found.size(), names.size());
  EXPECT_TRUE(std::is_sorted(found.begin(), found.end()));
  for (const std::string& name : names) {
    qndbTree* tree = FindTableTree(file, string(name.c_str()), nullptr, nullptr, 0);
    EXPECT_NE(tree, nullptr) << name;
    delete tree;
  }
}

TEST_F(TreeTest, ARecordFillsABlockAndALongerOneIsRefused) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  keyColumns.clear();
  qndbTree* tree = Table("t", "");
  std::string full = Row({Text(1, std::string(8174 - 16, 'f'))});
  ASSERT_EQ(full.size(), 8174u);
  EXPECT_TRUE(Insert(tree, full));
  std::string longer = Row({Text(1, std::string(8175 - 16, 'f'))});
  FailureCapture failures;
  EXPECT_FALSE(Insert(tree, longer));
  EXPECT_TRUE(failures.Saw("dataLen <= maxRecordBlockLength"));
  EXPECT_EQ(StoreError(file).code, kStoreTooLong);
  delete tree;
  std::vector<std::string> rows;
  ASSERT_TRUE(ReadRows(file, "t", "", &rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size(), 8174u);
}

// A deleted record keeps its place while a new row goes in among the live
// ones, so a leaf's records are in key order only when the deleted ones
// are passed over: every seek must still stop at the first live key not
// below its own.
TEST_F(TreeTest, SeeksInALeafPassOverDeletedRecordsOutOfOrder) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int32_t k = 0; k < 100; k += 2)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, k)}), true));
  qndbTree* tree = Table("t", keyColumns);
  bool duplicate;
  for (int32_t k : {50, 52, 0, 98}) {
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, k)})), &duplicate) && duplicate);
    ASSERT_TRUE(tree->StepMatching() && tree->DeleteCurrent());
  }
  // 51 goes in before 54, after the deleted 52; 1 and 99 beside the
  // deleted ends.
  for (int32_t k : {51, 1, 99}) ASSERT_TRUE(Insert(tree, Row({Int(1, k)})));
  std::set<int32_t> live;
  for (int32_t k = 2; k < 98; k += 2)
    if (k != 50 && k != 52) live.insert(k);
  live.insert({51, 1, 99});
  for (int32_t k = -1; k <= 100; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, k)})), &duplicate));
    EXPECT_EQ(duplicate, live.count(k) == 1);
    auto next = live.lower_bound(k);
    if (next == live.end()) {
      EXPECT_FALSE(tree->StepMatching());
      continue;
    }
    ASSERT_TRUE(tree->StepMatching());
    uint32_t length;
    const uint8_t* record = tree->CurrentRecord(&length);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(IntColumn(std::string((const char*)record, length), 1), *next);
    tree->ReleaseCurrent();
  }
  delete tree;
}

}  // namespace

// A leaf split in a transaction that deleted rows and inserted smaller
// keys after them: the deleted rows keep their places, so a deleted key
// may stand just before the split point, above live keys behind it. The
// right block's index key must not exceed its smallest live key, or a seek
// for one of those keys descends into the left block and misses it (and a
// duplicate of it would be accepted).
TEST_F(TreeTest, SplitsAmongDeletedRowsOutOfOrderKeepEveryLiveKeyReachable) {
  struct Leaf {
    std::string indexKey;
    std::vector<std::pair<int32_t, bool>> records;  // key, live
  };
  // The leaves under the root, with the key of the index record naming each.
  auto leaves = [&](qndbTree* tree) {
    std::vector<Leaf> out;
    uint32_t length;
    const uint8_t* directory = tree->Parent()->CurrentRecord(&length);
    uint32_t root = qndb::DirectoryRoot(directory);
    tree->Parent()->ReleaseCurrent();
    uint8_t* block = GetBlock(file, root);
    std::vector<std::pair<uint32_t, std::string>> children;
    if (qndb::BlockTag(block) == QN_DB_TAG_INDEX) {
      const uint8_t* data = qndb::BlockData(block);
      for (uint32_t at = 0; at < qndb::BlockUsed(block); at += qndb::RecordLength(data + at))
        children.push_back({qndb::IndexChild(data + at),
                            std::string((const char*)data + at + QN_DB_INDEX_RECORD_LENGTH,
                                        qndb::RecordLength(data + at) - QN_DB_INDEX_RECORD_LENGTH)});
    } else {
      children.push_back({root, std::string()});
    }
    ReleaseBlock(file, block);
    for (auto& child : children) {
      uint8_t* leaf = GetBlock(file, child.first);
      EXPECT_EQ(qndb::BlockTag(leaf), QN_DB_TAG_ROWS);
      Leaf l{child.second, {}};
      const uint8_t* data = qndb::BlockData(leaf);
      for (uint32_t at = 0; at < qndb::BlockUsed(leaf); at += qndb::RecordLength(data + at))
        l.records.push_back({IntColumn(std::string((const char*)data + at,
                                                   qndb::RecordLength(data + at)), 1),
                             qndb::RecordIsLive(data + at)});
      ReleaseBlock(file, leaf);
      out.push_back(l);
    }
    return out;
  };
  // Around the split every key is found if live and absent otherwise, and a
  // seek stands before the first live key not below it; every live key is
  // refused again.
  auto check = [&](const char* name, const std::set<int32_t>& live, int32_t from, int32_t to) {
    qndbTree* tree = Table(name, keyColumns);
    ASSERT_NE(tree, nullptr);
    for (int32_t k = from; k <= to; ++k) {
      SCOPED_TRACE(k);
      bool duplicate;
      ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, k)})), &duplicate));
      EXPECT_EQ(duplicate, live.count(k) == 1);
      auto next = live.lower_bound(k);
      ASSERT_EQ(tree->StepMatching(), next != live.end());
      if (next == live.end()) continue;
      uint32_t length;
      const uint8_t* record = tree->CurrentRecord(&length);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(IntColumn(std::string((const char*)record, length), 1), *next);
      tree->ReleaseCurrent();
    }
    delete tree;
    for (int32_t k : live)
      EXPECT_FALSE(AddRow(file, name, keyColumns, Row({Int(1, k)}), true)) << k;
    EXPECT_EQ(Ints(name, keyColumns), std::vector<int32_t>(live.begin(), live.end()));
  };

  struct Case {
    uint32_t pad;     // text bytes in each row: how many rows a block holds
    bool descending;  // new keys land just after the deleted rows, else before the next live one
  };
  int table = 0;
  for (Case c : {Case{40, true}, Case{40, false}, Case{700, true}, Case{700, false},
                 Case{1000, true}, Case{1000, false}}) {
    auto row = [&](int32_t k) { return Row({Int(1, k), Text(2, std::string(c.pad, 'p'))}); };
    // Room for a few more rows: the split comes after several new keys.
    const uint32_t fill = QN_DB_BLOCK_DATA_LENGTH / (uint32_t)row(0).size() - 3;
    for (uint32_t pos = 1; pos + 2 < fill; pos += std::max(1u, fill / 8)) {
      std::string name = "t" + std::to_string(table++);
      SCOPED_TRACE(name + " pad " + std::to_string(c.pad) + " pos " + std::to_string(pos) +
                   (c.descending ? " descending" : " ascending"));
      ASSERT_TRUE(CreateTableTree(file, string(name.c_str()), nullptr));
      std::set<int32_t> live;
      for (uint32_t i = 0; i < fill; ++i) {
        ASSERT_TRUE(AddRow(file, name.c_str(), keyColumns, row((int32_t)i * 100), true));
        live.insert((int32_t)i * 100);
      }
      ASSERT_TRUE(CommitTransaction(file));
      qndbTree* tree = Table(name.c_str(), keyColumns);
      ASSERT_EQ(leaves(tree).size(), 1u);
      // Delete two rows, then insert keys below the first of them until the
      // leaf splits: they all go in after the deleted rows.
      const int32_t deleted = (int32_t)pos * 100;
      for (int32_t k : {deleted, deleted + 100}) {
        bool duplicate;
        ASSERT_TRUE(tree->Seek(KeyOf(row(k)), &duplicate) && duplicate);
        ASSERT_TRUE(tree->StepMatching() && tree->DeleteCurrent());
        live.erase(k);
      }
      uint32_t blocks = file->blockCount;
      for (int32_t j = 1; j < 100 && file->blockCount == blocks; ++j) {
        int32_t k = c.descending ? deleted - j : deleted - 100 + j;
        ASSERT_TRUE(Insert(tree, row(k)));
        live.insert(k);
      }
      ASSERT_GT(file->blockCount, blocks) << "no split";
      // Each index key is that of its leaf's first record, a live one: a
      // deleted key never stands at the front of a new block.
      std::vector<Leaf> after = leaves(tree);
      ASSERT_GE(after.size(), 2u);
      bool outOfOrderAtSplit = false;
      for (size_t i = 1; i < after.size(); ++i) {
        ASSERT_FALSE(after[i].records.empty());
        EXPECT_TRUE(after[i].records[0].second);
        EXPECT_EQ(after[i].indexKey, KeyOf(row(after[i].records[0].first)));
        for (auto& r : after[i - 1].records)
          if (!r.second && r.first > after[i].records[0].first) outOfOrderAtSplit = true;
      }
      delete tree;
      // Descending, the split comes just after the deleted rows: a deleted
      // key in the left block stands above several live keys of the right.
      if (c.descending) EXPECT_TRUE(outOfOrderAtSplit);
      check(name.c_str(), live, deleted - 200, deleted + 300);
      ASSERT_TRUE(CommitTransaction(file));
      check(name.c_str(), live, deleted - 200, deleted + 300);
    }
  }
}

namespace {

// A scan that another tree's inserts keep moving must meet every live row
// once, also where a deleted row stands before the scan's place with a
// larger key (delete 50, insert 41 in one transaction: 41 lands after the
// deleted 50). Finding the place again by key alone would stop on the
// deleted row and show the rows after it again.
TEST_F(TreeTest, AScanMovedByInsertsPassesDeletedRowsOutOfOrderOnce) {
  struct Case {
    uint32_t pad;                 // text bytes a row: how many rows a leaf holds
    std::vector<int32_t> gone;    // deleted in the open transaction
    std::vector<int32_t> added;   // then inserted in it
  };
  const std::vector<Case> cases = {
      {0, {50}, {41}},
      {0, {50, 60}, {59, 58, 57, 41}},
      {0, {10}, {5, 9}},
      {300, {200, 210, 220}, {219, 218, 217, 216, 215, 214, 213, 212, 211, 201}},
      {300, {100}, {99, 98, 97, 96, 95, 94, 93, 92, 91}},
  };
  int table = 0;
  for (const Case& c : cases) {
    std::string name = "t" + std::to_string(table++);
    SCOPED_TRACE(name);
    auto row = [&](int32_t k) { return Row({Int(1, k), Text(2, std::string(c.pad, 'p'))}); };
    ASSERT_TRUE(CreateTableTree(file, string(name.c_str()), nullptr));
    std::set<int32_t> live;
    for (int32_t k = 10; k <= 400; k += 10) {
      ASSERT_TRUE(AddRow(file, name.c_str(), keyColumns, row(k), true));
      live.insert(k);
    }
    ASSERT_TRUE(CommitTransaction(file));
    qndbTree* change = Table(name.c_str(), keyColumns);
    bool duplicate;
    for (int32_t k : c.gone) {
      ASSERT_TRUE(change->Seek(KeyOf(row(k)), &duplicate) && duplicate);
      ASSERT_TRUE(change->StepMatching() && change->DeleteCurrent());
      live.erase(k);
    }
    for (int32_t k : c.added) {
      ASSERT_TRUE(Insert(change, row(k)));
      live.insert(k);
    }
    delete change;
    // After every row the scan meets, rows go in ahead of it and behind it
    // (keys from 1000 on: ahead in key order, and all after every old row).
    qndbTree* scan = Table(name.c_str(), keyColumns);
    std::multiset<int32_t> seen;
    int32_t next = 1000;
    // (Bounded: a scan that goes back meets its own new rows for ever.)
    // Every other table is read with the step that hands the record back.
    while (seen.size() < 200) {
      uint32_t n;
      const uint8_t* r;
      if (table % 2) {
        if (!scan->StepMatching()) break;
        r = scan->CurrentRecord(&n);
        ASSERT_NE(r, nullptr);
      } else if (!(r = scan->StepMatchingRecord(&n))) {
        break;
      }
      seen.insert(IntColumn(std::string((const char*)r, n), 1));
      scan->ReleaseCurrent();
      if (next < 1040) ASSERT_TRUE(AddRow(file, name.c_str(), keyColumns, row(next++), true));
      ASSERT_TRUE(AddRow(file, name.c_str(), keyColumns, row(-(int32_t)seen.size()), true));
    }
    delete scan;
    std::vector<int32_t> wrong;  // live rows not met once, rows met twice
    for (int32_t k : live)
      if (seen.count(k) != 1) wrong.push_back(k);
    for (auto k = seen.begin(); k != seen.end(); k = seen.upper_bound(*k))
      if (seen.count(*k) > 1) wrong.push_back(*k);
    EXPECT_EQ(wrong, std::vector<int32_t>());
    ASSERT_TRUE(CommitTransaction(file));
  }
}

}  // namespace
// A seek keeps the places it found in a clean block for the next seek:
// changes to the block, and their commit or rollback, are seen all the
// same.
TEST_F(TreeTest, SeeksSeeChangesToBlocksTheySearchedBefore) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 10; i <= 200; i += 10)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i)}), true));
  ASSERT_TRUE(CommitTransaction(file));
  qndbTree* tree = Table("t", keyColumns);
  auto live = [&](int i) {
    bool duplicate = false;
    EXPECT_TRUE(tree->Seek(KeyOf(Row({Int(1, i)})), &duplicate)) << i;
    return duplicate;
  };
  auto remove = [&](int i) {
    bool duplicate;
    ASSERT_TRUE(tree->Seek(KeyOf(Row({Int(1, i)})), &duplicate) && duplicate) << i;
    ASSERT_TRUE(tree->StepMatching() && tree->DeleteCurrent()) << i;
  };
  struct Case {
    int removed, added;
    bool commit;
  } cases[] = {{50, 55, true}, {60, 65, false}, {55, 57, true}};
  for (const Case& c : cases) {
    for (int i = 0; i <= 210; i += 5) live(i);  // every place searched while clean
    EXPECT_TRUE(live(c.removed));
    remove(c.removed);
    ASSERT_TRUE(Insert(tree, Row({Int(1, c.added)})));
    EXPECT_FALSE(live(c.removed));
    EXPECT_TRUE(live(c.added));
    ASSERT_TRUE(c.commit ? CommitTransaction(file) : RollbackTransaction(file));
    EXPECT_EQ(live(c.removed), !c.commit) << c.removed;
    EXPECT_EQ(live(c.added), c.commit) << c.added;
  }
  delete tree;
  EXPECT_EQ(Ints("t", keyColumns),
            (std::vector<int32_t>{10, 20, 30, 40, 57, 60, 70, 80, 90, 100, 110, 120, 130, 140,
                                  150, 160, 170, 180, 190, 200}));
}

// Seeks compare short keys with the kept first bytes of the records' keys:
// texts of every length around those 8 bytes (some ending in zero bytes,
// whose keys differ only in length), and a null key, are found as a
// comparison of whole keys finds them, on the first seek of a block and on
// later ones.
TEST_F(TreeTest, SeeksOrderKeysOfEveryLengthAsWholeKeysDo) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  std::vector<std::string> stored;
  for (int n = 0; n <= 12; n++)
    for (char c : {'a', 'b', 'm'})
      if (n > 0 || c == 'a') stored.push_back(std::string(n, c) + std::string(n % 2, '\0'));
  for (const std::string& s : stored)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Text(1, s)}), true)) << s;
  ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(2, 7)}), true));  // no key column: null
  ASSERT_TRUE(CommitTransaction(file));
  std::vector<std::string> keys;  // of the stored rows, in order
  for (const std::string& s : stored) keys.push_back(KeyOf(Row({Text(1, s)})));
  keys.push_back(KeyOf(Row({Int(2, 7)})));
  std::sort(keys.begin(), keys.end());
  std::vector<std::string> probes = {KeyOf(Row({Int(2, 7)}))};
  for (int n = 0; n <= 13; n++)
    for (char c : {'a', 'b', 'c', 'm', 'z'}) {
      probes.push_back(KeyOf(Row({Text(1, std::string(n, c))})));
      for (int zeros = 1; zeros <= 2; zeros++)
        probes.push_back(KeyOf(Row({Text(1, std::string(n, c) + std::string(zeros, '\0'))})));
    }
  qndbTree* tree = Table("t", keyColumns);
  for (int round = 0; round < 2; round++)
    for (const std::string& probe : probes) {
      bool duplicate;
      ASSERT_TRUE(tree->Seek(probe, &duplicate));
      auto next = std::lower_bound(keys.begin(), keys.end(), probe);
      EXPECT_EQ(duplicate, next != keys.end() && *next == probe);
      if (next == keys.end()) {
        EXPECT_FALSE(tree->StepMatching());
        continue;
      }
      ASSERT_TRUE(tree->StepMatching());
      std::string key;
      ASSERT_TRUE(tree->CurrentKey(&key));
      EXPECT_EQ(key, *next) << round;
    }
  delete tree;
}

// A tree seeks again from the leaf its last seek found when the key lies
// within it: each seek of one kept tree must find what a new tree's seek
// from the root finds, for keys rising, equal, falling, between and past
// leaves and past both ends, and after the blocks changed under it:
// another tree splitting them (the root too), deleting the row it stands
// on, a rollback, a commit.
TEST_F(TreeTest, SeeksOfAKeptTreeFindWhatSeeksFromTheRootFind) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  auto row = [](int32_t k) { return Row({Int(1, k), Text(2, std::string(60, 'k'))}); };
  // One leaf, the root itself.
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(AddRow(file, "t", keyColumns, row(i * 10), true));
  ASSERT_TRUE(CommitTransaction(file));
  qndbTree* kept = Table("t", keyColumns);
  ASSERT_NE(kept, nullptr);
  // What a seek found: whether the key is there, and the key of the row it
  // stands before (INT32_MIN: none).
  auto seek = [&](qndbTree* tree, int32_t k) {
    bool duplicate = false;
    EXPECT_TRUE(tree->Seek(KeyOf(row(k)), &duplicate)) << k;
    int32_t at = INT32_MIN;
    if (tree->StepMatching()) {
      uint32_t n;
      const uint8_t* r = tree->CurrentRecord(&n);
      at = IntColumn(std::string((const char*)r, n), 1);
      tree->ReleaseCurrent();
    }
    return std::make_pair(duplicate, at);
  };
  auto agree = [&](const char* when, const std::vector<int32_t>& keys) {
    for (int32_t k : keys) {
      qndbTree* fresh = Table("t", keyColumns);
      ASSERT_NE(fresh, nullptr);
      std::pair<bool, int32_t> expected = seek(fresh, k);
      delete fresh;
      EXPECT_EQ(seek(kept, k), expected) << when << ": key " << k;
    }
  };
  std::vector<int32_t> walk = {0,  5,   10,  10, 11,   390, 391,  -5,
                               25, 200, 150, 0,  -100, 395, 9999, 20};
  agree("one leaf", walk);

  // Another tree fills the table: its root splits (twice over), the kept
  // tree's leaf with it.
  qndbTree* other = Table("t", keyColumns);
  for (int i = 0; i < 6000; ++i) ASSERT_TRUE(Insert(other, row(400 + i * 3)));
  std::vector<int32_t> wide = walk;
  for (int32_t k = 380; k < 19000; k += 97) wide.push_back(k);   // rising, across leaves
  for (int32_t k = 18500; k > 300; k -= 211) wide.push_back(k);  // falling
  for (int32_t k : {403, 403, 404, 406, 18396, 18397, 18399, 18400, 40000})
    wide.push_back(k);
  agree("after splits", wide);

  // The row the kept tree stands on is deleted by the other tree in place.
  bool duplicate;
  ASSERT_TRUE(seek(kept, 1000).first);
  ASSERT_TRUE(other->Seek(KeyOf(row(1000)), &duplicate) && duplicate);
  ASSERT_TRUE(other->StepMatching() && other->DeleteCurrent());
  agree("after a delete", {1000, 999, 1001, 997, 1003, 1000});
  delete other;

  // A rollback takes back the splits: the kept tree stood in a leaf that
  // no longer belongs to the table.
  ASSERT_TRUE(seek(kept, 12001).first);
  ASSERT_TRUE(RollbackTransaction(file));
  agree("after a rollback", wide);

  // Again, committed this time, with the kept tree seeking between inserts.
  other = Table("t", keyColumns);
  for (int i = 0; i < 3000; ++i) {
    ASSERT_TRUE(Insert(other, row(1 + i * 7)));
    if (i % 250 == 0) agree("between inserts", {i * 7, i * 7 + 1, i * 7 + 2, 5});
  }
  delete other;
  ASSERT_TRUE(CommitTransaction(file));
  agree("after a commit", wide);
  delete kept;
}

// CurrentLiveRecord, the one pin an update reads its row with, against
// OnLiveRecord, the general test of whether the tree stands on a live
// record: a scan whose rows are deleted (by itself and by another tree),
// added around it, rolled back and committed, asked both ways in both
// orders (the first question finds the place again after a change). Where
// both say live, the record is the one the tree stands on.
TEST_F(TreeTest, TheLiveRecordReadAgreesWithTheLiveRecordTest) {
  ASSERT_TRUE(CreateTableTree(file, string("t"), nullptr));
  for (int i = 0; i < 600; ++i)
    ASSERT_TRUE(AddRow(file, "t", keyColumns, Row({Int(1, i * 2), Text(2, std::string(40, 's'))}),
                       true));
  ASSERT_TRUE(CommitTransaction(file));
  std::mt19937 random(11);
  qndbTree* scan = Table("t", keyColumns);
  qndbTree* change = Table("t", keyColumns);
  int agreedLive = 0, agreedGone = 0;
  for (int step = 0; step < 3000; ++step) {
    switch (random() % 8) {
      case 0:
      case 1:
      case 2:
        if (!scan->StepMatching()) {
          delete scan;
          scan = Table("t", keyColumns);
        }
        break;
      case 3:
        scan->DeleteCurrent();  // refused off a live record: then nothing changes
        break;
      case 4: {  // another tree deletes the row at or just after a random key
        bool duplicate;
        if (change->Seek(KeyOf(Row({Int(1, (int32_t)(random() % 1200))})), &duplicate) &&
            change->StepMatching())
          change->DeleteCurrent();
        break;
      }
      case 5:
        AddRow(file, "t", keyColumns,
               Row({Int(1, (int32_t)(random() % 1200)), Text(2, std::string(40, 'n'))}), false);
        break;
      case 6:
        ASSERT_TRUE(random() % 2 ? RollbackTransaction(file) : CommitTransaction(file));
        break;
      default:
        break;
    }
    uint32_t n = 0;
    bool live, read;
    std::string record;
    if (step % 2) {
      live = scan->OnLiveRecord();
      const uint8_t* r = scan->CurrentLiveRecord(&n);
      read = r != nullptr;
      if (r) record.assign((const char*)r, n);
    } else {
      const uint8_t* r = scan->CurrentLiveRecord(&n);
      read = r != nullptr;
      if (r) record.assign((const char*)r, n);
      scan->ReleaseCurrent();
      live = scan->OnLiveRecord();
    }
    scan->ReleaseCurrent();
    ASSERT_EQ(read, live) << "step " << step;
    if (read) {
      std::string key;
      ASSERT_TRUE(scan->CurrentKey(&key));
      EXPECT_EQ(KeyOf(record), key) << "step " << step;
      agreedLive++;
    } else {
      agreedGone++;
    }
  }
  delete change;
  delete scan;
  // Both answers were met often.
  EXPECT_GT(agreedLive, 300);
  EXPECT_GT(agreedGone, 300);
}
