// Records added to a built-in database from value texts, with the parsing
// of dates and times.
#include <gtest/gtest.h>

#include <deque>

#include "database/StoreSamples.h"
#include "database/builtin/Blobs.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"

using namespace dbtest;

namespace {

// Each text goes through both parsers, so a case also says which of the two must refuse it.
// "10:20" is no date but a time whose missing seconds come out as 0, while "2026-12" lacks a part
// and "1:2:3:4" has one too many.
TEST(DateTimeTexts, Parse) {
  struct Case {
    const char* text;
    bool date;
    int16_t d[3];
    bool time;
    int16_t t[3];
  } cases[] = {
      {"2026-12-13", true, {2026, 12, 13}, false, {}},
      {" 2026-12-13 10:20:30", true, {2026, 12, 13}, true, {10, 20, 30}},
      {"2026-12", false, {}, false, {}},
      {"10:20", false, {}, true, {10, 20, 0}},
      {"10", false, {}, false, {}},
      {"1:2:3:4", false, {}, false, {}},
  };
  for (const Case& c : cases) {
    // No case expects -1, so an element a parser left unwritten can't pass for a zero.
    int16_t v[3] = {-1, -1, -1};
    EXPECT_EQ(ParseDate(string(c.text), v), c.date) << c.text;
    // The date has to be compared before ParseTime runs, because both parsers write into the same
    // array: for the second case it holds 2026, 12, 13 here and 10, 20, 30 two lines later.
    if (c.date) EXPECT_EQ(std::vector<int16_t>(v, v + 3), std::vector<int16_t>(c.d, c.d + 3));
    EXPECT_EQ(ParseTime(string(c.text), v), c.time) << c.text;
    if (c.time) EXPECT_EQ(std::vector<int16_t>(v, v + 3), std::vector<int16_t>(c.t, c.t + 3));
  }
}

// Works on one table "t" with a column for each conversion under test. Rows go in through the
// engine's own QndbAddRecord, but are read back raw from the table's tree, so the tests see the
// stored bytes and not what the engine makes of them.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("records.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    // id (key), name NOT NULL, born date, ok boolean, data long binary
    const char* names[] = {"id", "name", "born", "ok", "data"};
    int types[] = {QN_DB_TYPE_INTEGER, QN_DB_TYPE_TEXT, QN_DB_TYPE_DATE, QN_DB_TYPE_BOOLEAN,
                   QN_DB_TYPE_LONG_BINARY};
    // Built from the last column to the first, so that each definition can point to the one pushed
    // just before it; columns.back() ends up as "id", the head of the list. Both containers are
    // deques because push_back leaves earlier elements where they are, and the list holds their
    // addresses.
    for (int i = 4; i >= 0; i--) {
      keep.push_back(string(names[i]));
      columns.push_back({i == 4 ? nullptr : &columns.back(), keep.back().Storage(), types[i],
                         (uint8_t)(i == 1 ? 0 : 1)});
    }
    // The key is given by column index: 0 is "id".
    const uint8_t key[] = {0};
    QndbCreateTable(engine, string("t"), &columns.back(), key, 1);
    ASSERT_EQ(engine->errorCode, 0);
    // A table's rows lie in a tree named by the table's id in decimal, which is the name Rows()
    // has to ask for.
    tree = std::to_string(DatabaseFindIndexByName(engine, string("t")));
  }
  void TearDown() override {
    // The engine is null when SetUp or a reopen within a test failed.
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  // "column=value" texts.
  void Add(std::initializer_list<std::pair<const char*, std::string>> list) {
    // Linked from the back, like the column list: each new front points to the former one, and
    // push_front on a deque moves no element. An empty list is passed as null.
    std::deque<qndbColumnValue> values;
    for (auto it = list.end(); it != list.begin();) {
      --it;
      values.push_front({values.empty() ? nullptr : &values.front(), string(it->first),
                         string(it->second.data(), (int32_t)it->second.size())});
    }
    QndbAddRecord(engine, string("t"), values.empty() ? nullptr : &values.front());
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(engine->file, tree.c_str(), dbtest::Columns({0}), &rows));
    return rows;
  }
  std::string Blob(const std::string& row, uint8_t column) {
    qndb::ColumnEntry e;
    if (!qndb::FindColumn((const uint8_t*)row.data(), (uint32_t)row.size(), column, &e))
      return "<none>";
    QN::Handle h = QndbReadBlob(engine->file, qndb::Load32(e.value));
    if (!h) return "<null>";
    std::string bytes(*h, QN::GetHandleSize(h));
    QN::DisposeHandle(h);
    return bytes;
  }
  // Counts what lies in the blob table whether or not a row refers to it, which is how bytes left
  // over from a refused row would show.
  size_t BlobRecords() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(engine->file, "sys$blob", "", &rows));
    return rows.size();
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::deque<string> keep;
  std::deque<ColumnDefinition> columns;
  std::string tree;
};

