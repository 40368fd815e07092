// Rows of the built-in engine: records and keys built from typed values,
// adding rows with their refusals, reading rows by key, one column of the
// current row.
#include <gtest/gtest.h>

#include <stddef.h>
#include <string.h>

#include "database/StoreSamples.h"
#include "database/builtin/BuiltinEngine.h"
#include "database/builtin/Rows.h"

using namespace dbtest;

namespace {

// One slot of every kind the engine stores.
struct Values {
  int16_t small;
  int32_t integer;
  string text;
  float f;
  double d;
  int16_t date[3];
  uint8_t flag;
  int32_t blob;
};

// A descriptor finds its value by the byte offset from the start of the struct. The offset is 16
// bits wide, so a slot has to start within the first 32767 bytes.
#define SLOT(field) (int16_t) offsetof(Values, field)

// Each entry is column number, type and offset. Entries of a built record follow the order of this
// array.
const qndbValueDescriptor kAll[] = {
    {1, QN_DB_TYPE_SMALLINT, SLOT(small)}, {2, QN_DB_TYPE_INTEGER, SLOT(integer)},
    {3, QN_DB_TYPE_TEXT, SLOT(text)},      {4, QN_DB_TYPE_FLOAT, SLOT(f)},
    {5, QN_DB_TYPE_DOUBLE, SLOT(d)},       {6, QN_DB_TYPE_DATE, SLOT(date)},
    {7, QN_DB_TYPE_BOOLEAN, SLOT(flag)},   {8, QN_DB_TYPE_LONG_BINARY, SLOT(blob)},
};

// The sample rows carry the live mark; a built row leaves its whole head
// to AddRow.
std::string Unstamped(std::string row) {
  // Byte 2 comes right after the 16-bit length that a row starts with.
  row[2] = 0;
  return row;
}

// BuildRowRecord allocates the record with new[] and leaves it to the caller, so it is copied into
// a string and freed here.
std::string Record(const Values& v, const qndbValueDescriptor* d, uint32_t n) {
  uint8_t* r;
  uint32_t length;
  EXPECT_TRUE(BuildRowRecord(&v, d, n, &r, &length));
  std::string row((const char*)r, length);
  delete[] r;
  return row;
}

TEST(RowValues, RecordHoldsEveryValueBigEndianInDescriptorOrder) {
  Values v{-2, 70000, string("abc"), 1.5f, -0.25, {2026, 12, 13}, 1, 42};
  std::string row = Record(v, kAll, 8);
  std::string expected = Unstamped(
      Row({Small(1, -2), Int(2, 70000), Text(3, "abc"), Float(4, 1.5f), Double(5, -0.25),
           {6, QN_DB_TYPE_DATE, Big16(2026) + Big16(12) + Big16(13)},
           {7, QN_DB_TYPE_BOOLEAN, std::string(1, '\1')},
           {8, QN_DB_TYPE_LONG_BINARY, Big32(42)}}));
  EXPECT_EQ(row, expected);
  // The length at the start of the record counts the whole record, its head included.
  EXPECT_EQ(qndb::Load16((const uint8_t*)row.data()), row.size());
  EXPECT_TRUE(qndb::RowIsWellFormed((const uint8_t*)row.data(), (uint32_t)row.size()));

  // An empty text is an entry of length 0; an unknown type adds nothing.
  Values e{};
  // Column 9 has a type the builder does not know. It is skipped without failing the build, so
  // only the empty text remains.
  const qndbValueDescriptor odd[] = {{3, QN_DB_TYPE_TEXT, SLOT(text)}, {9, 10, SLOT(integer)}};
  EXPECT_EQ(Record(e, odd, 2), Unstamped(Row({Text(3, "")})));
}

// The two ways to a key must agree byte for byte: a search key is built from values, while stored
// rows are ordered by keys taken from their records. If they differed, a lookup would miss rows
// that are there.
TEST(RowValues, KeyFromValuesEqualsKeyOfTheRecord) {
  Values v{7, -5, string("Name"), 0, 0, {1999, 1, 2}, 0, 0};
  Values empty{};
  // Covers one number, a text before a number, a date before a number, a column that no descriptor
  // names, and a text alone. Against the zeroed values the text is empty.
  const std::string cases[] = {Columns({2}), Columns({3, 1}), Columns({6, 2}), Columns({9}),
                               Columns({3})};
  for (const Values* values : {&v, &empty}) {
    // Passes 7 of the 8 descriptors, leaving out the long binary.
    std::string row = Record(*values, kAll, 7);
    for (const std::string& columns : cases) {
      std::string fromValues, fromRow;
      ASSERT_TRUE(BuildKeyFromValues(&fromValues, values, kAll, 7,
                                     (const uint8_t*)columns.data(), (uint32_t)columns.size()));
      ASSERT_TRUE(qndb::RecordKey(QN_DB_TAG_ROWS, (const uint8_t*)row.data(), (uint32_t)row.size(),
                                  (const uint8_t*)columns.data(), (uint32_t)columns.size(),
                                  &fromRow));
      EXPECT_EQ(fromValues, fromRow);
    }
  }
  // A key column without descriptor is null.
  std::string key;
  std::string nine = Columns({9});
  ASSERT_TRUE(BuildKeyFromValues(&key, &v, kAll, 7, (const uint8_t*)nine.data(), 1));
  // A null key part is a single zero byte.
  EXPECT_EQ(key, std::string(1, '\0'));
}

// Runs on a bare file with two trees and no system tables, so AddRow and the readers are tested
// without any schema. The engine object is a plain member that only carries the file and the last
// error.
class RowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("rows.db");
    engine.file = CreateDatabaseFileImage(string(path.c_str()));
    ASSERT_NE(engine.file, nullptr);
    uint32_t root;
    ASSERT_TRUE(CreateTableTree(engine.file, string("keyed"), &root));
    ASSERT_TRUE(CreateTableTree(engine.file, string("plain"), &root));
  }
  void TearDown() override {
    if (engine.file) EXPECT_TRUE(CloseDatabaseFile(engine.file));
  }
  // The row is taken by value because AddRow wants a writable pointer: it fills in the row's head.
  // The key is a list of column numbers, one byte each, and not a key value.
  bool Add(const char* table, std::string row, const std::string& key, bool unique) {
    return AddRow(&engine, engine.file, string(table), (uint8_t*)&row[0], (uint32_t)row.size(),
                  (const uint8_t*)key.data(), (uint32_t)key.size(), unique);
  }
  size_t Count(const char* table, const std::string& key) {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(engine.file, table, key, &rows));
    return rows.size();
  }
  TempFolder folder;
  std::string path;
  qndbEngine engine;
};

