// Table cursors of the built-in engine: the columns asked for, the rows a
// condition keeps, values of every kind, deletion through the cursor.
#include <gtest/gtest.h>

#include <deque>

#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"
#include "database/store/StreamIO.h"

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
    conditionOfLastOpen = (SqlBoundCondition*)where;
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

  // The row of the given id as "column=value" texts of every column that
  // has a value (BLOBs by their bytes, dates as y-m-d, booleans 0/1).
  std::string RowText(int id) {
    std::string idText = std::to_string(id);
    qndbTableCursor* c = Open({"*"}, Compare(kSqlEqual, "id", idText.c_str()));
    SqlBoundConditionFree(conditionOfLastOpen);
    std::string text;
    if (!c || !QndbCursorMoveNext(c)) {
      QndbCursorClose(c);
      return "none";
    }
    for (int i = 0; i < QndbCursorColumnCount(c); i++) {
      const void* v;
      uint8_t type;
      int32_t n;
      QndbCursorColumnValue(c, i, &v, &type, &n);
      if (!type) continue;
      const uint8_t* b = (const uint8_t*)v;
      text += std::string(QndbCursorColumnName(c, i).CString()) + "=";
      if (type == QN_DB_TYPE_INTEGER) text += std::to_string(*(const int32_t*)v);
      else if (type == QN_DB_TYPE_BOOLEAN) text += std::to_string(b[0]);
      else if (type == QN_DB_TYPE_DATE)
        text += std::to_string(b[0] << 8 | b[1]) + "-" + std::to_string(b[3]) + "-" +
                std::to_string(b[5]);
      else text += n > 20 ? std::to_string(n) + " bytes" : std::string((const char*)v, n);
      text += " ";
    }
    QndbCursorClose(c);
    return text;
  }
  // Positions a new "*" cursor on the row of the id.
  qndbTableCursor* OnRow(int id) {
    qndbTableCursor* c = Open({"*"}, nullptr);
    while (c && QndbCursorMoveNext(c)) {
      const void* v;
      uint8_t type;
      int32_t n;
      QndbCursorColumnValue(c, 2, &v, &type, &n);
      bool found = type == QN_DB_TYPE_INTEGER && *(const int32_t*)v == id;
      QndbCursorReleaseValue(c);
      if (found) return c;
    }
    ADD_FAILURE() << "no row " << id;
    QndbCursorClose(c);
    return nullptr;
  }
  long BlobRecords() {
    std::vector<std::string> rows;
    EXPECT_TRUE(ReadRows(engine->file, "sys$blob", "", &rows));
    return (long)rows.size();
  }

  SqlBoundCondition* conditionOfLastOpen = nullptr;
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

  // A long WHERE clause nests to the right, one level per comparison.
  SqlBoundCondition* chain = Compare(kSqlNotEqual, "id", "3");
  for (int i = 0; i < 100000; i++)
    chain = Join(i % 2 ? kSqlAnd : kSqlOr, Compare(kSqlLess, "id", i % 2 ? "9" : "0"), chain);
  EXPECT_EQ(Ids(chain), (V{1, 2, 4}));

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

// Result columns of "*": 0 born, 1 data, 2 id, 3 name, 4 ok.
struct Edits {
  std::deque<string> texts;
  std::deque<PendingEdit> list;
  // Newest first, as the class layer keeps them; nullptr for NULL.
  Edits& Set(int column, const char* value) {
    if (value) texts.push_back(string(value));
    list.push_front({list.empty() ? nullptr : &list.front(), column,
                     value ? texts.back().Storage() : nullptr});
    return *this;
  }
  const PendingEdit* Head() const { return list.empty() ? nullptr : &list.front(); }
};

