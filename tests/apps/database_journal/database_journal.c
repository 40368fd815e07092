/* A console application that leaves a database file as a killed program
 * leaves it, for tests/e2e/test_db_journal.py, as compiled code does:
 *
 *   database_journal make NAME ROWS  makes the database: a table t of ROWS
 *                                    rows, each a key and a text of 1,000
 *                                    bytes, committed; prints "made"
 *   database_journal pending NAME    connects and updates every row's text
 *                                    in one statement, a transaction larger
 *                                    than the block cache; prints "pending"
 *                                    and waits for a line on its standard
 *                                    input (the driver kills it first)
 *   database_journal count NAME      connects, prints the answer and the
 *                                    error, and counts the rows and those
 *                                    that hold the text make gave them
 *   database_journal commit NAME     connects, prints "connected" and waits
 *                                    for a line; then adds a row, commits
 *                                    and closes, printing each error */
#include "QNDatabase.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, fflush, (void*));
QN_LIBC(int, sprintf, (char*, const char*, ...));
QN_LIBC(int, atoi, (const char*));
QN_LIBC(int, read, (int, void*, unsigned int));
QN_LIBC(void*, memset, (void*, int, unsigned int));

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);

#define TEXT_BYTES 1000

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

static void Report(const char* what, void* db) {
  const QNString* message = databaseErrorStringGetter(db, 0);
  lib_printf("%s: error %d, %d %s\n", what, databaseErrorGetter(db, 0),
             databaseErrorCodeGetter(db, 0), Text(message));
  RuntimeUnlockString(message);
}

static int Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  return !databaseErrorGetter(db, 0);
}

/* "'" TEXT_BYTES bytes of the letter "'" into sql. */
static void Quoted(char* sql, char letter) {
  sql[0] = '\'';
  lib_memset(sql + 1, letter, TEXT_BYTES);
  sql[TEXT_BYTES + 1] = '\'';
  sql[TEXT_BYTES + 2] = 0;
}

static void WaitForALine(void) {
  char c;
  while (lib_read(0, &c, 1) == 1 && c != '\n') {
  }
}

static char gSql[TEXT_BYTES + 200];

static int32_t Make(const char* name, int32_t rows) {
  void* db = QNDatabaseFile(name);
  if (!QUILDatabaseCreateDatabaseFile(db) ||
      !Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))")) {
    Report("create", db);
    return 1;
  }
  char value[TEXT_BYTES + 3];
  Quoted(value, 'c');
  for (int32_t id = 0; id < rows; ++id) {
    lib_sprintf(gSql, "INSERT INTO t (id, name) VALUES (%d, %s)", id, value);
    if (!Execute(db, gSql)) {
      Report("insert", db);
      return 1;
    }
  }
  databaseCommit(db);
  if (databaseErrorGetter(db, 0)) {
    Report("commit", db);
    return 1;
  }
  databaseClose(db);
  RuntimeUnlockObject(db);
  lib_printf("made\n");
  return 0;
}

static int32_t Pending(const char* name) {
  void* db = QNDatabaseFile(name);
  if (!QUILDatabaseConnect(db)) {
    Report("connect", db);
    return 1;
  }
  char value[TEXT_BYTES + 3];
  Quoted(value, 'u');
  lib_sprintf(gSql, "UPDATE t SET name = %s", value);
  if (!Execute(db, gSql)) {
    Report("update", db);
    return 1;
  }
  lib_printf("pending\n");
  lib_fflush(0);
  WaitForALine();
  return 0;
}

static int32_t Count(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Report("connected", db);
  void* all = databaseSQLSelect(db, QN_STRING("SELECT id FROM t"));
  int32_t rows = 0, committed = 0;
  for (; all && !cursorEOFGetter(all, 0); cursorMoveNext(all)) rows++;
  if (all) RuntimeUnlockObject(all);
  char value[TEXT_BYTES + 3];
  Quoted(value, 'c');
  lib_sprintf(gSql, "SELECT id FROM t WHERE name = %s", value);
  QNString* text = QNBuildText(gSql);
  void* same = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  for (; same && !cursorEOFGetter(same, 0); cursorMoveNext(same)) committed++;
  if (same) RuntimeUnlockObject(same);
  lib_printf("rows: %d, %d as committed\n", all ? rows : -1, committed);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t Commit(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  lib_printf("connected\n");
  lib_fflush(0);
  WaitForALine();
  Execute(db, "INSERT INTO t (id, name) VALUES (-1, 'added')");
  databaseCommit(db);
  Report("committed", db);
  databaseClose(db);
  Report("closed", db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  int32_t count = RuntimeUBound(args) + 1;
  GetString1 get = (GetString1)args->descriptor->slot[0];
  const QNString* a[3] = {0, 0, 0};
  for (int32_t i = 0; i < 3 && i + 1 < count; ++i) a[i] = get(args, i + 1);  /* after the name */
  int32_t status = 2;
  if (count >= 4 && QNTextEquals(Text(a[0]), "make")) status = Make(Text(a[1]), lib_atoi(Text(a[2])));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "pending")) status = Pending(Text(a[1]));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "count")) status = Count(Text(a[1]));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "commit")) status = Commit(Text(a[1]));
  else lib_printf("usage: make NAME ROWS | pending NAME | count NAME | commit NAME\n");
  for (int32_t i = 0; i < 3; ++i)
    if (a[i]) RuntimeUnlockString(a[i]);
  lib_fflush(0);
  return status;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("DatabaseJournal"), (void*)OnRun); }
