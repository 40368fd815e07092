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

}  // namespace
