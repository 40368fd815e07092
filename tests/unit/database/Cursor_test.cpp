// RecordSets over the fake engine, driven through the entry points compiled
// code calls: where a new cursor stands, field lookups, moves, editing and
// Update, and what a closed cursor still does (nothing that reaches the
// engine).
#include <gtest/gtest.h>

#include "FakeEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseField.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantBoxes.h"

namespace {

// Each test opens record sets on fake cursors and checks both the values the fields read and the
// log of calls that reached the engine. The fixture owns the callback table and the fakes, and a
// test sets table entries to nullptr to play an engine that lacks those functions. Objects passed
// through Hold are released in TearDown, while the table and fakes they call are still alive.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    FakeLog().clear();
    table = FullCursorTable();
    people.label = "people";
    people.names = {"id", "name"};
    people.rows = {{Int(1), Text("Ada")}, {Int(2), Text("Bea")}};
  }
  void TearDown() override {
    // Releasing a record set before its fields is fine, because a field keeps its record set
    // alive. Failed lookups are held too, so some entries are nil.
    for (RuntimeObject* o : held) RuntimeUnlockObject(o);
  }
  // Takes over the caller's reference. An object that a test releases itself must not go through
  // here, or it would be released twice.
  RuntimeObject* Hold(RuntimeObject* o) {
    held.push_back(o);
    return o;
  }
  RuntimeObject* Open(FakeCursor* c) { return Hold(NewRecordSet(c, &table)); }
  RuntimeObject* Field(RuntimeObject* rs, const char* name) {
    return Hold(cursorGetFieldByName(rs, string(name).Storage()));
  }
  std::string Value(RuntimeObject* field) {
    return Take(cursorFieldStringValueGetter(field, 0));
  }

  // Record sets use this table in place, not a copy, so clearing an entry also changes what an
  // already open cursor can do.
  CursorCallbackTable table;
  FakeCursor people, empty;
  std::vector<RuntimeObject*> held;
};

TEST_F(CursorTest, NewCursorStandsOnItsFirstRowOrAtItsEnd) {
  empty.label = "empty";
  empty.names = {"id"};
  RuntimeObject* none = Open(&empty);
  // With no rows, EOF and BOF are both true at once.
  EXPECT_TRUE(cursorEOFGetter(none, 0));
  EXPECT_TRUE(cursorBOFGetter(none, 0));

  RuntimeObject* rs = Open(&people);
  EXPECT_FALSE(cursorEOFGetter(rs, 0));
  EXPECT_FALSE(cursorBOFGetter(rs, 0));
  // Opening already steps onto the first row, and rows are counted from 1.
  EXPECT_EQ(1, CursorRecord(rs)->rowCounter);
  RuntimeObject* name = Field(rs, "NAME");
  EXPECT_EQ("Ada", Value(name));
  cursorMoveNext(rs);
  // A field is tied to a column, not to a row: the same object reads whichever row the cursor
  // stands on.
  EXPECT_EQ("Bea", Value(name));
  cursorMoveNext(rs);
  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  // Running past the last row does not set BOF; it was true above only because there were no rows.
  EXPECT_FALSE(cursorBOFGetter(rs, 0));
  EXPECT_EQ("", Value(name));
  EXPECT_EQ(2, RecordSetRecordCount(rs));
  // Without an engine cursor no record set is made.
  EXPECT_EQ(0, DEZEvaCursorFromDBCursor(nullptr, &table));
}