TEST_F(RowsTest, DuplicateKeyIsRefusedOnlyWhenUnique) {
  std::string key = Columns({1});
  EXPECT_TRUE(Add("keyed", Row({Int(1, 5), Text(2, "a")}), key, true));
  EXPECT_EQ(engine.errorCode, 0);
  // Only column 1 is in the key, so the different text in column 2 does not save the row.
  EXPECT_FALSE(Add("keyed", Row({Int(1, 5), Text(2, "b")}), key, true));
  EXPECT_EQ(engine.errorCode, 2005);
  EXPECT_STREQ(engine.errorMessage.CString(), "Insert failed: primary key violation");
  EXPECT_EQ(Count("keyed", key), 1u);
  // Without a primary key rows are ordered by record id and never refused.
  EXPECT_TRUE(Add("plain", Row({Int(1, 5)}), "", false));
  EXPECT_TRUE(Add("plain", Row({Int(1, 5)}), "", false));
  EXPECT_EQ(Count("plain", ""), 2u);
  // Adding to a tree that does not exist fails and does not create it.
  EXPECT_FALSE(Add("missing", Row({Int(1, 5)}), "", false));
}

TEST_F(RowsTest, LongestRowFitsAndOneByteMoreIsRefused) {
  // A text entry costs 2 + 4 + n bytes after the 10-byte head.
  std::string fits = Row({Text(1, std::string(kQndbLongestRow - 16, 'x'))});
  // 10 bytes of head, 2 + 4 for the entry and 8158 of text make 8174, the longest row allowed. The
  // next row has one more x and comes to 8175.
  ASSERT_EQ(fits.size(), 8174u);
  std::string tooLong = Row({Text(1, std::string(kQndbLongestRow - 15, 'x'))});
  engine.errorCode = 0;
  EXPECT_TRUE(Add("plain", fits, "", false));
  EXPECT_FALSE(Add("plain", tooLong, "", false));
  EXPECT_EQ(engine.errorCode, 2006);
  EXPECT_STREQ(engine.errorMessage.CString(), "Insert failed: data too long");
  // The refused row must not have been stored in part.
  EXPECT_EQ(Count("plain", ""), 1u);
}

// Differs from the stored rows on purpose: "index" is narrower than the integer it is read from,
// and "missing" belongs to a column that no row has.
struct Out {
  int32_t table;
  int16_t index;
  string name;
  int16_t missing;
};