TEST_F(RecordsTest, ValuesAreConvertedToTheirColumnsTypes) {
  std::string big(2000001, '\0');
  // The pattern repeats every 253 bytes, an odd number, so pieces of a power-of-two size that were
  // swapped or repeated would not match.
  for (size_t i = 0; i < big.size(); i++) big[i] = (char)(i % 253);
  // The time after the date must be accepted and dropped, as the column holds a date only.
  Add({{"id", "7"}, {"name", "Ann"}, {"born", "1990-02-03 12:00"}, {"ok", "TRUE"}, {"data", big}});
  ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
  // "yes" is not an error for a boolean column: it is stored as false, with an entry of its own,
  // unlike "born", which is left out.
  Add({{"id", "8"}, {"name", "Bob"}, {"ok", "yes"}});
  ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  qndb::ColumnEntry e;
  // Column indexes: id 0, name 1, born 2, ok 3, data 4.
  EXPECT_EQ(IntColumn(rows[0], 0), 7);
  EXPECT_EQ(TextColumn(rows[0], 1), "Ann");
  ASSERT_TRUE(qndb::FindColumn((const uint8_t*)rows[0].data(), (uint32_t)rows[0].size(), 2, &e));
  // A date is three 16-bit numbers, high byte first: year, month, day.
  EXPECT_EQ(std::string((const char*)e.value, 6), Big16(1990) + Big16(2) + Big16(3));
  ASSERT_TRUE(qndb::FindColumn((const uint8_t*)rows[0].data(), (uint32_t)rows[0].size(), 3, &e));
  EXPECT_EQ(e.value[0], 1);
  // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both two-megabyte strings on a
  // failure.
  EXPECT_TRUE(Blob(rows[0], 4) == big);
  ASSERT_TRUE(qndb::FindColumn((const uint8_t*)rows[1].data(), (uint32_t)rows[1].size(), 3, &e));
  EXPECT_EQ(e.value[0], 0);
  // A nullable column left out has no entry.
  EXPECT_FALSE(qndb::FindColumn((const uint8_t*)rows[1].data(), (uint32_t)rows[1].size(), 2, &e));
}

TEST_F(RecordsTest, RefusalsSetTheirErrorsAndLeaveNothing) {
  struct Case {
    std::initializer_list<std::pair<const char*, std::string>> values;
    int32_t code;
    const char* message;
  } cases[] = {
      {{{"id", "1"}}, 2003, "NotNull column violation"},
      {{{"id", "1"}, {"name", "x"}, {"nick", "y"}}, 2003, "Unknown column nick"},
      {{{"id", "1"}, {"name", "x"}, {"born", "2001-02"}}, 2003, "Invalid date format"},
      {{{"id", "5"}, {"name", "dup"}, {"data", "bytes of a refused row"}}, 2005,
       "Insert failed: primary key violation"},
  };
  // The row with id 5 is what the last case collides with. That case also carries a blob, so the
  // refusal must leave no blob record behind either.
  Add({{"id", "5"}, {"name", "first"}});
  ASSERT_EQ(engine->errorCode, 0);
  size_t blobs = BlobRecords();
  for (const Case& c : cases) {
    Add(c.values);
    EXPECT_EQ(engine->errorCode, c.code) << c.message;
    EXPECT_STREQ(engine->errorMessage.CString(), c.message);
    EXPECT_EQ(Rows().size(), 1u) << c.message;
    EXPECT_EQ(BlobRecords(), blobs) << c.message;
  }
  // Values for more columns than a row holds, most of them named for
  // columns the table lacks: the first of those is the error, not the
  // row's length.
  std::deque<qndbColumnValue> many;
  // Runs from 2999 down to 0, pushing to the front, so the list reads id, name, c2, c3 and so on,
  // and c2 is the first unknown name.
  for (int i = 3000; i-- > 0;)
    many.push_front({many.empty() ? nullptr : &many.front(),
                     string(i == 0 ? "id" : i == 1 ? "name" : ("c" + std::to_string(i)).c_str()),
                     string("1")});
  QndbAddRecord(engine, string("t"), &many.front());
  EXPECT_EQ(engine->errorCode, 2003);
  EXPECT_STREQ(engine->errorMessage.CString(), "Unknown column c2");
  EXPECT_EQ(Rows().size(), 1u);
  // With no values at all the unknown table is still what gets reported, not the missing NOT NULL
  // column.
  QndbAddRecord(engine, string("nope"), nullptr);
  EXPECT_EQ(QndbGetErrorCode(engine), 2003);
  EXPECT_STREQ(QndbGetErrorMessage(engine).CString(), "Unknown table nope");
  EXPECT_EQ(QndbGetErrorCode(nullptr), -1);
}

TEST_F(RecordsTest, RollbackDropsRowsAndCommitKeepsThemOverReopen) {
  // Commits the table itself first; otherwise it would belong to the transaction that is rolled
  // back below.
  QndbCommit(engine);
  Add({{"id", "1"}, {"name", "kept"}});
  QndbCommit(engine);
  Add({{"id", "2"}, {"name", "dropped"}});
  QndbRollback(engine);
  EXPECT_EQ(Rows().size(), 1u);
  ASSERT_TRUE(CloseBuiltinEngine(engine));
  // The tree name found in SetUp still holds after reopening, because the table's id is stored in
  // the file.
  engine = OpenBuiltinDatabase(string(path.c_str()));
  ASSERT_NE(engine, nullptr);
  std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(TextColumn(rows[0], 1), "kept");
  EXPECT_EQ(QndbGetErrorMessage(engine).Length(), 0);
}

}  // namespace