TEST_F(CursorTest, FieldsAreFoundByNameOrPosition) {
  table.ColumnName = nullptr;  // the engine names no column
  RuntimeObject* rs = Open(&people);
  // Without engine names a column is called "field" plus its position from 1, so FIELD2 is the
  // name column, again found without regard to case.
  RuntimeObject* second = Field(rs, "FIELD2");
  ASSERT_NE(nullptr, second);
  EXPECT_EQ("Ada", Value(second));
  EXPECT_EQ("field2", Take(cursorFieldNameGetter(second, 0)));
  EXPECT_EQ(nullptr, Field(rs, "name"));
  EXPECT_EQ(nullptr, Field(rs, "field3"));

  EXPECT_EQ(2, cursorFieldCount(rs, 0));
  // Positions count from 1, so with two columns both 0 and 3 are out of range and give nil.
  EXPECT_EQ(nullptr, Hold(cursorGetFieldByIndex(rs, 0)));
  EXPECT_EQ(nullptr, Hold(cursorGetFieldByIndex(rs, 3)));
  EXPECT_EQ("1", Value(Hold(cursorGetFieldByIndex(rs, 1))));
  EXPECT_EQ(101, RecordSetColumnType(rs, 1));
  EXPECT_EQ(-1, RecordSetColumnType(rs, -1));

  // With no way to count columns the count is 0, so position 1 and even the made-up name "field1"
  // find nothing.
  table.ColumnCount = nullptr;
  EXPECT_EQ(0, cursorFieldCount(rs, 0));
  EXPECT_EQ(nullptr, Hold(cursorGetFieldByIndex(rs, 1)));
  EXPECT_EQ(nullptr, Field(rs, "field1"));
  table.RowCount = nullptr;
  table.ColumnType = nullptr;
  // -1 means the engine cannot tell, which differs from a count of 0.
  EXPECT_EQ(-1, RecordSetRecordCount(rs));
  EXPECT_EQ(-1, RecordSetColumnType(rs, 0));
}

// Handle 0 is a closed cursor: nothing after Close reaches the engine.
TEST_F(CursorTest, ClosedCursorIsAtItsEndAndCallsNothing) {
  RuntimeObject* rs = Open(&people);
  RuntimeObject* name = Field(rs, "name");
  cursorEdit(rs);
  // Leaves an edit pending, so that closing has something to discard.
  cursorFieldStringValueSetter(name, 0, string("Zoe").Storage());
  FakeLog().clear();
  cursorClose(rs);
  EXPECT_EQ("people: Close", FakeLogText());
  FakeLog().clear();

  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  EXPECT_EQ("", Value(name));
  EXPECT_EQ(0, cursorFieldIntegerValueGetter(name, 0));
  // The engine can no longer be asked for "name", but the field still knows its column, so it
  // answers with the positional name.
  EXPECT_EQ("field2", Take(cursorFieldNameGetter(name, 0)));
  EXPECT_EQ(nullptr, Field(rs, "name"));
  EXPECT_EQ(nullptr, Hold(cursorGetFieldByIndex(rs, 1)));
  EXPECT_EQ(0, cursorFieldCount(rs, 0));
  EXPECT_EQ(-1, RecordSetRecordCount(rs));
  EXPECT_EQ(-1, RecordSetColumnType(rs, 0));
  cursorMoveNext(rs);
  CursorMovePrev(rs);
  CursorMoveFirst(rs);
  CursorMoveLast(rs);
  cursorDeleteRecord(rs);
  cursorEdit(rs);
  cursorFieldStringValueSetter(name, 0, string("Zoe").Storage());
  cursorUpdate(rs);
  cursorClose(rs);
  EXPECT_EQ("", FakeLogText());
  // Neither the edit pending at Close nor the one tried afterwards is kept.
  EXPECT_EQ(nullptr, CursorRecord(rs)->edits);

  // A cursor the dialect made with New has no engine at all.
  RuntimeObject* plain = Hold(RuntimeNewObject(DefinitionRuntimeClass(RecordSetClassDefinition())));
  EXPECT_TRUE(cursorEOFGetter(plain, 0));
  EXPECT_EQ(0, cursorFieldCount(plain, 0));
  cursorMoveNext(plain);
  cursorClose(plain);
}

// A cursor table with nothing but Close: no row to stand on, nothing to read.
TEST_F(CursorTest, CursorOfferingNothingIsEmpty) {
  // The empty braces set every callback to nullptr before Close is filled in.
  CursorCallbackTable closeOnly = {};
  closeOnly.Close = table.Close;
  RuntimeObject* rs = Hold(NewRecordSet(&people, &closeOnly));
  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  EXPECT_TRUE(cursorBOFGetter(rs, 0));
  EXPECT_EQ(0, cursorFieldCount(rs, 0));
  EXPECT_EQ(nullptr, Field(rs, "field1"));
  EXPECT_EQ(-1, RecordSetRecordCount(rs));
  EXPECT_EQ(-1, RecordSetColumnType(rs, 0));
  // Lookups find no column here, so the field is made directly. This index counts from 0, which is
  // why column 0 is called "field1".
  RuntimeObject* field = Hold(DatabaseFieldNew(rs, 0));
  EXPECT_EQ("", Value(field));
  EXPECT_EQ("field1", Take(cursorFieldNameGetter(field, 0)));
  cursorEdit(rs);
  cursorFieldStringValueSetter(field, 0, string("x").Storage());
  cursorUpdate(rs);
  CursorMoveFirst(rs);
  cursorDeleteRecord(rs);
  cursorClose(rs);
  EXPECT_EQ("people: Close", FakeLogText());
}

