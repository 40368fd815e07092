// IdxField over results of the SQL front end: the column count a field is
// checked against belongs to the result it is asked of, whatever result was
// read before, and a closed result gives no field.
#include "database/sql/SqlFixture.h"

using namespace sqltest;

namespace {

class ResultFieldsTest : public SqlDatabase {
 protected:
  void SetUp() override {
    SqlDatabase::SetUp();
    Table("t", {{"id", kDbTypeInteger}, {"name", kDbTypeText}, {"price", kDbTypeDouble}},
          {{"1", "apple", "1.5"}, {"2", "pear", "2"}});
  }
  // The current row's first two columns as text, as "1/apple".
  static std::string IdAndName(RuntimeObject* rs) {
    std::string seen;
    for (int32_t i = 1; i <= 2; i++) {
      RuntimeObject* field = cursorGetFieldByIndex(rs, i);
      string value = string::Adopt(cursorFieldStringValueGetter(field, 0));
      RuntimeUnlockObject(field);
      seen += (i == 2 ? "/" : "") + std::string(value.IsEmpty() ? "" : value.CString());
    }
    return seen;
  }
  // Which of IdxField(0) to IdxField(4) give a field, as "01110".
  static std::string Reachable(RuntimeObject* rs) {
    std::string seen;
    for (int32_t i = 0; i <= 4; i++) {
      RuntimeObject* field = cursorGetFieldByIndex(rs, i);
      seen += field ? "1" : "0";
      RuntimeUnlockObject(field);
    }
    return seen;
  }
};

TEST_F(ResultFieldsTest, EachResultAnswersForItsOwnColumns) {
  RuntimeObject* three = Select("select id, name, price from t");
  RuntimeObject* one = Select("select name from t where id = 2");
  ASSERT_NE(three, nullptr);
  ASSERT_NE(one, nullptr);
  for (int round = 0; round < 2; round++) {
    EXPECT_EQ("01110", Reachable(three)) << round;
    EXPECT_EQ("01000", Reachable(one)) << round;
  }
  RuntimeObject* price = cursorGetFieldByIndex(three, 3);
  EXPECT_DOUBLE_EQ(1.5, cursorFieldDoubleValueGetter(price, 0));
  EXPECT_EQ(1, cursorFieldIntegerValueGetter(price, 0));
  RuntimeUnlockObject(price);

  // Closed, a result has no columns; the other keeps its own.
  cursorClose(three);
  EXPECT_EQ("00000", Reachable(three));
  EXPECT_EQ("01000", Reachable(one));
  RuntimeUnlockObject(three);
  RuntimeUnlockObject(one);

  // Results made after others went (in their memory, as may be) answer
  // for their own columns too.
  for (int i = 0; i < 3; i++) {
    RuntimeObject* wide = Select("select id, name, price, id from t");
    EXPECT_EQ("01111", Reachable(wide)) << i;
    RuntimeUnlockObject(wide);
    RuntimeObject* narrow = Select("select id from t");
    EXPECT_EQ("01000", Reachable(narrow)) << i;
    RuntimeUnlockObject(narrow);
  }
}

// A row's values are read from the copy its table cursor kept of it, as
// long as nothing changed the file since: a value read after another
// statement replaced the row, between two values of it, is not the copy's.
TEST_F(ResultFieldsTest, AValueReadAfterAnotherStatementReplacedItsRowIsNotTheKeptCopy) {
  auto execute = [&](const char* sql) {
    databaseSQLExecute(db, string(sql).Storage());
    ASSERT_EQ(0, ErrorCode()) << Error() << " on " << sql;
  };
  execute("create table k (id integer, name varchar(20), price double, primary key (id))");
  execute("insert into k (id, name, price) values (1, 'apple', 1.5)");
  execute("insert into k (id, name, price) values (2, 'pear', 2)");
  RuntimeObject* rs = Select("select id, name, price from k");
  ASSERT_NE(rs, nullptr);
  auto text = [&](int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    string value = string::Adopt(cursorFieldStringValueGetter(field, 0));
    RuntimeUnlockObject(field);
    return std::string(value.IsEmpty() ? "" : value.CString());
  };
  auto number = [&](int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    double value = cursorFieldDoubleValueGetter(field, 0);
    RuntimeUnlockObject(field);
    return value;
  };
  EXPECT_EQ("1", text(1));
  EXPECT_EQ("apple", text(2));
  EXPECT_DOUBLE_EQ(1.5, number(3));
  // The values are then read from the table's tree as it stands after the
  // change, never from the copy: the row of that key, as it is now (the
  // update gave it a new record), not the row after it, which the walk
  // still gives once, next.
  execute("update k set name = 'plum', price = 7 where id = 1");
  EXPECT_EQ("plum", text(2));
  EXPECT_DOUBLE_EQ(7, number(3));
  EXPECT_EQ("1", text(1));
  cursorMoveNext(rs);
  ASSERT_FALSE(cursorEOFGetter(rs, 0));
  EXPECT_EQ("2", text(1));
  EXPECT_EQ("pear", text(2));
  cursorMoveNext(rs);
  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  RuntimeUnlockObject(rs);
}

// A row edited through its result, its key or another value, reads as it
// was edited, not as the row the walk goes to next; the walk then goes on
// with the rows after it, once each.
TEST_F(ResultFieldsTest, ARowEditedThroughTheResultReadsAsEdited) {
  for (bool keyed : {true, false}) {
    std::string table = keyed ? "e1" : "e2";
    auto execute = [&](const std::string& sql) {
      databaseSQLExecute(db, string(sql.c_str()).Storage());
      ASSERT_EQ(0, ErrorCode()) << Error() << " on " << sql;
    };
    execute("create table " + table + " (id integer, name varchar(20)" +
            (keyed ? ", primary key (id))" : ")"));
    for (const char* row : {"1, 'apple'", "2, 'pear'", "3, 'fig'"})
      execute("insert into " + table + " (id, name) values (" + row + ")");
    RuntimeObject* rs = Select(("select id, name from " + table).c_str());
    ASSERT_NE(rs, nullptr);
    auto row = [&]() { return IdAndName(rs); };
    auto edit = [&](int32_t column, const char* value) {
      cursorEdit(rs);
      RuntimeObject* field = cursorGetFieldByIndex(rs, column);
      cursorFieldStringValueSetter(field, 0, string(value).Storage());
      RuntimeUnlockObject(field);
      cursorUpdate(rs);
      EXPECT_EQ(0, ErrorCode()) << Error();
    };
    std::string seen = row();
    edit(2, "zed");
    seen += " " + row();
    cursorMoveNext(rs);
    seen += " | " + row();
    edit(1, "9");
    seen += " " + row() + " |";
    for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) seen += " " + row();
    EXPECT_EQ("1/apple 1/zed | 2/pear 9/pear | 3/fig", seen) << table;
    RuntimeUnlockObject(rs);
  }
}

