/* RecordSets of the built-in engine held open while statements change the
 * table under them, as compiled code does it: a table of 300 rows (keys 0,
 * 3, 6, ... 897, texts of 20 to 240 bytes), read with While Not rs.EOF ...
 * rs.MoveNext while other statements run between the moves.
 *
 *   1. Rows deleted ahead of the walk, the walk's own row among them, and
 *      put back by Rollback: the walk goes on with the first of them.
 *   2. The walk's row deleted, a row added elsewhere, then one added just
 *      ahead of the deleted row: the row still reads as it was, and the
 *      new row comes next.
 *   3. An Update of a row another statement deleted: refused (error
 *      2003), and the row after it keeps its values.
 *   4. A join of the table with one holding every sixth key: rows of both
 *      deleted ahead of the join's row and put back by Rollback come
 *      back in the join.
 * It prints what it sees; the end-to-end test compares. */
#include "QNDatabase.h"

QN_LIBC(int, sprintf, (char*, const char*, ...));

void cursorDeleteRecord(void* rs);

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

/* rs.IdxField(1).IntegerValue */
static int32_t Key(void* rs) {
  void* field = cursorGetFieldByIndex(rs, 1);
  int32_t k = field ? cursorFieldIntegerValueGetter(field, 0) : -1;
  RuntimeUnlockObject(field);
  return k;
}

/* Moves on to the row of the key (or the end). */
static void WalkTo(void* rs, int32_t key) {
  while (!cursorEOFGetter(rs, 0) && Key(rs) != key) cursorMoveNext(rs);
}

/* The current row, and the next rows: at most count in all. */
static void PrintOn(void* rs, const char* what, int32_t count) {
  lib_printf("  %s:", what);
  for (int32_t i = 0; i < count && !cursorEOFGetter(rs, 0); i++) {
    QNPrintRow(rs, " ");
    if (i + 1 < count) cursorMoveNext(rs);
  }
  lib_printf("\n");
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("changes.db");
  if (!item) return;
  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE t (k integer, v integer, s varchar(250), PRIMARY KEY (k))");
  Execute(db, "CREATE TABLE u (k integer, w integer, PRIMARY KEY (k))");
  static char sql[400];
  for (int32_t k = 0; k < 900; k += 3) {
    char text[250];
    int32_t n = 20 + k * 37 % 221, i;
    for (i = 0; i < n; i++) text[i] = (char)('a' + k % 26);
    text[i] = 0;
    lib_sprintf(sql, "INSERT INTO t (k, v, s) VALUES (%d, %d, '%s')", k, k % 7, text);
    Execute(db, sql);
    if (k % 6 == 0) {
      lib_sprintf(sql, "INSERT INTO u (k, w) VALUES (%d, %d)", k, k / 6);
      Execute(db, sql);
    }
  }
  databaseCommit(db);

  void* rs = Select(db, "SELECT k, v FROM t");
  if (rs) {
    WalkTo(rs, 129);
    Execute(db, "DELETE FROM t WHERE k > 123 AND k < 146");
    databaseRollback(db);
    PrintOn(rs, "after a rollback", 6);
    RuntimeUnlockObject(rs);
  }

  rs = Select(db, "SELECT k, v FROM t WHERE k < 300");
  if (rs) {
    WalkTo(rs, 126);
    Execute(db, "DELETE FROM t WHERE k = 126");
    Execute(db, "INSERT INTO t (k, v, s) VALUES (10000, 1, 'far')");
    PrintOn(rs, "deleted", 1);
    Execute(db, "INSERT INTO t (k, v, s) VALUES (128, 5, 'near')");
    cursorMoveNext(rs);
    PrintOn(rs, "then", 2);
    RuntimeUnlockObject(rs);
    databaseRollback(db);
  }

  rs = Select(db, "SELECT k, v FROM t WHERE k >= 9");
  if (rs) {
    Execute(db, "DELETE FROM t WHERE k = 9");
    Execute(db, "INSERT INTO t (k, v, s) VALUES (-5, 1, 'y')");
    cursorEdit(rs);
    void* field = cursorGetFieldByIndex(rs, 2);
    QNString* value = QNBuildText("77");
    cursorFieldStringValueSetter(field, 0, value);
    RuntimeUnlockString(value);
    RuntimeUnlockObject(field);
    cursorUpdate(rs);
    lib_printf("  Update of a deleted row:");
    QNPrintDatabaseError(db);
    cursorDeleteRecord(rs);
    lib_printf("  DeleteRecord of a deleted row:");
    QNPrintDatabaseError(db);
    cursorMoveNext(rs);
    PrintOn(rs, "next", 2);
    RuntimeUnlockObject(rs);
    databaseRollback(db);
  }

  rs = Select(db, "SELECT t.k, u.w FROM t, u WHERE t.k = u.k");
  if (rs) {
    WalkTo(rs, 120);
    Execute(db, "DELETE FROM t WHERE k > 110 AND k < 150");
    Execute(db, "DELETE FROM u WHERE k > 125 AND k < 160");
    databaseRollback(db);
    PrintOn(rs, "the join after a rollback", 6);
    RuntimeUnlockObject(rs);
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
