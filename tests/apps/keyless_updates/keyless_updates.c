/* The loops an application writes to add 1 to every row once while a
 * RecordSet reads the table, as compiled code does it, over a table
 * without key columns (k, v and a text s that grows with v, so that the
 * rows no longer fit where they stood), and once over a table whose k is
 * its primary key:
 *
 *   1. While Not rs.EOF: UPDATE t SET v = <v + 1> WHERE k = <rs's k>;
 *      rs.MoveNext.
 *   2. The same, but the row updated is the one half the table ahead of
 *      the row read (wrapping round): the first half of the loop updates
 *      rows the walk has not reached yet.
 *   3. A second RecordSet on the row read: Edit, v and s set, Update.
 *
 * Each loop prints how many rows it read, how many of them it read more
 * than once and how many never, how many it read with a value other than
 * the row held then, and how the values of v stand afterwards: every row
 * is read once and holds 1, as sqlite3 leaves them. */
#include "QNDatabase.h"

QN_LIBC(int, sprintf, (char*, const char*, ...));

enum { kRows = 1000 };

static int32_t values[kRows];
static int32_t reads[kRows];
static char sql[600];

static void Execute(void* db, const char* statement) {
  QNString* text = QNBuildText(statement);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  if (databaseErrorCodeGetter(db, 0)) lib_printf("error %d: %s\n", databaseErrorCodeGetter(db, 0), statement);
}

static void* Select(void* db, const char* statement) {
  QNString* text = QNBuildText(statement);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  if (!rs) lib_printf("  error %d: %s\n", databaseErrorCodeGetter(db, 0), statement);
  return rs;
}

static int32_t Field(void* rs, int32_t i) {
  void* field = cursorGetFieldByIndex(rs, i);
  int32_t v = field ? cursorFieldIntegerValueGetter(field, 0) : -1;
  RuntimeUnlockObject(field);
  return v;
}

static void SetField(void* rs, int32_t i, const char* value) {
  void* field = cursorGetFieldByIndex(rs, i);
  QNString* text = QNBuildText(value);
  cursorFieldStringValueSetter(field, 0, text);
  RuntimeUnlockString(text);
  RuntimeUnlockObject(field);
}

/* The text of row k when its v is v: 24 bytes longer for each update. */
static const char* Text(int32_t k, int32_t v) {
  static char text[200];
  int32_t n = 8 + (k % 5) * 4 + v * 24, i;
  if (n > 190) n = 190;
  for (i = 0; i < n; i++) text[i] = (char)('a' + k % 26);
  text[i] = 0;
  return text;
}

static void Fill(void* db, const char* table, int keyed) {
  lib_sprintf(sql, "CREATE TABLE %s (k integer, v integer, s varchar(250)%s)", table,
              keyed ? ", PRIMARY KEY (k)" : "");
  Execute(db, sql);
  for (int32_t k = 0; k < kRows; k++) {
    lib_sprintf(sql, "INSERT INTO %s (k, v, s) VALUES (%d, 0, '%s')", table, k, Text(k, 0));
    Execute(db, sql);
    values[k] = 0;
    reads[k] = 0;
  }
  databaseCommit(db);
}

/* how: 1 the row read, 2 the row half the table ahead, 3 a second
 * RecordSet's Update of the row read. */
static void Loop(void* db, const char* table, int how) {
  int32_t count = 0, stale = 0, failed = 0;
  lib_sprintf(sql, "SELECT k, v FROM %s", table);
  lib_printf("%s, loop %d:", sql, how);
  void* rs = Select(db, sql);
  if (!rs) return;
  for (; !cursorEOFGetter(rs, 0) && count < 3 * kRows; cursorMoveNext(rs), count++) {
    int32_t k = Field(rs, 1);
    if (k < 0 || k >= kRows) {
      lib_printf(" a row of k %d\n", k);
      break;
    }
    reads[k]++;
    if (Field(rs, 2) != values[k]) stale++;
    int32_t target = how == 2 ? (k + kRows / 2) % kRows : k;
    int32_t to = values[target] + 1;
    if (how == 3) {
      lib_sprintf(sql, "SELECT v, s FROM %s WHERE k = %d", table, target);
      void* edit = Select(db, sql);
      if (!edit) break;
      cursorEdit(edit);
      lib_sprintf(sql, "%d", to);
      SetField(edit, 1, sql);
      SetField(edit, 2, Text(target, to));
      cursorUpdate(edit);
      if (databaseErrorCodeGetter(db, 0)) failed++;
      RuntimeUnlockObject(edit);
    } else {
      lib_sprintf(sql, "UPDATE %s SET v = %d, s = '%s' WHERE k = %d", table, to, Text(target, to),
                  target);
      Execute(db, sql);
      if (databaseErrorCodeGetter(db, 0)) failed++;
    }
    values[target] = to;
  }
  RuntimeUnlockObject(rs);
  int32_t twice = 0, never = 0;
  for (int32_t k = 0; k < kRows; k++) {
    if (reads[k] > 1) twice++;
    if (reads[k] == 0) never++;
  }
  lib_printf(" %d rows read, %d more than once, %d never, %d stale, %d failed\n", count, twice,
             never, stale, failed);

  /* How the table stands: the rows of each v, and those whose text is not
   * their v's. */
  int32_t byValue[4] = {0, 0, 0, 0}, wrongText = 0, rows = 0;
  lib_sprintf(sql, "SELECT k, v, s FROM %s", table);
  rs = Select(db, sql);
  if (!rs) return;
  for (; !cursorEOFGetter(rs, 0) && rows < 3 * kRows; cursorMoveNext(rs), rows++) {
    int32_t k = Field(rs, 1), v = Field(rs, 2);
    byValue[v >= 0 && v < 3 ? v : 3]++;
    void* field = cursorGetFieldByIndex(rs, 3);
    const QNString* s = cursorFieldStringValueGetter(field, 0);
    const char* want = Text(k, v);
    const char* got = s ? QN_TEXT(s) : "";
    int32_t i = 0;
    while (want[i] && want[i] == got[i]) i++;
    if (want[i] != got[i]) wrongText++;
    RuntimeUnlockString(s);
    RuntimeUnlockObject(field);
  }
  RuntimeUnlockObject(rs);
  lib_printf("  %d rows: v = 0 in %d, 1 in %d, 2 in %d, other in %d; %d texts not their v's\n",
             rows, byValue[0], byValue[1], byValue[2], byValue[3], wrongText);
  databaseCommit(db);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("keyless.db");
  if (!item) return;
  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  static const char* tables[] = {"a", "b", "c", "keyed"};
  for (int how = 1; how <= 4; how++) {
    Fill(db, tables[how - 1], how == 4);
    Loop(db, tables[how - 1], how == 4 ? 2 : how);
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
