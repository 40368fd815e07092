// The conversion of engine values to the dialect's types, by type code, as
// a field of a cursor over the fake engine reads them.
#include <gtest/gtest.h>
#include <math.h>

#include "FakeEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/dates/Date.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantRecords.h"

namespace {

// Holds one reference each to the current record set and its field. Over replaces both and
// TearDown releases the last pair, so a test must not unlock what Over returns.
class FieldValueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    table = FullCursorTable();
    row.label = "row";
  }
  void TearDown() override {
    RuntimeUnlockObject(field);
    RuntimeUnlockObject(rs);
  }
  // A field over a one-row cursor holding the value.
  RuntimeObject* Over(const FakeValue& v) {
    // The field from an earlier call is given up here, so a test has to finish with it before
    // calling Over again. On the first call both pointers are still null.
    RuntimeUnlockObject(field);
    RuntimeUnlockObject(rs);
    row.rows = {{v}};
    // The row object is reused, and the previous record set may have moved it; without this the
    // new one could start past its only row.
    row.position = -1;
    rs = NewRecordSet(&row, &table);
    // Fields count from 1 here, while the engine callbacks count columns from 0.
    field = cursorGetFieldByIndex(rs, 1);
    return field;
  }

  // A member rather than a local of Over, because the record set is given its address and is used
  // after Over returns.
  CursorCallbackTable table;
  FakeCursor row;
  RuntimeObject* rs = nullptr;
  RuntimeObject* field = nullptr;
};

// Text gives the number it starts with, so "12.5abc" is 12.5 and 12, and doubles lose their
// fraction toward zero, so -2.7 becomes -2. Numbers are true unless zero. Text is true in the rows
// starting with t or T, even "tall", but "Yes" is false, and a string record is false even for
// "true".
TEST_F(FieldValueTest, TextNumbersAndBooleansByTypeCode) {
  const struct {
    const char* what;
    FakeValue value;
    const char* text;
    double number;
    int32_t integer;
    bool boolean;
  } cases[] = {
      {"null", Null(), "", 0, 0, false},
      {"smallint", Small(-7), "-7", -7, -7, true},
      {"integer", Int(42), "42", 42, 42, true},
      {"integer 0", Int(0), "0", 0, 0, false},
      {"integer lowest", Int(INT32_MIN), "-2147483648", INT32_MIN, INT32_MIN, true},
      {"integer highest", Int(INT32_MAX), "2147483647", INT32_MAX, INT32_MAX, true},
      {"smallint lowest", Small(-32768), "-32768", -32768, -32768, true},
      {"empty text", Text(""), "", 0, 0, false},
      {"text", Text("12.5abc"), "12.5abc", 12.5, 12, false},
      {"text Yes", Text("Yes"), "Yes", 0, 0, false},
      {"text TRUE", Text("TRUE"), "TRUE", 0, 0, true},
      {"text True", Text("True"), "True", 0, 0, true},
      {"text t", Text("t"), "t", 0, 0, true},
      {"bytes", Text("3x", kDbTypeBytes), "3x", 3, 3, false},
      {"blob", Text("4", kDbTypeBlob), "4", 4, 4, false},
      {"long varchar", Text("tall", kDbTypeLongVarChar), "tall", 0, 0, true},
      {"float", Flt(1.5f), "1.5", 1.5, 1, true},
      {"double", Dbl(-2.7), "-2.7", -2.7, -2, true},
      {"double 0", Dbl(0), "0", 0, 0, false},
      {"double third", Dbl(1.0 / 3), "0.3333333333", 1.0 / 3, 0, true},
      {"boolean", Bool(true), "true", 1, 1, true},
      {"boolean false", Bool(false), "false", 0, 0, false},
      {"date", Parts(kDbTypeDate, {2004, 3, 7}), "2004-03-07", 0, 0, false},
      {"time", Parts(kDbTypeTime, {9, 5, 0}), "09:05:00", 0, 0, false},
      {"timestamp", Parts(kDbTypeTimeStamp, {2004, 3, 7, 9, 5, 0}), "2004-03-07 09:05:00", 0, 0,
       false},
      {"string record", Text("3.25", kDbTypeStringRecord), "3.25", 3.25, 3, false},
      {"unknown type", Text("9", 99), "", 0, 0, false},
      // Fewer bytes than the type needs: no value.
      {"short integer", FakeValue{kDbTypeInteger, "ab"}, "", 0, 0, false},
      {"short smallint", FakeValue{kDbTypeSmallInt, "a"}, "", 0, 0, false},
      {"short timestamp", FakeValue{kDbTypeTimeStamp, "abcdef"}, "", 0, 0, false},
      {"short float", FakeValue{kDbTypeFloat, "abc"}, "", 0, 0, false},
      {"short double", FakeValue{kDbTypeDouble, "abcdefg"}, "", 0, 0, false},
      {"short boolean", FakeValue{kDbTypeBoolean, ""}, "", 0, 0, false},
      {"empty string record", Text("", kDbTypeStringRecord), "", 0, 0, false},
      {"string record true", Text("true", kDbTypeStringRecord), "true", 0, 0, false},
  };
  // All rows share one test, so each check prints the row's name to show which value failed.
  for (const auto& c : cases) {
    RuntimeObject* f = Over(c.value);
    EXPECT_EQ(c.text, Take(cursorFieldStringValueGetter(f, 0))) << c.what;
    // The two ways to read the text must agree, and so must the two integer reads below.
    EXPECT_EQ(c.text, Take(databaseCursorFieldGetString(f))) << c.what;
    EXPECT_DOUBLE_EQ(c.number, cursorFieldDoubleValueGetter(f, 0)) << c.what;
    EXPECT_EQ(c.integer, cursorFieldIntegerValueGetter(f, 0)) << c.what;
    EXPECT_EQ(c.integer, CursorFieldConvertToInteger(f)) << c.what;
    EXPECT_EQ(c.boolean, CursorFieldBooleanValueGetter(f, 0)) << c.what;
    // The native value is the engine's bytes without conversion, so even a short integer "ab",
    // whose text is empty, comes back as "ab".
    EXPECT_EQ(c.value.bytes, Take(cursorFieldNativeValueGetter(f, 0))) << c.what;
  }
  // NaN is not equal to zero, so it counts as true like other nonzero doubles.
  EXPECT_TRUE(CursorFieldBooleanValueGetter(Over(Dbl(NAN)), 0));
}