// Another statement changes the row a result stands on, between two reads
// of it. The row is then read as it is now when it kept its key (in a table
// without a key every update keeps it: the key is the row's record id), or
// as it was when it went (deleted, or moved to another key), and never as
// the row after it, which the walk gives next, once.
TEST_F(ResultFieldsTest, TheCurrentRowChangedByAnotherStatementIsNeverReadAsTheNextOne) {
  struct Case {
    bool keyed;
    const char* change;
    const char* expected;  // before | after the change | the rest of the walk
  } cases[] = {
      {true, "update %s set name = 'plum' where id = 1", "1/apple | 1/plum | 2/pear 3/fig"},
      {true, "delete from %s where id = 1", "1/apple | 1/apple | 2/pear 3/fig"},
      {true, "update %s set id = 5 where id = 1", "1/apple | 1/apple | 2/pear 3/fig 5/apple"},
      {false, "update %s set name = 'plum' where id = 1", "1/apple | 1/plum | 2/pear 3/fig"},
      {false, "delete from %s where id = 1", "1/apple | 1/apple | 2/pear 3/fig"},
      {false, "update %s set id = 5 where id = 1", "1/apple | 5/apple | 2/pear 3/fig"},
  };
  int n = 0;
  for (const Case& c : cases) {
    std::string table = "c" + std::to_string(++n);
    auto execute = [&](const std::string& format) {
      char sql[200];
      snprintf(sql, sizeof sql, format.c_str(), table.c_str());
      databaseSQLExecute(db, string(sql).Storage());
      ASSERT_EQ(0, ErrorCode()) << Error() << " on " << sql;
    };
    execute(std::string("create table %s (id integer, name varchar(20)") +
            (c.keyed ? ", primary key (id))" : ")"));
    for (const char* row : {"1, 'apple'", "2, 'pear'", "3, 'fig'"})
      execute(std::string("insert into %s (id, name) values (") + row + ")");
    RuntimeObject* rs = Select(("select id, name from " + table).c_str());
    ASSERT_NE(rs, nullptr);
    auto row = [&]() { return IdAndName(rs); };
    std::string seen = row() + " | ";
    execute(c.change);
    seen += row() + " |";
    for (cursorMoveNext(rs); !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) seen += " " + row();
    EXPECT_EQ(c.expected, seen) << c.change << (c.keyed ? " (keyed)" : "");
    RuntimeUnlockObject(rs);
  }
}

}  // namespace

