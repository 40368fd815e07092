// The table cursor's fast paths held against its general ones: a value of
// the row it kept (KeptRow.h), read with one call where the row stands,
// against the cursor's own ColumnValue, on a quiet file and after each kind
// of change; and a cursor started again in place (QndbCursorRestart with
// the new texts, QndbCursorRestartWhole with the new numbers alone) against
// a cursor newly opened with the same condition.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "database/StoreSamples.h"
#include "database/builtin/KeptRow.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace {

// One value as a cursor hands it out: its type and bytes.
struct Value {
  int type = -1;
  std::string bytes;
  bool operator==(const Value& o) const { return type == o.type && bytes == o.bytes; }
};

std::ostream& operator<<(std::ostream& out, const Value& v) {
  return out << "type " << v.type << ", " << v.bytes.size() << " bytes";
}

Value Copy(const void* data, uint8_t type, int32_t length) {
  Value v;
  v.type = type;
  if (data && length > 0) v.bytes.assign((const char*)data, (size_t)length);
  return v;
}

class KeptRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("kept.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
  }
  void TearDown() override {
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  // A table of the columns (name, type), keyed by the first when keyed.
  void Create(const char* table, std::vector<std::pair<const char*, int>> defs, bool keyed) {
    std::deque<ColumnDefinition> columns;
    for (size_t i = defs.size(); i-- > 0;) {
      keep.push_back(string(defs[i].first));
      columns.push_front({columns.empty() ? nullptr : &columns.front(), keep.back().Storage(),
                          defs[i].second, 1});
    }
    const uint8_t key[] = {0};  // the first column's place
    QndbCreateTable(engine, string(table), &columns.front(), key, keyed ? 1 : 0);
    ASSERT_EQ(engine->errorCode, 0);
  }
  // Adds a row (nullptr: no value); false when the engine refuses it.
  bool Add(const char* table, std::vector<std::pair<const char*, const char*>> values) {
    std::deque<qndbColumnValue> list;
    for (size_t i = values.size(); i-- > 0;) {
      if (!values[i].second) continue;
      list.push_front({list.empty() ? nullptr : &list.front(), string(values[i].first),
                       string(values[i].second)});
    }
    QndbAddRecord(engine, string(table), &list.front());
    return engine->errorCode == 0;
  }
  qndbTableCursor* Open(const char* table, const SqlBoundCondition* where) {
    string all("*");
    ColumnNameNode names = {nullptr, all.Storage()};
    return QndbOpenTableCursor(engine, string(table), &names, where);
  }
  SqlBoundCondition* Compare(int op, const char* column, const std::string& value) {
    string c(column), v(value.c_str());
    return SqlBoundComparison(op, 0, c.Storage(), v.Storage());
  }
  // Column i as the cursor's ColumnValue gives it.
  static Value General(qndbTableCursor* c, int32_t i) {
    const void* data;
    uint8_t type;
    int32_t length;
    QndbCursorColumnValue(c, i, &data, &type, &length);
    Value v = Copy(data, type, length);
    QndbCursorReleaseValue(c);
    return v;
  }
  // Every column of the current row read both ways: the values the kept
  // row gave must be the cursor's. How many the kept row gave.
  static int Agree(qndbTableCursor* c, const char* when) {
    int fast = 0;
    for (int32_t i = 0; i < QndbCursorColumnCount(c); i++) {
      const void* data;
      uint8_t type;
      int32_t length;
      if (!QndbKeptRowValue(QndbCursorKeptRow(c), i, &data, &type, &length)) continue;
      Value kept = Copy(data, type, length);
      fast++;
      EXPECT_EQ(kept, General(c, i)) << when << ", column " << i;
    }
    return fast;
  }
  // The ids of the rows the cursor gives from where it stands.
  static std::vector<int32_t> Ids(qndbTableCursor* c) {
    // "*" gives the columns by name: a, id, v.
    std::vector<int32_t> ids;
    EXPECT_EQ(std::string(QndbCursorColumnName(c, 1).CString()), "id");
    while (QndbCursorMoveNext(c)) {
      Value v = General(c, 1);
      EXPECT_EQ(v.type, QN_DB_TYPE_INTEGER);
      int32_t id = 0;
      if (v.bytes.size() == 4) memcpy(&id, v.bytes.data(), 4);
      ids.push_back(id);
    }
    return ids;
  }
  std::vector<int32_t> FreshIds(const char* table, SqlBoundCondition* where) {
    qndbTableCursor* c = Open(table, where);
    SqlBoundConditionFree(where);
    EXPECT_NE(c, nullptr);
    if (!c) return {};
    std::vector<int32_t> ids = Ids(c);
    QndbCursorClose(c);
    return ids;
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::deque<string> keep;
};

// Columns of every kind (the BLOB is the cursor's alone to read), rows with
// and without values; at some rows another cursor or a commit changes the
// file. Wherever the kept row answers, it answers what the cursor reads;
// after a row was added or replaced, a transaction ended or a refusal left
// the file an error to clear, it does not answer until the next row.
TEST_F(KeptRowTest, KeptValuesAreTheCursorsOwn) {
  Create("k",
         {{"id", QN_DB_TYPE_INTEGER}, {"s", QN_DB_TYPE_SMALLINT}, {"d", QN_DB_TYPE_DOUBLE},
          {"f", QN_DB_TYPE_FLOAT}, {"name", QN_DB_TYPE_TEXT}, {"born", QN_DB_TYPE_DATE},
          {"ok", QN_DB_TYPE_BOOLEAN}, {"data", QN_DB_TYPE_LONG_BINARY}},
         true);
  for (int id = 1; id <= 16; id++) {
    std::string ids = std::to_string(id), s = std::to_string(id * 7 - 50),
                d = std::to_string(id / 3.0), name = std::string(id % 4, 'n') + ids;
    bool gaps = id % 3 == 0;
    ASSERT_TRUE(Add("k", {{"id", ids.c_str()},
                          {"s", gaps ? nullptr : s.c_str()},
                          {"d", d.c_str()},
                          {"f", gaps ? nullptr : "-2.5"},
                          {"name", name.c_str()},
                          {"born", gaps ? nullptr : "2024-02-29"},
                          {"ok", id % 2 ? "true" : "false"},
                          {"data", id % 5 ? nullptr : "blob bytes"}}))
        << engine->errorMessage.CString();
  }
  QndbCommit(engine);
  qndbTableCursor* c = Open("k", nullptr);
  ASSERT_NE(c, nullptr);
  const int columns = QndbCursorColumnCount(c);
  auto other = [&](int id, const char* name) {
    SqlBoundCondition* where = Compare(kSqlEqual, "id", std::to_string(id));
    qndbTableCursor* w = Open("k", where);
    SqlBoundConditionFree(where);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QndbCursorMoveNext(w));
    if (name) {
      // The name is the fifth column of the cursor (by name: born, d,
      // data, f, id, name, ok, s).
      PendingEdit edit = {nullptr, 5, string(name).ExtractStringStorage()};
      EXPECT_TRUE(QndbCursorUpdateRow(w, &edit));
      RuntimeUnlockString(edit.value);
    } else {
      EXPECT_TRUE(QndbCursorDeleteRecord(w));
    }
    QndbCursorClose(w);
  };
  int row = 0;
  while (QndbCursorMoveNext(c)) {
    row++;
    std::string when = "row " + std::to_string(row);
    // A quiet file: every value but a BLOB comes from the kept row.
    int fast = Agree(c, when.c_str());
    EXPECT_GE(fast, columns - 1) << when;
    switch (row) {
      case 2:  // another row replaced
        other(9, "other");
        EXPECT_EQ(Agree(c, "after another row's update"), 0);
        break;
      case 4:  // a row added
        ASSERT_TRUE(Add("k", {{"id", "100"}, {"d", "1"}}));
        EXPECT_EQ(Agree(c, "after an insert"), 0);
        break;
      case 6:  // this row replaced, its key kept: read as it is now
        other(6, "renamed");
        EXPECT_EQ(Agree(c, "after this row's update"), 0);
        break;
      case 8:  // this row deleted: the copy is what is left of it
        other(8, nullptr);
        EXPECT_GE(Agree(c, "after this row's deletion"), columns - 1);
        break;
      case 10:  // the transaction ends
        QndbCommit(engine);
        EXPECT_EQ(Agree(c, "after a commit"), 0);
        break;
      case 12:  // a refused row leaves the file an error to clear
        EXPECT_FALSE(Add("k", {{"id", "1"}, {"d", "1"}}));
        EXPECT_EQ(Agree(c, "after a refused insert"), 0);
        break;
      case 14:  // the transaction rolled back
        ASSERT_TRUE(Add("k", {{"id", "101"}, {"d", "1"}}));
        QndbRollback(engine);
        EXPECT_EQ(Agree(c, "after a rollback"), 0);
        break;
    }
  }
  EXPECT_EQ(row, 17);  // 16 rows and the one added (the one deleted was met first)
  QndbCursorClose(c);
}