TEST_F(TableCursorTest, UpdateRowChangesTheNamedColumnsAndKeepsTheRest) {
  ASSERT_EQ(RowText(1), "born=2020-1-5 data=A1 id=1 name=apple ok=1 ");
  long blobs = BlobRecords();
  qndbTableCursor* c = OnRow(1);
  ASSERT_NE(c, nullptr);
  Edits e;
  e.Set(3, "old name").Set(1, "B2").Set(3, "apricot");  // the newest edit of a column counts
  EXPECT_TRUE(QndbCursorUpdateRow(c, e.Head()));
  EXPECT_EQ(engine->errorCode, 0);
  QndbCursorClose(c);
  EXPECT_EQ(RowText(1), "born=2020-1-5 data=B2 id=1 name=apricot ok=1 ");
  EXPECT_EQ(BlobRecords(), blobs);  // the replaced BLOB is gone

  // NULL clears a column; the long BLOB's 3 records go with it.
  c = OnRow(3);
  ASSERT_NE(c, nullptr);
  Edits clear;
  clear.Set(1, nullptr).Set(0, "1999-12-31 23:59");
  EXPECT_TRUE(QndbCursorUpdateRow(c, clear.Head()));
  QndbCursorClose(c);
  EXPECT_EQ(RowText(3), "born=1999-12-31 id=3 name=Banana ok=1 ");
  EXPECT_EQ(BlobRecords(), blobs - 4);
}

// A cursor standing on a row hands out the row as it is when asked, even
// after another cursor replaced it in place (same key, same length) or
// rows were added around it: never bytes it read before the change.
TEST_F(TableCursorTest, ARowChangedUnderACursorIsReadAsItIsNow) {
  auto name = [](qndbTableCursor* c) {
    const void* v;
    uint8_t type;
    int32_t n;
    QndbCursorColumnValue(c, 3, &v, &type, &n);
    std::string text = type ? std::string((const char*)v, n) : "NULL";
    QndbCursorReleaseValue(c);
    return text;
  };
  qndbTableCursor* reader = OnRow(2);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(name(reader), "avocado");
  qndbTableCursor* writer = OnRow(2);
  ASSERT_NE(writer, nullptr);
  Edits e;
  e.Set(3, "apricot");
  EXPECT_TRUE(QndbCursorUpdateRow(writer, e.Head()));
  QndbCursorClose(writer);
  EXPECT_EQ(name(reader), "apricot");
  // Rows added before and after it move records of its block.
  Add({{"id", "0"}, {"name", "aardvark"}});
  Add({{"id", "5"}, {"name", "cherry"}});
  EXPECT_EQ(name(reader), "apricot");
  ASSERT_TRUE(QndbCursorMoveNext(reader));
  EXPECT_EQ(name(reader), "Banana");
  QndbCursorClose(reader);
}

TEST_F(TableCursorTest, RefusedUpdatesChangeNothing) {
  ColumnDefinition required{nullptr, string("must").ExtractStringStorage(), QN_DB_TYPE_TEXT, 0};
  QndbAddColumn(engine, string("t"), &required);
  stringStorage::RemoveReference(required.name);
  ASSERT_EQ(engine->errorCode, 0);
  // "*" now gives born, data, id, must, name, ok.
  struct Case {
    int column;
    const char* value;
    int32_t code;
    const char* message;
  } cases[] = {
      {2, "2", 2005, "Update failed: primary key violation"},
      {0, "2020-01", 2003, "Invalid date format"},
      {3, nullptr, 2003, "NotNull column violation"},
      {4, "9000 bytes", 2006, "Update failed: data too long"},
      {3, "given", 0, nullptr},
      {4, nullptr, 0, nullptr},  // NULL in a nullable column is fine
  };
  std::string before = RowText(1);
  long blobs = BlobRecords();
  for (const Case& k : cases) {
    qndbTableCursor* c = OnRow(1);
    ASSERT_NE(c, nullptr);
    std::string big(9000, 'x');
    Edits e;
    e.Set(1, "a new BLOB").Set(k.column, k.value && strcmp(k.value, "9000 bytes") == 0
                                              ? big.c_str() : k.value);
    bool ok = QndbCursorUpdateRow(c, e.Head());
    EXPECT_EQ(ok, k.code == 0) << k.column;
    EXPECT_EQ(engine->errorCode, k.code) << k.column;
    if (k.message) EXPECT_STREQ(engine->errorMessage.CString(), k.message);
    QndbCursorClose(c);
    if (k.code) {
      EXPECT_EQ(RowText(1), before) << k.column;
      EXPECT_EQ(BlobRecords(), blobs) << "the new BLOB is deleted again";
    }
  }
}

