// ScrollableCursor: a RecordSet copied into a temporary record file and read
// back by row number.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "FakeEngine.h"
#include "builtins/BuiltinsLayer.h"
#include "database/classes/Database.h"
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseRecord.h"
#include "database/classes/ScrollableCursor.h"
#include "objects/classes/DefinitionConverter.h"

namespace {

// Each test fills a fake engine cursor with rows, wraps it in a record set and hands that to the
// scrollable cursor's constructor, which does the copying. Rows are then asked for by number, in
// no set order. The record set points at the fake source and the callback table, so both are
// fixture members and outlive it: TearDown releases the objects before the members go.
class ScrollableCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltinsLayer();
    table = FullCursorTable();
    source.label = "source";
    scroll = RuntimeNewObject(DefinitionRuntimeClass(ScrollableCursorClassDefinition()));
  }
  void TearDown() override {
    RuntimeUnlockObject(scroll);
    RuntimeUnlockObject(rs);
  }
  // Fields are numbered from 1. A row that does not exist gives no record, and so an empty list.
  std::vector<std::string> Row(int32_t v) {
    RuntimeObject* record = scrollableCursorGetRow(scroll, v);
    std::vector<std::string> texts;
    for (int32_t i = 1; record && i <= getDatabaseRecordFieldCount(record); ++i)
      texts.push_back(Take(getDatabaseRecordIndString(record, i)));
    RuntimeUnlockObject(record);
    return texts;
  }

  CursorCallbackTable table;
  FakeCursor source;
  RuntimeObject* rs = nullptr;
  RuntimeObject* scroll = nullptr;
};

TEST_F(ScrollableCursorTest, ReadsAnyRowOfAThousand) {
  source.names = {"n", "name", "price"};
  // Each row can be told from its number: row 737 holds 737, "row 737" and 737 / 4 = 184.25.
  for (int i = 1; i <= 1000; ++i)
    source.rows.push_back({Int(i), Text("row " + std::to_string(i)), Dbl(i / 4.0)});
  source.updateTexts = {"t!n", "t!name", ""};
  source.updateConditions = {"n=1", "n=1", ""};
  rs = NewRecordSet(&source, &table);
  scrollableCursorConstructor(scroll, rs);
  EXPECT_EQ(1000, scrollableCursorGetCount(scroll));
  EXPECT_EQ((std::vector<std::string>{"737", "row 737", "184.25"}), Row(737));
  // Going back from 737 to 1, then on to 1000, shows that reads need not follow the order of the
  // copy.
  EXPECT_EQ((std::vector<std::string>{"1", "row 1", "0.25"}), Row(1));
  EXPECT_EQ((std::vector<std::string>{"1000", "row 1000", "250"}), Row(1000));
  // Valid numbers run from 1 to the count, so 0 and 1001 lie just outside.
  EXPECT_EQ(nullptr, scrollableCursorGetRow(scroll, 0));
  EXPECT_EQ(nullptr, scrollableCursorGetRow(scroll, 1001));
  // The cursor is left at its end, open.
  EXPECT_TRUE(cursorEOFGetter(rs, 0));
  EXPECT_NE(nullptr, CursorRecord(rs)->engineCursor);
}

// Rows the temporary file cannot take (here past a limit of the file
// size) leave the copy short, and the database of the cursor says so.
TEST_F(ScrollableCursorTest, RowsThatCannotBeKeptAreTheDatabasesError) {
  source.names = {"n", "name"};
  for (int i = 1; i <= 1000; ++i) source.rows.push_back({Int(i), Text("row " + std::to_string(i))});
  FakeDatabase engine{"shop", {}};
  DatabaseCallbackTable engineTable = FullDatabaseTable();
  RuntimeObject* db = NewDatabase(&engine, &engineTable);
  rs = NewRecordSet(&source, &table);
  // Ties the record set to the database, which is where the failed copy is reported.
  CursorSetOrigin(rs, db, string("select * from t"));
  {
    // A write past the size limit raises SIGXFSZ, which by default ends the process; ignored, it
    // lets the write fail with an error instead.
    void (*handler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again. The thousand names alone
    // come to 6893 characters, well over 3000 bytes.
    small.rlim_cur = 3000;
    setrlimit(RLIMIT_FSIZE, &small);
    scrollableCursorConstructor(scroll, rs);
    // Restored before the checks, so that nothing the test program writes later meets the small
    // limit.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
  }
  EXPECT_LT(scrollableCursorGetCount(scroll), 1000);
  EXPECT_EQ(203, databaseErrorCodeGetter(db, 0));
  EXPECT_EQ("The rows could not be kept: a temporary file could not be written",
            Take(databaseErrorStringGetter(db, 0)));
  // The engine lives on this stack: the cursor and the database go first.
  RuntimeUnlockObject(rs);
  // Keeps TearDown from releasing the record set a second time.
  rs = nullptr;
  RuntimeUnlockObject(db);
}

TEST_F(ScrollableCursorTest, TextsKeepTheirEncoding) {
  source.names = {"s", "t"};
  source.rows = {{Text("caf\xC3\xA9", kDbTypeStringRecord), Null()}};
  rs = NewRecordSet(&source, &table);
  scrollableCursorConstructor(scroll, rs);
  RuntimeObject* record = scrollableCursorGetRow(scroll, 1);
  string first = string::Adopt(getDatabaseRecordIndString(record, 1));
  EXPECT_EQ("caf\xC3\xA9", Str(first));
  // The bytes could match under another encoding, so the encoding is checked by itself.
  EXPECT_EQ(kEncodingUTF8, first.Encoding());
  // A NULL reads as an empty text but still counts as a field, hence the count of 2.
  EXPECT_EQ("", Take(getDatabaseRecordIndString(record, 2)));
  EXPECT_EQ(2, getDatabaseRecordFieldCount(record));
  RuntimeUnlockObject(record);
}

TEST_F(ScrollableCursorTest, EmptyOrClosedCursorsGiveNoRows) {
  source.names = {"n"};
  rs = NewRecordSet(&source, &table);
  scrollableCursorConstructor(scroll, rs);
  EXPECT_EQ(0, scrollableCursorGetCount(scroll));
  EXPECT_EQ(nullptr, scrollableCursorGetRow(scroll, 1));

  source.rows = {{Int(1)}};
  // The same source serves a second record set, so its position is put back first.
  source.position = -1;
  RuntimeUnlockObject(rs);
  rs = NewRecordSet(&source, &table);
  // The source now has a row, so a count of 0 comes from the closing and not from a lack of rows.
  cursorClose(rs);
  scrollableCursorConstructor(scroll, rs);
  EXPECT_EQ(0, scrollableCursorGetCount(scroll));
  scrollableCursorConstructor(scroll, nullptr);
  EXPECT_EQ(0, scrollableCursorGetCount(scroll));
}

}  // namespace
