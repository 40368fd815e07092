// What a table cursor's step does with the file's error state: an error
// an earlier call left is no failure of the walk, and a failure the step
// met on a row it keeps is reported with that row (the checks made only
// when there is something to find, StepFailedOnRow, as at every row).
#include <gtest/gtest.h>

#include <deque>
#include <list>

#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace {

class CursorFileStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = folder.File("state.db");
    engine = CreateSystemTables(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    const char* names[] = {"id", "born", "data"};
    int types[] = {QN_DB_TYPE_INTEGER, QN_DB_TYPE_DATE, QN_DB_TYPE_LONG_BINARY};
    for (int i = 2; i >= 0; i--) {
      keep.push_back(string(names[i]));
      columns.push_front({i == 2 ? nullptr : &columns.front(), keep.back().Storage(), types[i], 1});
    }
    const uint8_t key[] = {0};
    QndbCreateTable(engine, string("t"), &columns.front(), key, 1);
    ASSERT_EQ(engine->errorCode, 0);
    for (int id = 1; id <= 6; id++) AddRow(id);
    QndbCommit(engine);
    ASSERT_EQ(engine->errorCode, 0);
  }
  void TearDown() override {
    if (engine) EXPECT_TRUE(CloseBuiltinEngine(engine));
  }
  void Add(int id) {
    std::deque<qndbColumnValue> values;
    values.push_front({nullptr, string("born"), string("2020-01-05")});
    values.push_front({&values.front(), string("id"), string(std::to_string(id).c_str())});
    QndbAddRecord(engine, string("t"), &values.front());
  }
  void AddRow(int id) {
    Add(id);
    ASSERT_EQ(engine->errorCode, 0);
  }
  qndbTableCursor* Open(SqlBoundCondition* where) {
    keep.push_back(string("id"));
    names.push_back({nullptr, keep.back().Storage()});
    qndbTableCursor* c = QndbOpenTableCursor(engine, string("t"), &names.back(), where);
    SqlBoundConditionFree(where);
    return c;
  }
  SqlBoundCondition* Compare(int op, const char* column, const char* value) {
    string c(column), v(value);
    return SqlBoundComparison(op, 0, c.Storage(), v.Storage());
  }
  int Id(qndbTableCursor* c) {
    const void* v;
    uint8_t type;
    int32_t length;
    QndbCursorColumnValue(c, 0, &v, &type, &length);
    int id = type == QN_DB_TYPE_INTEGER && length == 4 ? *(const int32_t*)v : -1;
    QndbCursorReleaseValue(c);
    return id;
  }

  TempFolder folder;
  std::string path;
  qndbEngine* engine = nullptr;
  std::list<string> keep;
  std::deque<ColumnDefinition> columns;
  std::deque<ColumnNameNode> names;
};

// An update refused for its key leaves its error with the file until the
// next call of the engine; another cursor's step in between reads on
// without taking it for a failure of its own.
TEST_F(CursorFileStateTest, AnErrorAnEarlierCallLeftIsNoFailureOfTheWalk) {
  qndbTableCursor* c = Open(nullptr);
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(QndbCursorMoveNext(c));
  EXPECT_EQ(Id(c), 1);
  qndbTableCursor* other = Open(Compare(kSqlEqual, "id", "5"));
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(QndbCursorMoveNext(other));
  string three("3");
  PendingEdit edit = {nullptr, 0, three.Storage()};  // a key the table has
  QndbCursorUpdateRow(other, &edit);
  ASSERT_EQ(engine->errorCode, kQndbPrimaryKeyViolation);
  ASSERT_NE(StoreError(engine->file).code, 0);
  std::vector<int> ids;
  while (QndbCursorMoveNext(c)) ids.push_back(Id(c));
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(engine->errorCode, kQndbPrimaryKeyViolation);
  EXPECT_FALSE(engine->failed);
  QndbCursorClose(other);
  QndbCursorClose(c);
}

// Damage met on the way to a row the condition keeps all the same (the
// comparison that met it gave false, another kept the row: a BLOB held by
// more than its id, which only a comparison reads) is reported with that
// row, and not lost by the steps after it.
TEST_F(CursorFileStateTest, DamageMetOnTheWayToAKeptRowIsReported) {
  qndbTableCursor* c = Open(nullptr);
  ASSERT_NE(c, nullptr);
  const qndbTableInfo* info = c->info;
  uint8_t id = 0, data = 0;
  for (const qndbColumnInfo* col = info->columns; col; col = col->next) {
    if (col->name.Compare(string("id")) == 0) id = (uint8_t)col->index;
    if (col->name.Compare(string("data")) == 0) data = (uint8_t)col->index;
  }
  QndbCursorClose(c);
  // Row 4 holds its BLOB by 9 bytes.
  qndbTree* tree = FindTableTree(engine->file, string(std::to_string(info->id).c_str()), nullptr,
                                 info->keyColumn, info->keyCount);
  ASSERT_NE(tree, nullptr);
  bool found = false;
  while (!found && tree->StepMatching()) {
    uint32_t length;
    const uint8_t* r = tree->CurrentRecord(&length);
    ASSERT_NE(r, nullptr);
    found = IntColumn(std::string((const char*)r, length), id) == 4;
    tree->ReleaseCurrent();
  }
  ASSERT_TRUE(found);
  std::string row = Row({Int(id, 4), {data, QN_DB_TYPE_BINARY, Big32(9) + "123456789"}});
  ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), false));
  delete tree;
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);

  // data is compared first: on row 4 that meets the damage and gives
  // false; id = 4 keeps the row.
  c = Open(SqlBoundJoin(kSqlOr, Compare(kSqlEqual, "data", "123456789"),
                        Compare(kSqlEqual, "id", "4")));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(QndbCursorMoveNext(c));
  EXPECT_EQ(engine->errorCode, kStoreDamaged);
  while (QndbCursorMoveNext(c)) {
  }
  EXPECT_EQ(engine->errorCode, kStoreDamaged);
  QndbCursorClose(c);
}

}  // namespace