// Conditions as a join's inner table receives them for each row of the
// tables before it, on a table with a key and one without: the cursor
// started again with the texts filled in, and one started again with the
// numbers alone, give the rows a new cursor gives.
TEST_F(KeptRowTest, CursorsStartedAgainFindWhatANewCursorFinds) {
  for (const char* table : {"r", "n"}) {
    Create(table, {{"id", QN_DB_TYPE_INTEGER}, {"a", QN_DB_TYPE_INTEGER}, {"v", QN_DB_TYPE_TEXT}},
           table[0] == 'r');
    for (int id = -10; id < 50; id++) {
      std::string ids = std::to_string(id), a = std::to_string(id * 7 % 13),
                  v = "v" + std::to_string((id + 20) % 5);
      ASSERT_TRUE(Add(table, {{"id", ids.c_str()}, {"a", id % 11 ? a.c_str() : nullptr},
                              {"v", v.c_str()}}));
    }
  }
  QndbCommit(engine);
  // Each shape: its comparisons on number columns, joined by AND (the
  // value of each filled in for every start), and a comparison with a
  // literal that stays.
  struct Shape {
    std::vector<std::pair<int, const char*>> compared;
    bool literal;
  } shapes[] = {
      {{{kSqlEqual, "id"}}, false},
      {{{kSqlGreater, "id"}, {kSqlLess, "a"}}, false},
      {{{kSqlNotLess, "id"}, {kSqlNotGreater, "id"}}, true},
      {{{kSqlEqual, "a"}}, true},
      {{{kSqlLess, "id"}, {kSqlNotEqual, "a"}}, false},
  };
  const int values[][2] = {{3, 5},   {-10, 0}, {49, 49}, {20, 12}, {0, -1},
                           {7, 100}, {60, 3},  {-11, 8}, {22, 22}, {1, 30}};
  for (const char* table : {"r", "n"}) {
    for (const Shape& shape : shapes) {
      // The tree a join keeps for the table, and its comparisons.
      auto build = [&](const int* v, std::vector<SqlBoundCondition*>* nodes) {
        SqlBoundCondition* tree =
            shape.literal ? Compare(kSqlEqual, "v", "v2") : nullptr;
        for (size_t i = shape.compared.size(); i-- > 0;) {
          SqlBoundCondition* node =
              Compare(shape.compared[i].first, shape.compared[i].second, std::to_string(v[i]));
          if (nodes) nodes->insert(nodes->begin(), node);
          tree = tree ? SqlBoundJoin(kSqlAnd, node, tree) : node;
        }
        return tree;
      };
      std::vector<SqlBoundCondition*> nodes;
      SqlBoundCondition* kept = build(values[0], &nodes);
      qndbTableCursor* whole = Open(table, kept);
      qndbTableCursor* texts = Open(table, kept);
      ASSERT_NE(whole, nullptr);
      ASSERT_NE(texts, nullptr);
      for (const int* v : values) {
        std::string when = std::string(table) + ", " + shape.compared[0].second + " " +
                           std::to_string(v[0]) + ", " + std::to_string(v[1]);
        std::vector<int32_t> expected = FreshIds(table, build(v, nullptr));
        ASSERT_EQ(QndbCursorRestartWhole(whole, kept, nodes.data(), v, nodes.size(), true), 1)
            << when;
        EXPECT_EQ(Ids(whole), expected) << when << " (numbers)";
        SqlBoundCondition* again = build(v, nullptr);
        ASSERT_TRUE(QndbCursorRestart(texts, again, true)) << when;
        SqlBoundConditionFree(again);
        EXPECT_EQ(Ids(texts), expected) << when << " (texts)";
      }
      // RestartWhole took the numbers without the texts: the tree it
      // received is the one it last took.
      QndbCursorClose(whole);
      QndbCursorClose(texts);
      SqlBoundConditionFree(kept);
    }
  }
}

}  // namespace