TEST_F(CursorTest, DestroyingAnOpenCursorClosesItOnce) {
  // Not passed to Hold, since the test itself releases both objects to control the order.
  RuntimeObject* rs = NewRecordSet(&people, &table);
  RuntimeObject* field = cursorGetFieldByName(rs, string("id").Storage());
  RuntimeUnlockObject(rs);  // the field still holds it
  EXPECT_EQ("", FakeLogText());
  EXPECT_EQ("1", Value(field));
  // The field held the last reference to the record set, so releasing it ends the record set,
  // which closes the cursor.
  RuntimeUnlockObject(field);
  EXPECT_EQ("people: Close", FakeLogText());
}

TEST_F(CursorTest, MovesBackwardOnlyWhereTheEngineCan) {
  RuntimeObject* rs = Open(&people);
  CursorMoveFirst(rs);
  CursorMoveLast(rs);
  CursorMovePrev(rs);
  EXPECT_EQ("people: MoveFirst; people: MoveLast; people: MovePrevious", FakeLogText());
  FakeLog().clear();
  // MovePrevious decides for all three backward moves: without it MoveFirst and MoveLast are not
  // passed on either, although their entries are still set.
  table.MovePrevious = nullptr;  // forward only
  CursorMoveFirst(rs);
  CursorMoveLast(rs);
  CursorMovePrev(rs);
  EXPECT_EQ("", FakeLogText());

  cursorDeleteRecord(rs);
  cursorMoveNext(rs);
  cursorMoveNext(rs);
  cursorDeleteRecord(rs);  // at EOF: nothing
  EXPECT_EQ("people: DeleteRecord row 0", FakeLogText());
}

// An engine's backward moves answer nothing: its row count tells whether
// there is a row to stand on, and without one EOF stays as it was.
TEST_F(CursorTest, EofAfterABackwardMoveFollowsTheRowCount) {
  RuntimeObject* rs = Open(&people);
  // Two steps from the first of two rows lead past the last one.
  cursorMoveNext(rs);
  cursorMoveNext(rs);
  ASSERT_TRUE(cursorEOFGetter(rs, 0));
  CursorMoveFirst(rs);
  EXPECT_FALSE(cursorEOFGetter(rs, 0));
  EXPECT_EQ("1", Value(Field(rs, "id")));
  cursorMoveNext(rs);
  cursorMoveNext(rs);
  CursorMovePrev(rs);
  EXPECT_FALSE(cursorEOFGetter(rs, 0));
  cursorMoveNext(rs);
  CursorMoveLast(rs);
  EXPECT_FALSE(cursorEOFGetter(rs, 0));

  RuntimeObject* none = Open(&empty);
  // A row count of 0 means there is no row to land on, so none of these moves clears EOF.
  CursorMoveFirst(none);
  CursorMoveLast(none);
  CursorMovePrev(none);
  EXPECT_TRUE(cursorEOFGetter(none, 0));
  EXPECT_TRUE(cursorBOFGetter(none, 0));

  table.RowCount = nullptr;  // the engine cannot tell
  // Steps from the last row to the end. Without a row count the following MoveFirst cannot show
  // that a row exists, so EOF stays true.
  cursorMoveNext(rs);
  CursorMoveFirst(rs);
  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  EXPECT_FALSE(cursorBOFGetter(rs, 0));
}