TEST_F(TableCursorTest, ARowWhoseKeyChangesIsNotMetAgain) {
  qndbTableCursor* c = Open({"id"}, nullptr);
  std::vector<int> seen;
  Edits e;
  e.Set(0, "10");
  while (QndbCursorMoveNext(c)) {
    const void* v;
    uint8_t type;
    int32_t n;
    QndbCursorColumnValue(c, 0, &v, &type, &n);
    seen.push_back(*(const int32_t*)v);
    if (seen.back() == 1) EXPECT_TRUE(QndbCursorUpdateRow(c, e.Head()));
  }
  QndbCursorClose(c);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Ids(nullptr), (std::vector<int>{2, 3, 4, 10}));
}

TEST_F(TableCursorTest, ColumnUpdateInfoNamesTheRowByItsKey) {
  // A second table keyed by a text, a date and a double.
  std::deque<string> names{string("who"), string("day"), string("x"), string("flag")};
  int types[] = {QN_DB_TYPE_TEXT, QN_DB_TYPE_DATE, QN_DB_TYPE_DOUBLE, QN_DB_TYPE_BOOLEAN};
  std::deque<ColumnDefinition> defs;
  for (int i = 3; i >= 0; i--)
    defs.push_front({defs.empty() ? nullptr : &defs.front(), names[i].Storage(), types[i], 1});
  const uint8_t key[] = {0, 1, 2};
  QndbCreateTable(engine, string("k"), &defs.front(), key, 3);
  ASSERT_EQ(engine->errorCode, 0);
  qndbColumnValue x{nullptr, string("x"), string("0.1")};
  qndbColumnValue day{&x, string("day"), string("2021-02-03")};
  qndbColumnValue who{&day, string("who"), string("O'Brien")};
  QndbAddRecord(engine, string("k"), &who);
  ASSERT_EQ(engine->errorCode, 0);

  keep.push_back(string("*"));
  ColumnNameNode star{nullptr, keep.back().Storage()};
  qndbTableCursor* c = QndbOpenTableCursor(engine, string("k"), &star, nullptr);
  ASSERT_NE(c, nullptr);
  std::string tableColumn, where;
  EXPECT_FALSE(QndbCursorColumnUpdateInfo(c, 0, &tableColumn, &where)) << "no current row";
  ASSERT_TRUE(QndbCursorMoveNext(c));
  ASSERT_TRUE(QndbCursorColumnUpdateInfo(c, 1, &tableColumn, &where));  // "*": day flag who x
  EXPECT_EQ(tableColumn, "k!flag");
  EXPECT_EQ(where, "who='O''Brien' and day='2021-2-3' and x=0.10000000000000001");
  EXPECT_FALSE(QndbCursorColumnUpdateInfo(c, 4, &tableColumn, &where));
  EXPECT_FALSE(QndbCursorColumnUpdateInfo(c, -1, &tableColumn, &where));
  // The double's text finds the row again.
  SqlBoundCondition* back = Compare(kSqlEqual, "x", "0.10000000000000001");
  qndbTableCursor* again = QndbOpenTableCursor(engine, string("k"), &star, back);
  SqlBoundConditionFree(back);
  EXPECT_TRUE(QndbCursorMoveNext(again));
  QndbCursorClose(again);
  EXPECT_FALSE(QndbCursorMoveNext(c));
  EXPECT_FALSE(QndbCursorColumnUpdateInfo(c, 1, &tableColumn, &where)) << "rows exhausted";
  QndbCursorClose(c);

  // The first table is keyed by id; a table without a key names no row.
  c = OnRow(2);
  ASSERT_TRUE(QndbCursorColumnUpdateInfo(c, 3, &tableColumn, &where));
  EXPECT_EQ(tableColumn, "t!name");
  EXPECT_EQ(where, "id=2");
  QndbCursorClose(c);
  QndbCreateTable(engine, string("nokey"), &defs.front(), nullptr, 0);
  QndbAddRecord(engine, string("nokey"), &who);
  c = QndbOpenTableCursor(engine, string("nokey"), &star, nullptr);
  ASSERT_TRUE(QndbCursorMoveNext(c));
  EXPECT_FALSE(QndbCursorColumnUpdateInfo(c, 0, &tableColumn, &where));
  QndbCursorClose(c);
}

}  // namespace