int32_t Part(RuntimeObject* date, DateField which) { return dateFieldGetter(date, which); }

TEST_F(FieldValueTest, DatesAndVariants) {
  // The date getter hands over a reference of its own, separate from the field's, so each date is
  // unlocked after use.
  RuntimeObject* stamp = cursorFieldDateValueGetter(Over(Parts(kDbTypeTimeStamp, {2004, 3, 7, 9, 5, 0})), 0);
  ASSERT_NE(nullptr, stamp);
  EXPECT_EQ("2004-03-07 09:05:00", Take(DateGetSQLDateTime(stamp)));
  RuntimeUnlockObject(stamp);

  // A date without a time reads as midnight.
  RuntimeObject* day = cursorFieldDateValueGetter(Over(Parts(kDbTypeDate, {1999, 12, 31})), 0);
  EXPECT_EQ("1999-12-31 00:00:00", Take(DateGetSQLDateTime(day)));
  RuntimeUnlockObject(day);

  RuntimeObject* time = cursorFieldDateValueGetter(Over(Parts(kDbTypeTime, {23, 59, 58})), 0);
  // A time alone still needs a day to be a date object, and gets year 1, month 1, day 1.
  EXPECT_EQ(1, Part(time, kDateYear));
  EXPECT_EQ(1, Part(time, kDateMonth));
  EXPECT_EQ(1, Part(time, kDateDay));
  EXPECT_EQ(23, Part(time, kDateHour));
  EXPECT_EQ(58, Part(time, kDateSecond));
  RuntimeUnlockObject(time);
  // Text from the engine is not parsed as a date, even when well formed; only a pending edit is,
  // as EditsAreReadAsTheirText shows.
  EXPECT_EQ(nullptr, cursorFieldDateValueGetter(Over(Text("2004-03-07")), 0));

  const struct {
    FakeValue value;
    int32_t kind;
  } variants[] = {
      {Null(), QN_VARTYPE_NIL},          {Small(3), QN_VARTYPE_INTEGER},
      {Int(3), QN_VARTYPE_INTEGER},      {Text("x"), QN_VARTYPE_STRING},
      {Dbl(0.5), QN_VARTYPE_DOUBLE},     {Parts(kDbTypeDate, {2004, 3, 7}), QN_VARTYPE_DATE},
      {Bool(true), QN_VARTYPE_BOOLEAN},  {Text("y", kDbTypeStringRecord), QN_VARTYPE_STRING},
  };
  // The kind of variant follows the type code: both integer sizes give an integer, and a string
  // record gives a string like plain text.
  for (const auto& v : variants) {
    RuntimeObject* value = CursorFieldValueGetter(Over(v.value), 0);
    EXPECT_EQ(v.kind, VarType(value)) << (int)v.value.type;
    RuntimeUnlockObject(value);
  }
  // A time alone keeps no day of its own.
  RuntimeObject* t = CursorFieldValueGetter(Over(Parts(kDbTypeTime, {9, 5, 0})), 0);
  EXPECT_EQ(9, Part(t, kDateHour));
  EXPECT_EQ(5, Part(t, kDateMinute));
  RuntimeUnlockObject(t);
}

