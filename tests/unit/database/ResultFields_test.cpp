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

}  // namespace
