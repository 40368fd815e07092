/* A RecordSet of the built-in engine read twice, as compiled code does it:
 * While Not rs.EOF ... rs.MoveNext to the end, then rs.MoveFirst and the
 * same loop again, which must give the same rows; MoveLast and
 * MovePrevious from behind the end; and an empty result, which stays at
 * its end whatever the move. It prints what it sees; the end-to-end test
 * compares. */
#include "QNDatabase.h"

static void Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  if (databaseErrorCodeGetter(db, 0)) lib_printf("error %d: %s\n", databaseErrorCodeGetter(db, 0), sql);
}

static void* Select(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  lib_printf("%s\n", sql);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  if (!rs) lib_printf("  error %d\n", databaseErrorCodeGetter(db, 0));
  return rs;
}

static void Flags(void* rs, const char* after) {
  lib_printf("  after %s: EOF %d BOF %d\n", after, cursorEOFGetter(rs, 0), cursorBOFGetter(rs, 0));
}

/* rs.Field("name").StringValue */
static void PrintName(void* rs) {
  QNString* column = QNBuildText("name");
  void* field = cursorGetFieldByName(rs, column);
  RuntimeUnlockString(column);
  const QNString* v = field ? cursorFieldStringValueGetter(field, 0) : 0;
  lib_printf(" %s", v ? QN_TEXT(v) : "(none)");
  RuntimeUnlockString(v);
  RuntimeUnlockObject(field);
}

/* While Not rs.EOF: print the name; rs.MoveNext; Wend */
static void ReadToTheEnd(void* rs, const char* pass) {
  int32_t count = 0;
  lib_printf("  %s:", pass);
  for (; !cursorEOFGetter(rs, 0) && count < 100; cursorMoveNext(rs), count++) PrintName(rs);
  lib_printf(" (%d rows)\n", count);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("moves.db");
  if (!item) return;
  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE fruit (name varchar(10), qty integer)");
  Execute(db, "INSERT INTO fruit (name, qty) VALUES ('pear', 5)");
  Execute(db, "INSERT INTO fruit (name, qty) VALUES ('apple', 2)");
  Execute(db, "INSERT INTO fruit (name, qty) VALUES ('fig', 9)");

  void* rs = Select(db, "SELECT name FROM fruit WHERE qty > 1 ORDER BY name");
  if (rs) {
    ReadToTheEnd(rs, "first pass");
    Flags(rs, "the end");
    CursorMoveFirst(rs);
    Flags(rs, "MoveFirst");
    ReadToTheEnd(rs, "second pass");
    CursorMovePrev(rs);
    Flags(rs, "MovePrevious");
    lib_printf("  current:");
    PrintName(rs);
    lib_printf("\n");
    cursorMoveNext(rs);
    CursorMoveLast(rs);
    Flags(rs, "MoveLast");
    lib_printf("  current:");
    PrintName(rs);
    lib_printf("\n");
    RuntimeUnlockObject(rs);
  }

  rs = Select(db, "SELECT name FROM fruit WHERE qty > 100");
  if (rs) {
    Flags(rs, "SQLSelect");
    CursorMoveFirst(rs);
    Flags(rs, "MoveFirst");
    CursorMoveLast(rs);
    Flags(rs, "MoveLast");
    CursorMovePrev(rs);
    Flags(rs, "MovePrevious");
    ReadToTheEnd(rs, "read");
    RuntimeUnlockObject(rs);
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