TEST_F(CursorTest, EditsAreReadBackUntilTheCursorMoves) {
  RuntimeObject* rs = Open(&people);
  RuntimeObject* name = Field(rs, "name");
  // Outside an editing phase a setter changes nothing.
  cursorFieldStringValueSetter(name, 0, string("x").Storage());
  EXPECT_EQ("Ada", Value(name));
  cursorUpdate(rs);
  EXPECT_EQ("", FakeLogText());

  // Edit and Update without a setter end the phase and write nothing.
  cursorEdit(rs);
  cursorUpdate(rs);
  EXPECT_EQ("people: Edit", FakeLogText());
  // Update ended the editing phase, so this setter is ignored like the one before Edit.
  cursorFieldStringValueSetter(name, 0, string("x").Storage());
  EXPECT_EQ("Ada", Value(name));
  FakeLog().clear();

  cursorEdit(rs);
  cursorFieldStringValueSetter(name, 0, string("abc").Storage());
  cursorFieldIntegerValueSetter(Field(rs, "id"), 0, 9);
  cursorFieldStringValueSetter(name, 0, string("abd").Storage());  // replaces the edit
  EXPECT_EQ("abd", Value(name));
  // The native getter reads the engine's row past the pending edit, so it still sees the old
  // value.
  EXPECT_EQ("Ada", Take(cursorFieldNativeValueGetter(name, 0)));
  cursorUpdate(rs);
  // Columns are numbered from 0 here: 0 is id and 1 is name. The name appears once, with its last
  // value.
  EXPECT_EQ("people: Edit; people: UpdateRow 0=9 1=abd", FakeLogText());
  // Update writes the edit but does not drop it; the field answers from it until MoveNext clears
  // the list.
  EXPECT_EQ("abd", Value(name));
  cursorMoveNext(rs);
  EXPECT_EQ("Bea", Value(name));
  EXPECT_EQ(nullptr, CursorRecord(rs)->edits);
}

// An edit written as Boolean reads back as the same Boolean.
TEST_F(CursorTest, BooleanEditsReadBackAsBooleans) {
  RuntimeObject* rs = Open(&people);
  RuntimeObject* name = Field(rs, "name");
  cursorEdit(rs);
  CursorFieldBooleanValueSetter(name, 0, true);
  EXPECT_EQ("true", Value(name));
  EXPECT_TRUE(CursorFieldBooleanValueGetter(name, 0));
  CursorFieldBooleanValueSetter(name, 0, false);
  EXPECT_FALSE(CursorFieldBooleanValueGetter(name, 0));

  // "True" and "t" both count as true. Numbers go by their whole part: "2.5" gives 2, so true,
  // while "0.5" gives 0, so false. Other text, such as "Yes" or an empty string, is false.
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"True", true}, {"t", true},   {"1", true},    {"2.5", true},
               {"0", false},   {"0.5", false}, {"Yes", false}, {"", false}};
  for (const auto& c : cases) {
    cursorFieldStringValueSetter(name, 0, string(c.text).Storage());
    EXPECT_EQ(c.value, CursorFieldBooleanValueGetter(name, 0)) << c.text;
  }
}

TEST_F(CursorTest, ValueSetterWritesTheVariantsText) {
  RuntimeObject* rs = Open(&people);
  RuntimeObject* name = Field(rs, "name");
  cursorEdit(rs);
  // Writes a variant through the field, releases it and returns the pending text in quotes, or
  // NULL when the edit has no value. Reading after the release shows that the edit does not depend
  // on the variant. Only this field is edited, so the head of the list is its edit.
  auto set = [&](RuntimeObject* v) {
    CursorFieldValueSetter(name, 0, v);
    RuntimeUnlockObject(v);
    PendingEdit* e = CursorRecord(rs)->edits;
    return e->value ? "'" + Str(string(e->value)) + "'" : std::string("NULL");
  };
  EXPECT_EQ("'42'", set(intToVariant(42)));
  EXPECT_EQ("'0.5'", set(doubleToVariant(0.5)));
  EXPECT_EQ("'true'", set(booleanToVariant(1)));
  EXPECT_EQ("'hi'", set(stringToVariant(string("hi").Storage())));
  EXPECT_EQ("NULL", set(nullptr));
  // An empty text is a value of one zero byte, not NULL.
  EXPECT_EQ(std::string("'") + '\0' + "'", set(stringToVariant(nullptr)));
}

}  // namespace