namespace {

// A join's values are read from the rows its tables' cursors kept, each
// column from its own table's: whatever the order of the columns, with a
// table named twice, three tables, NULLs, and a result moved back to its
// first row (its tables opened anew), every getter gives what a result
// over the rows as they stand gives.
class JoinFieldsTest : public ResultFieldsTest {
 protected:
  void SetUp() override {
    ResultFieldsTest::SetUp();
    Execute("create table a (id integer, name varchar(20), price double, primary key (id))");
    Execute("create table b (id integer, aid integer, qty smallint, note varchar(20), "
            "primary key (id))");
    Execute("create table c (bid integer, tag varchar(10))");
    Execute("insert into a (id, name, price) values (1, 'apple', 1.5), (2, 'pear', 2), "
            "(3, 'plum', null), (4, null, 4.25)");
    Execute("insert into b (id, aid, qty, note) values (10, 1, 5, 'one'), (11, 3, null, 'three'), "
            "(12, 1, -7, null), (13, 4, 9, 'four'), (14, 9, 1, 'none')");
    Execute("insert into c (bid, tag) values (12, 'x'), (10, 'y'), (13, null), (12, 'z')");
  }
  void Execute(const char* sql) {
    databaseSQLExecute(db, string(sql).Storage());
    ASSERT_EQ(0, ErrorCode()) << Error() << " on " << sql;
  }
  static std::string Text(RuntimeObject* rs, int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    string value = string::Adopt(cursorFieldStringValueGetter(field, 0));
    RuntimeUnlockObject(field);
    return value.IsEmpty() ? "" : value.CString();
  }
  static double Number(RuntimeObject* rs, int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    double value = cursorFieldDoubleValueGetter(field, 0);
    RuntimeUnlockObject(field);
    return value;
  }
  static int32_t Integer(RuntimeObject* rs, int32_t i) {
    RuntimeObject* field = cursorGetFieldByIndex(rs, i);
    int32_t value = cursorFieldIntegerValueGetter(field, 0);
    RuntimeUnlockObject(field);
    return value;
  }
  // Every row as "text/number/integer" of each value, read by the getters
  // alone, columns last to first (the first value of a row read through
  // the getters, not ColumnValue).
  static std::vector<std::string> Typed(RuntimeObject* rs) {
    std::vector<std::string> rows;
    for (; !cursorEOFGetter(rs, 0) && rows.size() < 100; cursorMoveNext(rs)) {
      std::string row;
      for (int32_t i = cursorFieldCount(rs, 0); i >= 1; i--)
        row += Text(rs, i) + "/" + std::to_string(Number(rs, i)) + "/" +
               std::to_string(Integer(rs, i)) + (i > 1 ? "|" : "");
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(JoinFieldsTest, EachColumnIsReadFromItsOwnTablesRow) {
  struct Case {
    const char* sql;
    std::vector<std::string> rows;  // as CurrentRow gives them
  } cases[] = {
      {"select b.note, a.name, b.qty, a.price, a.id, b.id from a, b where a.id = b.aid",
       {"one|apple|5|1.5|1|10", "NULL|apple|-7|1.5|1|12", "three|plum|NULL|NULL|3|11",
        "four|NULL|9|4.25|4|13"}},
      // The inner table walked whole for each outer row.
      {"select a.name, b.note from a, b where b.qty > a.id",
       {"apple|one", "apple|four", "pear|one", "pear|four", "plum|one", "plum|four",
        "NULL|one", "NULL|four"}},
      {"select y.name, x.name, y.price from a x, a y where x.id < y.id and y.id < 4",
       {"pear|apple|2", "plum|apple|NULL", "plum|pear|NULL"}},
      {"select c.tag, a.name, b.qty from a, b, c where a.id = b.aid and b.id = c.bid",
       {"y|apple|5", "x|apple|-7", "z|apple|-7", "NULL|NULL|9"}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(k.rows, Rows(k.sql)) << k.sql;
    // The getters alone give the values a one-table result of the same
    // values gives, read the same way.
    RuntimeObject* rs = Select(k.sql);
    ASSERT_NE(rs, nullptr) << k.sql << " " << Error();
    std::vector<std::string> first = Typed(rs);
    ASSERT_EQ(k.rows.size(), first.size()) << k.sql;
    CursorMoveFirst(rs);
    EXPECT_EQ(first, Typed(rs)) << k.sql;
    RuntimeUnlockObject(rs);
    for (size_t r = 0; r < first.size(); r++) {
      std::string row = k.rows[r], expected;
      // Each value as a one-column result of its text gives it.
      std::vector<std::string> values;
      for (size_t at = 0;;) {
        size_t bar = row.find('|', at);
        values.push_back(row.substr(at, bar == std::string::npos ? bar : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
      }
      for (size_t i = values.size(); i-- > 0;) {
        const std::string& v = values[i];
        double n = v == "NULL" ? 0 : atof(v.c_str());
        expected += (v == "NULL" ? "" : v) + "/" + std::to_string(n) + "/" +
                    std::to_string(RuntimeFloatToInt(n)) + (i > 0 ? "|" : "");
      }
      EXPECT_EQ(expected, first[r]) << k.sql << " row " << r;
    }
  }
}

// A join's row read after another statement changed the row of either
// table, between two values of it: the values read after the change are
// not the kept copies.
TEST_F(JoinFieldsTest, AValueReadAfterAnotherStatementChangedEitherRowIsNotTheKeptCopy) {
  RuntimeObject* rs = Select("select a.name, b.note, a.price, b.qty from a, b where a.id = b.aid");
  ASSERT_NE(rs, nullptr);
  EXPECT_EQ("apple", Text(rs, 1));
  EXPECT_EQ("one", Text(rs, 2));
  Execute("update b set note = 'uno', qty = 50 where id = 10");
  EXPECT_NE(5, Integer(rs, 4));
  EXPECT_NE("one", Text(rs, 2));
  Execute("update a set name = 'quince', price = 8 where id = 1");
  EXPECT_NE(1.5, Number(rs, 3));
  EXPECT_NE("apple", Text(rs, 1));
  RuntimeUnlockObject(rs);
}

}  // namespace