TEST_F(FieldValueTest, EditsAreReadAsTheirText) {
  RuntimeObject* f = Over(Int(5));
  // Puts the row into edit mode before the setters run; from then on the getters see the pending
  // edit in place of the engine's 5.
  cursorEdit(rs);
  cursorFieldDoubleValueSetter(f, 0, 0.1);
  // An edited double is kept with 20 decimals, enough to read back as exactly 0.1, while a double
  // from the engine is shown with far fewer, as in "0.3333333333".
  EXPECT_EQ("0.10000000000000000555", Take(cursorFieldStringValueGetter(f, 0)));
  EXPECT_DOUBLE_EQ(0.1, cursorFieldDoubleValueGetter(f, 0));
  RuntimeObject* date = DateNewFromFields(2004, 3, 7, 9, 5, 0);
  cursorFieldDateValueSetter(f, 0, date);
  cursorFieldDateValueSetter(f, 0, nullptr);  // sets nothing
  // Reading the full date back proves two things: the null set before it did not wipe the edit,
  // and the edit's text is parsed into a date.
  RuntimeObject* back = cursorFieldDateValueGetter(f, 0);
  EXPECT_EQ("2004-03-07 09:05:00", Take(DateGetSQLDateTime(back)));
  RuntimeUnlockObject(back);
  RuntimeUnlockObject(date);
  // The column holds an integer, but a pending edit is text, so the variant is a string.
  RuntimeObject* value = CursorFieldValueGetter(f, 0);
  EXPECT_EQ(QN_VARTYPE_STRING, VarType(value));
  RuntimeUnlockObject(value);
  // Unlike a null date, a null picture does make an edit, one whose value is null.
  cursorFieldMactPictSetter(f, 0, nullptr);
  EXPECT_EQ(nullptr, CursorRecord(rs)->edits->value);  // a NULL edit
  EXPECT_EQ(nullptr, cursorFieldDateValueGetter(f, 0));
  // The native getter passes over the edit and still returns the four bytes of Int(5).
  EXPECT_EQ(4u, Take(cursorFieldNativeValueGetter(f, 0)).size());  // the engine's integer
}

// This platform reads no JPEG files: JPEG values read as nil, whatever the
// bytes; no picture data reads as nil without a file being made.
TEST_F(FieldValueTest, JPEGValuesAsThePlatformAllows) {
  // These are the opening bytes of a real JPEG, so the nil does not come from a wrong signature.
  // The space after \xE0 ends the escape; a hex digit there would be read as part of it.
  EXPECT_EQ(nullptr, cursorFieldJPEGGetter(Over(Text("\xFF\xD8\xFF\xE0 not really")), 0));
  EXPECT_EQ(nullptr, cursorFieldJPEGGetter(Over(Int(3)), 0));
  EXPECT_EQ(nullptr, cursorFieldJPEGGetter(Over(Text("")), 0));
  EXPECT_EQ(nullptr, cursorFieldMactPictGetter(Over(Text("x", kDbTypeBlob)), 0));
  RuntimeObject* f = Over(Text("x"));
  cursorEdit(rs);
  // As with the picture setter, null leaves a pending edit with a null value, found at the head of
  // the list because the row has one column.
  cursorFieldJPEGSetter(f, 0, nullptr);
  EXPECT_EQ(nullptr, CursorRecord(rs)->edits->value);
}

}  // namespace