TEST_F(RowsTest, RowsOfOneKeyComeInKeyOrderWithTheirValues) {
  std::string key = Columns({0, 2});
  // Table ids 1 and 2; names out of order; column 1 a stored integer read
  // into a smallint slot.
  const char* names[] = {"c", "a", "b"};
  // Both tables get the same three names, so the key needs its first column to tell the rows
  // apart. Column 1 is i + 10 * table: for table 1, c gets 10, a gets 11 and b gets 12.
  for (int table = 1; table <= 2; table++)
    for (int i = 0; i < 3; i++)
      ASSERT_TRUE(
          Add("keyed", Row({Int(0, table), Int(1, i + 10 * table), Text(2, names[i])}), key, true));
  const qndbValueDescriptor out[] = {{0, QN_DB_TYPE_INTEGER, (int16_t)offsetof(Out, table)},
                                     {1, QN_DB_TYPE_SMALLINT, (int16_t)offsetof(Out, index)},
                                     {2, QN_DB_TYPE_TEXT, (int16_t)offsetof(Out, name)},
                                     {7, QN_DB_TYPE_SMALLINT, (int16_t)offsetof(Out, missing)}};
  Out o{};
  // Set to a nonzero value so that the callback's check for 0 proves the reader clears a slot
  // whose column the row lacks.
  o.missing = 99;
  int32_t wanted = 1;
  const qndbValueDescriptor by[] = {{0, QN_DB_TYPE_INTEGER, 0}};
  std::string search;
  std::string first = Columns({0});
  // The search key covers only the first of the two key columns. It is a prefix of the full key,
  // so it matches all three rows of table 1 and none of table 2.
  ASSERT_TRUE(BuildKeyFromValues(&search, &wanted, by, 1, (const uint8_t*)first.data(), 1));
  std::vector<std::string> seen;
  ASSERT_TRUE(ForEachRowWithKey(
      engine.file, string("keyed"), search, &o, out, 4,
      [&](void* values, const qndbValueDescriptor*, uint32_t count) {
        Out* v = (Out*)values;
        EXPECT_EQ(count, 4u);
        EXPECT_EQ(v->table, 1);
        EXPECT_EQ(v->missing, 0);
        // The values are copied out during the call, since one Out is handed over for all rows.
        seen.push_back(std::string(v->name.CString()) + std::to_string(v->index));
      },
      (const uint8_t*)first.data(), 1));
  // Name order within the table, not the order of insertion, which was c, a, b.
  EXPECT_EQ(seen, (std::vector<std::string>{"a11", "b12", "c10"}));
}

TEST_F(RowsTest, ColumnOfCurrentRowInHostOrder) {
  ASSERT_TRUE(Add("plain", Row({Small(1, -3), Int(2, 123456), Text(3, "hey"), Double(4, 2.5)}), "",
                  false));
  qndbTree* tree = FindTableTree(engine.file, string("plain"), nullptr, nullptr, 0);
  ASSERT_NE(tree, nullptr);
  // The tree must stand on a row before a column can be asked for.
  ASSERT_TRUE(tree->StepMatching());
  uint32_t type, length;
  const void* value;
  ASSERT_TRUE(GetColumnOfCurrent(tree, 1, &type, &value, &length));
  EXPECT_EQ(type, 2u);
  // Rows store numbers high byte first; the value comes back already turned into the host's order,
  // so it can be read directly.
  EXPECT_EQ(*(const int16_t*)value, -3);
  ASSERT_TRUE(GetColumnOfCurrent(tree, 2, &type, &value, &length));
  EXPECT_EQ(*(const int32_t*)value, 123456);
  ASSERT_TRUE(GetColumnOfCurrent(tree, 3, &type, &value, &length));
  EXPECT_EQ(std::string((const char*)value, length), "hey");
  ASSERT_TRUE(GetColumnOfCurrent(tree, 4, &type, &value, &length));
  double d;
  // Copied rather than read through a double pointer, so the test does not depend on how the value
  // is aligned.
  memcpy(&d, value, 8);
  EXPECT_EQ(d, 2.5);
  // A column that the row lacks is no failure: the call succeeds and gives type 0.
  ASSERT_TRUE(GetColumnOfCurrent(tree, 9, &type, &value, &length));
  EXPECT_EQ(type, 0u);
  // The column is let go while the tree still exists; the tree is deleted after it.
  ReleaseColumn(tree);
  delete tree;
}

}  // namespace
