// Table cursors of the built-in engine: the columns asked for, the rows a
// condition keeps, values of every kind, deletion through the cursor.
#include <gtest/gtest.h>

#include <deque>

#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace {

class TableCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("cursor.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    // Defined as name, id, born, ok, data: reported by name.
    const char* names[] = {"name", "id", "born", "ok", "data"};
    int types[] = {QN_DB_TYPE_TEXT, QN_DB_TYPE_INTEGER, QN_DB_TYPE_DATE, QN_DB_TYPE_BOOLEAN,
                   QN_DB_TYPE_LONG_BINARY};
    for (int i = 4; i >= 0; i--) {
      keep.push_back(string(names[i]));
      columns.push_back({i == 4 ? nullptr : &columns.back(), keep.back().Storage(), types[i], 1});
    }
    const uint8_t key[] = {1};
    QndbCreateTable(engine, string("t"), &columns.back(), key, 1);
    ASSERT_EQ(engine->errorCode, 0);
    Add({{"id", "1"}, {"name", "apple"}, {"born", "2020-01-05"}, {"ok", "true"}, {"data", "A1"}});
    Add({{"id", "2"}, {"name", "avocado"}, {"born", "2021-06-30"}, {"ok", "false"}});
    Add({{"id", "3"}, {"name", "Banana"}, {"ok", "TRUE"}, {"data", std::string(9000, 'z')}});
    Add({{"id", "4"}});
  }
  void TearDown() override {
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  void Add(std::initializer_list<std::pair<const char*, std::string>> list) {
    std::deque<qndbColumnValue> values;
    for (auto it = list.end(); it != list.begin();) {
      --it;
      values.push_front({values.empty() ? nullptr : &values.front(), string(it->first),
                         string(it->second.data(), (int32_t)it->second.size())});
    }
    QndbAddRecord(engine, string("t"), &values.front());
    ASSERT_EQ(engine->errorCode, 0) << engine->errorMessage.CString();
  }
  // Conditions as the SQL front end hands them over.
  SqlBoundCondition* Compare(int op, const char* column, const char* value, int function = 0) {
    string c(column), v(value);
    return SqlBoundComparison(op, function, c.Storage(), v.Storage());
  }
  SqlBoundCondition* Join(int op, SqlBoundCondition* l, SqlBoundCondition* r) {
    return SqlBoundJoin(op, l, r);
  }
  qndbTableCursor* Open(std::initializer_list<const char*> names, const SqlBoundCondition* where) {
    ColumnNameNode* head = nullptr;
    ColumnNameNode** tail = &head;
    for (const char* n : names) {
      keep.push_back(string(n));
      nodes.push_back({nullptr, keep.back().Storage()});
      *tail = &nodes.back();
      tail = &nodes.back().next;
    }
    return QndbOpenTableCursor(engine, string("t"), head, where);
  }
  // The ids of the rows the condition keeps (the condition is freed).
  std::vector<int> Ids(SqlBoundCondition* where) {
    std::vector<int> ids;
    qndbTableCursor* c = Open({"id"}, where);
    SqlBoundConditionFree(where);
    EXPECT_NE(c, nullptr);
    if (!c) return ids;
    while (QndbCursorMoveNext(c)) {
      const void* v;
      uint8_t type;
      int32_t length;
      QndbCursorColumnValue(c, 0, &v, &type, &length);
      EXPECT_EQ(type, QN_DB_TYPE_INTEGER);
      ids.push_back(*(const int32_t*)v);
    }
    QndbCursorClose(c);
    return ids;
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::deque<string> keep;
  std::deque<ColumnDefinition> columns;
  std::deque<ColumnNameNode> nodes;
};

TEST_F(TableCursorTest, ConditionsKeepTheirRows) {
  typedef std::vector<int> V;
  EXPECT_EQ(Ids(nullptr), (V{1, 2, 3, 4}));
  EXPECT_EQ(Ids(Compare(kSqlLike, "name", "a%")), (V{1, 2}));
  EXPECT_EQ(Ids(Compare(kSqlNotLike, "name", "a%")), (V{3}));
  EXPECT_EQ(Ids(Compare(kSqlLike, "name", "B%", kSqlUpper)), (V{3}));
  EXPECT_EQ(Ids(Compare(kSqlIsNull, "born", "")), (V{3, 4}));
  EXPECT_EQ(Ids(Compare(kSqlIsNotNull, "born", "")), (V{1, 2}));
  EXPECT_EQ(Ids(Compare(kSqlGreater, "born", "2020-12-31")), (V{2}));
  EXPECT_EQ(Ids(Compare(kSqlNotGreater, "born", "2020-01-05")), (V{1}));
  EXPECT_EQ(Ids(Compare(kSqlGreater, "id", "1.5")), (V{2, 3, 4}));
  EXPECT_EQ(Ids(Compare(kSqlEqual, "id", "1.5")), (V{}));
  EXPECT_EQ(Ids(Compare(kSqlEqual, "ok", "true")), (V{1, 3}));
  EXPECT_EQ(Ids(Compare(kSqlNotEqual, "ok", "True")), (V{2}));
  EXPECT_EQ(Ids(Compare(kSqlEqual, "data", "A1")), (V{1}));
  EXPECT_EQ(Ids(Compare(kSqlLess, "name", "b")), (V{1, 2, 3}));  // bytewise: "B" < "a"
  EXPECT_EQ(Ids(Join(kSqlAnd, Compare(kSqlLike, "name", "a%"), Compare(kSqlEqual, "ok", "true"))),
            (V{1}));
  EXPECT_EQ(Ids(Join(kSqlOr, Compare(kSqlEqual, "id", "4"), Compare(kSqlEqual, "id", "2"))),
            (V{2, 4}));
  // A missing operand concerns another table.
  EXPECT_EQ(Ids(Join(kSqlAnd, nullptr, Compare(kSqlEqual, "id", "3"))), (V{3}));

  // A filter keeps whatever the whole condition could keep.
  EXPECT_EQ(Ids(Join(kSqlOr, nullptr, Compare(kSqlEqual, "id", "3"))), (V{1, 2, 3, 4}));
  EXPECT_EQ(Ids(Compare(99, "id", "3")), (V{}));

  SqlBoundCondition* unknown = Join(kSqlAnd, Compare(kSqlEqual, "id", "1"),
                                    Compare(kSqlEqual, "nope", "1"));
  EXPECT_EQ(Open({"id"}, unknown), nullptr);
  SqlBoundConditionFree(unknown);
  EXPECT_EQ(Open({"id", "nope"}, nullptr), nullptr);
  // Failed opens hold no use of the description.
  EXPECT_EQ(engine->tables->useCount, 1);
}

TEST_F(TableCursorTest, StarGivesEveryColumnByNameWithItsValues) {
  qndbTableCursor* c = Open({"*", "id"}, nullptr);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(QndbCursorColumnCount(c), 6);
  std::vector<std::string> names;
  for (int i = 0; i < 6; i++) names.push_back(QndbCursorColumnName(c, i).CString());
  EXPECT_EQ(names, (std::vector<std::string>{"born", "data", "id", "name", "ok", ""}));
  ASSERT_TRUE(QndbCursorMoveNext(c));
  ASSERT_TRUE(QndbCursorMoveNext(c));
  ASSERT_TRUE(QndbCursorMoveNext(c));  // id 3: no date, a long BLOB
  const void* v;
  uint8_t type;
  int32_t length;
  QndbCursorColumnValue(c, 0, &v, &type, &length);
  EXPECT_EQ(type, 0);
  EXPECT_EQ(QndbCursorColumnType(c, 0), 0);
  QndbCursorColumnValue(c, 1, &v, &type, &length);
  EXPECT_EQ(type, QN_DB_TYPE_LONG_BINARY);
  EXPECT_EQ(std::string((const char*)v, length), std::string(9000, 'z'));
  QndbCursorColumnValue(c, 3, &v, &type, &length);
  EXPECT_EQ(std::string((const char*)v, length), "Banana");
  QndbCursorColumnValue(c, 4, &v, &type, &length);
  EXPECT_EQ(type, QN_DB_TYPE_BOOLEAN);
  EXPECT_EQ(*(const uint8_t*)v, 1);
  EXPECT_TRUE(QndbCursorDeleteRecord(c));
  ASSERT_TRUE(QndbCursorMoveNext(c));
  EXPECT_FALSE(QndbCursorMoveNext(c));
  EXPECT_FALSE(QndbCursorMoveNext(c));
  QndbCursorClose(c);
  EXPECT_EQ(Ids(nullptr), (std::vector<int>{1, 2, 4}));
}

}  // namespace
