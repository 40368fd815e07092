// DatabaseRecord: columns by name without case, values kept as text with
// the type code of their first setter, read back in the type asked for.
#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/dates/Date.h"
#include "database/classes/DatabaseRecord.h"

namespace {

// Every test starts with a fresh, empty record, fills it through the typed setters and reads it
// back through the getters or straight from the column list. Since a column holds text, a value
// can be written as one type and read as another.
class DatabaseRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    record = DatabaseRecordNew();
  }
  void TearDown() override { RuntimeUnlockObject(record); }
  // Keeps each name in a static list so that its storage still has an owner after the return; a
  // local string would be gone before the setter used the pointer.
  static stringStorage* N(const char* name) {
    static std::vector<string> names;
    names.push_back(string(name));
    return names.back().Storage();
  }
  RuntimeObject* record = nullptr;
};

TEST_F(DatabaseRecordTest, NamesDifferingInCaseAreOneColumn) {
  setDatabaseRecordColumn(record, N("Name"), string("Ada").Storage());
  // Finds the existing column, so only the text changes; the type and the spelling "Name" stay as
  // first set.
  setDatabaseRecordIntegerColumn(record, N("name"), 5);
  EXPECT_EQ(1, getDatabaseRecordFieldCount(record));
  ColumnNode* column = AsDatabaseRecord(record)->columns;
  EXPECT_EQ(kDbTypeText, column->type);  // the first setter's
  EXPECT_EQ("Name", Str(string(column->name)));
  EXPECT_EQ("5", Take(getDatabaseRecordColumn(record, N("NAME"))));
  EXPECT_EQ(5, getDatabaseRecordIntegerColumn(record, N("nAmE")));
}

TEST_F(DatabaseRecordTest, NewestColumnFirst) {
  setDatabaseRecordColumn(record, N("a"), string("1").Storage());
  SetDatabaseRecordBlobColumn(record, N("b"), string("2").Storage());
  SetDatabaseRecordBooleanColumn(record, N("c"), true);
  EXPECT_EQ(3, getDatabaseRecordFieldCount(record));
  // New columns go to the head of the list, so position 1 is "c", the last one added, and position
  // 3 is "a".
  EXPECT_EQ("true", Take(getDatabaseRecordIndString(record, 1)));
  EXPECT_EQ("2", Take(getDatabaseRecordIndString(record, 2)));
  EXPECT_EQ("1", Take(getDatabaseRecordIndString(record, 3)));
  // Positions count from 1, so 0 and 4 are both outside the three columns and read as empty text.
  EXPECT_EQ("", Take(getDatabaseRecordIndString(record, 0)));
  EXPECT_EQ("", Take(getDatabaseRecordIndString(record, 4)));
  EXPECT_EQ(kDbTypeBoolean, AsDatabaseRecord(record)->columns->type);
  EXPECT_EQ(kDbTypeBlob, AsDatabaseRecord(record)->columns->next->type);
}

TEST_F(DatabaseRecordTest, ValuesReadBackInTheirTypes) {
  setDatabaseRecordDoubleColumn(record, N("price"), 0.1);
  // The double is written with 20 decimals, which shows the binary value nearest to 0.1 and lets
  // it read back as the same number.
  EXPECT_EQ("0.10000000000000000555", Take(getDatabaseRecordColumn(record, N("price"))));
  EXPECT_DOUBLE_EQ(0.1, getDatabaseRecordDoubleColumn(record, N("price")));
  setDatabaseRecordIntegerColumn(record, N("n"), -42);
  EXPECT_EQ(-42, getDatabaseRecordIntegerColumn(record, N("n")));

  // Only the whole word "true" counts, in any case. A bare "t" is false here, although a cursor
  // field's Boolean getter accepts it.
  const struct {
    const char* text;
    bool value;
  } booleans[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"t", false}, {"yes", false}};
  for (const auto& b : booleans) {
    // Every round writes the same column, so "flag" adds just one to the field count below.
    setDatabaseRecordColumn(record, N("flag"), string(b.text).Storage());
    EXPECT_EQ(b.value, GetDatabaseRecordBooleanColumn(record, N("flag"))) << b.text;
  }

  RuntimeObject* date = DateNewFromFields(2004, 3, 7, 9, 5, 0);
  setDatabaseRecordDateColumn(record, N("when"), date);
  setDatabaseRecordDateColumn(record, N("never"), nullptr);  // sets nothing
  // The record keeps the date as text, so the object can go before the column is read.
  RuntimeUnlockObject(date);
  EXPECT_EQ("2004-03-07 09:05:00", Take(getDatabaseRecordColumn(record, N("when"))));
  // The getter builds a Date from the text, and the caller must release it.
  RuntimeObject* back = getDatabaseRecordDateColumn(record, N("when"));
  EXPECT_EQ("2004-03-07 09:05:00", Take(DateGetSQLDateTime(back)));
  RuntimeUnlockObject(back);
  // "when" is the newest column, so it is at the head of the list; the nil date set after it added
  // nothing.
  EXPECT_EQ(kDbTypeDate, AsDatabaseRecord(record)->columns->type);

  // Missing columns read as empty text.
  EXPECT_EQ("", Take(getDatabaseRecordColumn(record, N("never"))));
  EXPECT_EQ(0, getDatabaseRecordIntegerColumn(record, N("never")));
  EXPECT_EQ(0, getDatabaseRecordDoubleColumn(record, N("never")));
  EXPECT_FALSE(GetDatabaseRecordBooleanColumn(record, N("never")));
  // Where the number getters answer 0, the getters that return objects answer nil, so callers must
  // check before use.
  EXPECT_EQ(nullptr, getDatabaseRecordDateColumn(record, N("never")));
  EXPECT_EQ(nullptr, getDatabaseRecordJPEGColumn(record, N("never")));
  EXPECT_EQ(nullptr, getDatabaseRecordMacPictColumn(record, N("never")));
  setDatabaseRecordJPEGColumn(record, N("picture"), nullptr);  // sets nothing
  EXPECT_EQ(4, getDatabaseRecordFieldCount(record));  // price, n, flag, when
}

}  // namespace