// An equality on the one key column seeks the key and meets one row at
// most; a row of the key added after the seek is met all the same.
TEST_F(TableCursorTest, AKeyLookupMeetsItsRowOrOneAddedAfterTheSeek) {
  typedef std::vector<int> V;
  struct Case {
    const char* id;
    V ids;
  } cases[] = {{"3", {3}}, {"03", {3}}, {"-3", {}}, {"9", {}}, {"3.5", {}}, {"1e0", {1}}};
  for (const Case& k : cases) EXPECT_EQ(Ids(Compare(kSqlEqual, "id", k.id)), k.ids) << k.id;
  EXPECT_EQ(Ids(Join(kSqlAnd, Compare(kSqlEqual, "id", "2"), Compare(kSqlLike, "name", "b%"))),
            V{});
  EXPECT_EQ(Ids(Join(kSqlAnd, Compare(kSqlLike, "name", "a%"), Compare(kSqlEqual, "id", "2"))),
            V{2});

  SqlBoundCondition* five = Compare(kSqlEqual, "id", "5");
  qndbTableCursor* c = Open({"id"}, five);
  SqlBoundConditionFree(five);
  ASSERT_NE(c, nullptr);
  Add({{"id", "5"}, {"name", "cherry"}});
  ASSERT_TRUE(QndbCursorMoveNext(c));
  const void* v;
  uint8_t type;
  int32_t length;
  QndbCursorColumnValue(c, 0, &v, &type, &length);
  ASSERT_EQ(type, QN_DB_TYPE_INTEGER);
  EXPECT_EQ(*(const int32_t*)v, 5);
  EXPECT_FALSE(QndbCursorMoveNext(c));
  QndbCursorClose(c);
}

namespace {

// A stored value whose type code is not its column's (a row of another
// table's shape copied in, a damaged entry) is damage with the file's
// error, read as a value or compared in a condition, never a value.
TEST_F(TableCursorTest, AValueOfAnotherTypeThanItsColumnsIsDamage) {
  qndbTableCursor* c = Open({"*"}, nullptr);
  ASSERT_NE(c, nullptr);
  const qndbTableInfo* info = c->info;
  uint8_t id = 0, born = 0;
  for (const qndbColumnInfo* col = info->columns; col; col = col->next) {
    if (col->name.Compare(string("id")) == 0) id = (uint8_t)col->index;
    if (col->name.Compare(string("born")) == 0) born = (uint8_t)col->index;
  }
  // Row 4 gets an integer where its date belongs.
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
  std::string row = Row({Int(id, 4), Int(born, 20200105)});
  ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), false));
  delete tree;
  QndbCursorClose(c);
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);

  c = Open({"born"}, nullptr);
  ASSERT_NE(c, nullptr);
  int32_t rows = 0;
  while (QndbCursorMoveNext(c) && rows < 10) {
    rows++;
    const void* v;
    uint8_t type;
    int32_t length;
    QndbCursorColumnValue(c, 0, &v, &type, &length);
    QndbCursorReleaseValue(c);
    if (engine->errorCode) {
      EXPECT_EQ(type, 0);
      break;
    }
  }
  EXPECT_EQ(engine->errorCode, kStoreDamaged);
  QndbCursorClose(c);

  c = Open({"id"}, Compare(kSqlNotEqual, "born", "1999-01-01"));
  ASSERT_NE(c, nullptr);
  while (QndbCursorMoveNext(c)) {
  }
  EXPECT_EQ(engine->errorCode, kStoreDamaged);
  QndbCursorClose(c);
  SqlBoundConditionFree(conditionOfLastOpen);
}

}  // namespace

namespace {

// Rows whose values cannot be read as their columns' (entries that do not
// parse, a BLOB held by anything but its 4-byte id, an entry for a column
// the table does not have, a value of another type in a column not read)
// are damage with the file's error, read as values or tested in a
// condition: never NULLs, empty BLOBs or rows of another shape.
TEST_F(TableCursorTest, UnreadableValuesAreDamageNotNullsOrEmptyBlobs) {
  std::map<std::string, uint8_t> index;
  {
    qndbTableCursor* c = Open({"*"}, nullptr);
    ASSERT_NE(c, nullptr);
    for (const qndbColumnInfo* col = c->info->columns; col; col = col->next)
      index[col->name.CString()] = (uint8_t)col->index;
    QndbCursorClose(c);
  }
  auto InRange = [this] {
    return Join(kSqlAnd, Compare(kSqlNotLess, "id", "2"), Compare(kSqlNotGreater, "id", "5"));
  };
  struct Case {
    const char* what;
    std::string row;  // replaces row 4
    SqlBoundCondition* where;
    bool idOnly = false;  // the cursor reads the id alone, else every column
  };
  std::string nineBytes = Big32(9) + "123456789";
  std::vector<Case> cases = {
      {"a BLOB held by 9 bytes",
       Row({Int(index["id"], 4), {index["data"], QN_DB_TYPE_BINARY, nineBytes}}), nullptr},
      {"a BLOB held by 9 bytes, compared",
       Row({Int(index["id"], 4), {index["data"], QN_DB_TYPE_BINARY, nineBytes}}),
       Compare(kSqlEqual, "data", "123456789")},
      {"an entry of an unknown type before the others",
       Row({Int(index["id"], 4), {index["born"], 0x63, "xx"}, Text(index["name"], "n")}), nullptr},
      {"an entry of an unknown type, tested for NULL",
       Row({Int(index["id"], 4), {index["born"], 0x63, "xx"}, Text(index["name"], "n")}),
       Compare(kSqlIsNull, "name", "")},
      // Columns are added, never dropped: no row holds an entry for an
      // index no column has.
      {"an entry for a column the table does not have",
       Row({Int(index["id"], 4), Text(200, "n")}), nullptr},
      {"an entry for a column the table does not have, the id alone read",
       Row({Int(index["id"], 4), Text(200, "n")}), nullptr, true},
      {"a value of another type in a column not read",
       Row({Int(index["id"], 4), Int(index["born"], 7)}), nullptr, true},
      // A walk over a range of the key reads each row's key column as a
      // number only when it holds one of the column's type (this text's
      // key field sorts after every number's: the row stays in its place).
      {"a key of another type, inside a range without end",
       Row({Text(index["id"], "\xff")}), Compare(kSqlNotLess, "id", "2")},
      {"an entry of an unknown type after the key, inside a range",
       Row({Int(index["id"], 4), {index["born"], 0x63, "xx"}}), InRange(), true},
      {"a value of another type in a column not read, inside a range",
       Row({Int(index["id"], 4), Int(index["born"], 7)}), InRange(), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(CloseBuiltinEngine(engine));
    std::string saved = ReadFileBytes(path);
    engine = OpenBuiltinDatabase(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
    qndbTableCursor* c = Open({"*"}, nullptr);
    ASSERT_NE(c, nullptr);
    qndbTree* tree = FindTableTree(engine->file, string(std::to_string(c->info->id).c_str()),
                                   nullptr, c->info->keyColumn, c->info->keyCount);
    QndbCursorClose(c);
    ASSERT_NE(tree, nullptr);
    bool found = false;
    while (!found && tree->StepMatching()) {
      uint32_t length;
      const uint8_t* r = tree->CurrentRecord(&length);
      ASSERT_NE(r, nullptr);
      found = IntColumn(std::string((const char*)r, length), index["id"]) == 4;
      tree->ReleaseCurrent();
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(tree->UpdateCurrent((const uint8_t*)k.row.data(), (uint32_t)k.row.size(), false));
    delete tree;
    QndbCommit(engine);
    ASSERT_EQ(engine->errorCode, 0);

    c = k.idOnly ? Open({"id"}, k.where) : Open({"*"}, k.where);
    ASSERT_NE(c, nullptr);
    for (int rows = 0; !engine->errorCode && rows < 10 && QndbCursorMoveNext(c); rows++) {
      for (int32_t i = 0; !engine->errorCode && i < QndbCursorColumnCount(c); i++) {
        const void* v;
        uint8_t type;
        int32_t length;
        QndbCursorColumnValue(c, i, &v, &type, &length);
        if (type == QN_DB_TYPE_BINARY || type == QN_DB_TYPE_LONG_BINARY)
          EXPECT_GT(length, 0);
      }
      QndbCursorReleaseValue(c);
    }
    EXPECT_EQ(engine->errorCode, kStoreDamaged) << engine->errorMessage.CString();
    QndbCursorClose(c);
    SqlBoundConditionFree(k.where);
    // The next case starts from the sound file.
    ASSERT_TRUE(CloseBuiltinEngine(engine));
    ASSERT_TRUE(WriteFileBytes(path, saved));
    engine = OpenBuiltinDatabase(string(path.c_str()));
    ASSERT_NE(engine, nullptr);
  }
}

}  // namespace

// One walk over a table many times the cache's bound, reading or changing
// every row, keeps the cache near its bound (not only between calls): the
// blocks it left are dropped, the changed ones written out first; its rows
// come once each, in order, and the changes commit. A write-out that fails
// ends the walk with the error and the transaction cannot commit.
TEST_F(TableCursorTest, OneWalkOverMoreBlocksThanTheCacheHoldsKeepsItBounded) {
  const int kFirst = 100, kRows = 1500;  // about 15 rows a block: 100 blocks
  for (int i = kFirst; i < kFirst + kRows; i++)
    Add({{"id", std::to_string(i)}, {"name", std::string(500, 'n') + std::to_string(i)}});
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);
  const uint32_t kBound = 8;
  SetBlockCacheLimit(engine->file, kBound);
  uint32_t most = 0;
  auto note = [&] { most = std::max(most, engine->file->cachedBlocks); };
  auto name = [&](int id) {
    std::string idText = std::to_string(id);
    qndbTableCursor* c = Open({"name"}, Compare(kSqlEqual, "id", idText.c_str()));
    SqlBoundConditionFree(conditionOfLastOpen);
    std::string text = "none";
    if (c && QndbCursorMoveNext(c)) {
      const void* v;
      uint8_t type;
      int32_t n;
      QndbCursorColumnValue(c, 0, &v, &type, &n);
      text = std::string((const char*)v, (size_t)n);
    }
    QndbCursorClose(c);
    return text;
  };
  auto changedName = [](int id) { return std::string(480, 'u') + std::to_string(id); };

  // A condition no row meets: the whole table in one step.
  EXPECT_TRUE(Ids(Compare(kSqlEqual, "name", "none")).empty());
  note();
  EXPECT_LE(most, kBound + 2);

  // Every row changed through the cursor that walks them.
  qndbTableCursor* c = Open({"*"}, nullptr);
  ASSERT_NE(c, nullptr);
  std::vector<int> seen;
  while (QndbCursorMoveNext(c)) {
    note();
    const void* v;
    uint8_t type;
    int32_t n;
    QndbCursorColumnValue(c, 2, &v, &type, &n);
    int id = *(const int32_t*)v;
    seen.push_back(id);
    std::string text = changedName(id);
    Edits e;
    e.Set(3, text.c_str());
    ASSERT_TRUE(QndbCursorUpdateRow(c, e.Head())) << engine->errorMessage.CString();
  }
  EXPECT_EQ(engine->errorCode, 0);
  QndbCursorClose(c);
  EXPECT_LE(most, kBound + 2);
  ASSERT_EQ(seen.size(), (size_t)kRows + 4);
  for (size_t i = 1; i < seen.size(); i++) ASSERT_LT(seen[i - 1], seen[i]);
  QndbCommit(engine);
  ASSERT_EQ(engine->errorCode, 0);
  for (int id : {kFirst, kFirst + 777, kFirst + kRows - 1}) EXPECT_EQ(name(id), changedName(id));

  // Writes fail from the first on: the walk stops with the error, and the
  // commit refuses.
  qndb::FaultPlan plan;
  plan.kinds = qndb::kFaultWrite | qndb::kFaultSync;
  plan.failAt = 3;
  plan.persistent = true;
  qndb::SetFaultPlan(plan);
  c = Open({"*"}, nullptr);
  ASSERT_NE(c, nullptr);
  int changed = 0;
  while (QndbCursorMoveNext(c)) {
    Edits e;
    e.Set(3, "short");
    if (!QndbCursorUpdateRow(c, e.Head())) break;
    changed++;
  }
  int32_t walkError = engine->errorCode;
  QndbCursorClose(c);
  qndb::ClearFaultPlan();
  EXPECT_EQ(walkError, kStoreWriteFailed);
  EXPECT_LT(changed, kRows);
  QndbCommit(engine);
  EXPECT_NE(engine->errorCode, 0);
  QndbRollback(engine);
  EXPECT_EQ(engine->errorCode, 0);
  for (int id : {kFirst, kFirst + 777, kFirst + kRows - 1}) EXPECT_EQ(name(id), changedName(id));
}
