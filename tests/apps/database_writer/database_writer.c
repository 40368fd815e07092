/* A console application that writes a database file in its working folder
 * for tests/e2e/test_database_files.py, as compiled code does:
 *
 *   database_writer hold NAME     makes the database, prints "holding" and
 *                                 keeps it open until a line comes on its
 *                                 standard input; then adds a row, commits
 *                                 and closes, printing each error
 *   database_writer open NAME     connects, prints the answer, the error and
 *                                 the number of rows
 *   database_writer create NAME   makes the database, prints the answer and
 *                                 the error, and adds and commits a row
 *   database_writer fill NAME N   makes the database and adds N rows of 100
 *                                 bytes, committing after every tenth; after
 *                                 each commit prints "commit K ok" or
 *                                 "commit K failed CODE MESSAGE" (an INSERT
 *                                 that fails prints "insert I failed ...");
 *                                 then closes, connects again and checks
 *                                 that the file holds exactly the rows of
 *                                 the commits that succeeded
 *   database_writer leave NAME N  connects and adds N rows without
 *                                 committing or closing: the quit commits
 *                                 them (or says on standard error that it
 *                                 could not)
 *   database_writer bulk NAME N   makes the database with two committed
 *                                 rows, then adds up to N rows of 1,000
 *                                 bytes in one transaction (more than the
 *                                 block cache holds, so that it is written
 *                                 out before the commit); prints the first
 *                                 INSERT that fails and the one after it,
 *                                 then the Commit's error, the rows left,
 *                                 and that the next commit works
 *   database_writer blobs NAME N  makes the database with a table of N rows,
 *                                 each with a BLOB of its own, commits and
 *                                 closes
 *   database_writer blobs-check NAME N
 *                                 connects to such a database, adds row N
 *                                 with its BLOB and commits (printing the
 *                                 errors), then reads every row and prints
 *                                 how many hold another BLOB than their own
 *   database_writer fork NAME     makes the database with a committed row
 *                                 and adds one more, then forks: the child
 *                                 reads, adds and commits through the
 *                                 database it inherited (each refused) and
 *                                 ends; the parent then commits, closes,
 *                                 and connects again to list the rows */
#include "QNDatabase.h"
#include "objects/core/RuntimeArray.h"

QN_LIBC(int, fflush, (void*));
QN_LIBC(int, sprintf, (char*, const char*, ...));
QN_LIBC(int, atoi, (const char*));
QN_LIBC(int, read, (int, void*, unsigned int));
QN_LIBC(int, fork, (void));
QN_LIBC(int, waitpid, (int, int*, int));

typedef const QNString* (*GetString1)(RuntimeArray*, int32_t);

#define MOST_ROWS 100000

static unsigned char committed[MOST_ROWS];  /* by id: 1 once its commit succeeded */

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

/* "CODE MESSAGE" of the database's error, into line. */
static void ErrorText(void* db, char* line) {
  const QNString* message = databaseErrorStringGetter(db, 0);
  lib_sprintf(line, "%d %s", databaseErrorCodeGetter(db, 0), Text(message));
  RuntimeUnlockString(message);
}

static int Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  return !databaseErrorGetter(db, 0);
}

static void Report(const char* what, void* db) {
  char line[1200];
  ErrorText(db, line);
  lib_printf("%s: error %d, %s\n", what, databaseErrorGetter(db, 0), line);
}

static int32_t CountRows(void* db) {
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id FROM t"));
  int32_t n = 0;
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) n++;
  if (rs) RuntimeUnlockObject(rs);
  return rs ? n : -1;
}

static int32_t Hold(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Report("created", db);
  Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))");
  Execute(db, "INSERT INTO t (id, name) VALUES (1, 'first')");
  databaseCommit(db);
  Report("made", db);
  lib_printf("holding\n");
  lib_fflush(0);
  char c;
  while (lib_read(0, &c, 1) == 1 && c != '\n') {
  }
  Execute(db, "INSERT INTO t (id, name) VALUES (2, 'second')");
  databaseCommit(db);
  Report("added", db);
  lib_printf("rows: %d\n", CountRows(db));
  databaseClose(db);
  Report("closed", db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t OpenOnly(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Report("connected", db);
  lib_printf("rows: %d\n", CountRows(db));
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t CreateOnly(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Report("created", db);
  Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))");
  Execute(db, "INSERT INTO t (id, name) VALUES (1, 'first')");
  databaseCommit(db);
  Report("committed", db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t Fill(const char* name, int32_t rows) {
  if (rows > MOST_ROWS) rows = MOST_ROWS;
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  if (!Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))") ||
      (databaseCommit(db), databaseErrorGetter(db, 0))) {
    Report("create", db);
    return 1;
  }
  char sql[300], line[1200];
  int32_t ok = 0, failed = 0, pendingFrom = 0;
  for (int32_t id = 0; id < rows; ++id) {
    lib_sprintf(
        sql,
        "INSERT INTO t (id, name) VALUES (%d, 'row %06d ......................................"
        "..........................................')",
        id, id);
    if (!Execute(db, sql)) {
      ErrorText(db, line);
      lib_printf("insert %d failed %s\n", id, line);
    }
    if (id % 10 != 9 && id != rows - 1) continue;
    databaseCommit(db);
    int32_t k = id / 10;
    if (databaseErrorGetter(db, 0)) {
      ErrorText(db, line);
      lib_printf("commit %d failed %s\n", k, line);
      failed++;
    } else {
      lib_printf("commit %d ok\n", k);
      for (int32_t i = pendingFrom; i <= id; ++i) committed[i] = 1;
      ok++;
    }
    pendingFrom = id + 1;
  }
  databaseClose(db);
  Report("closed", db);
  lib_printf("commits: %d succeeded, %d failed\n", ok, failed);

  lib_printf("Connect again: %d\n", QUILDatabaseConnect(db));
  Report("connected", db);
  static unsigned char seen[MOST_ROWS];
  int32_t count = 0, strangers = 0, twice = 0;
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id FROM t"));
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs), ++count) {
    void* field = cursorGetFieldByIndex(rs, 1);
    int32_t id = cursorFieldIntegerValueGetter(field, 0);
    RuntimeUnlockObject(field);
    if (id < 0 || id >= rows || !committed[id]) strangers++;
    else if (seen[id]++) twice++;
  }
  if (rs) RuntimeUnlockObject(rs);
  Report("read", db);
  int32_t missing = 0;
  for (int32_t id = 0; id < rows; ++id) missing += committed[id] && !seen[id];
  lib_printf("reopened: %d rows, %d missing of the committed, %d not committed, %d twice\n",
             count, missing, strangers, twice);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t Leave(const char* name, int32_t rows) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  char sql[300];
  int32_t refused = 0;
  for (int32_t id = 0; id < rows; ++id) {
    lib_sprintf(sql, "INSERT INTO t (id, name) VALUES (%d, 'left %06d ......................"
                     "..........................................................')",
                MOST_ROWS + id, id);
    refused += !Execute(db, sql);
  }
  lib_printf("left %d rows, %d refused\n", rows, refused);
  lib_fflush(0);
  /* Neither Commit nor Close: the object stays with the quit. */
  return 0;
}

static int32_t Bulk(const char* name, int32_t rows) {
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))");
  Execute(db, "INSERT INTO t (id, name) VALUES (1, 'one')");
  Execute(db, "INSERT INTO t (id, name) VALUES (2, 'two')");
  databaseCommit(db);
  Report("made", db);
  static char sql[1200];
  char line[1200];
  int32_t id = 10, failedAt = -1;
  for (; id < rows + 10 && failedAt < 0; ++id) {
    lib_sprintf(sql, "INSERT INTO t (id, name) VALUES (%d, 'bulk %06d ", id, id);
    for (int32_t k = 0; k < 980; ++k) lib_strcat(sql, ".");
    lib_strcat(sql, "')");
    if (!Execute(db, sql)) failedAt = id;
  }
  if (failedAt < 0) {
    lib_printf("no insert failed\n");
  } else {
    ErrorText(db, line);
    lib_printf("insert failed %s\n", line);
    Execute(db, "INSERT INTO t (id, name) VALUES (3, 'after')");
    Report("next insert", db);
  }
  databaseCommit(db);
  Report("commit", db);
  lib_printf("rows: %d\n", CountRows(db));
  Report("counted", db);
  Execute(db, "INSERT INTO t (id, name) VALUES (4, 'four')");
  databaseCommit(db);
  Report("small commit", db);
  lib_printf("rows: %d\n", CountRows(db));
  databaseClose(db);
  Report("closed", db);
  RuntimeUnlockObject(db);
  return 0;
}

/* The BLOB of row id: its own bytes, of a length of its own. */
static void BlobOf(int32_t id, char* text) {
  lib_sprintf(text, "blob %d:", id);
  for (int32_t k = 0; k < id % 7 + 3; ++k) lib_strcat(text, " bytes of its own");
}

static int32_t AddBlobRow(void* db, int32_t id) {
  char sql[400], blob[300];
  BlobOf(id, blob);
  lib_sprintf(sql, "INSERT INTO b (id, data) VALUES (%d, '%s')", id, blob);
  return Execute(db, sql);
}

static int32_t Blobs(const char* name, int32_t rows) {
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE b (id integer, data long varbinary, PRIMARY KEY (id))");
  for (int32_t id = 0; id < rows; ++id) AddBlobRow(db, id);
  databaseCommit(db);
  Report("made", db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t BlobsCheck(const char* name, int32_t rows) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Report("connected", db);
  AddBlobRow(db, rows);
  Report("added", db);
  databaseCommit(db);
  Report("committed", db);
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id, data FROM b"));
  int32_t count = 0, wrong = 0;
  char blob[300];
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs), ++count) {
    void* idField = cursorGetFieldByIndex(rs, 1);
    void* dataField = cursorGetFieldByIndex(rs, 2);
    const QNString* data = cursorFieldStringValueGetter(dataField, 0);
    BlobOf(cursorFieldIntegerValueGetter(idField, 0), blob);
    wrong += !QNTextEquals(Text(data), blob);
    RuntimeUnlockString(data);
    RuntimeUnlockObject(idField);
    RuntimeUnlockObject(dataField);
  }
  if (rs) RuntimeUnlockObject(rs);
  Report("read", db);
  lib_printf("rows: %d, with another's BLOB: %d\n", count, wrong);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static void ListIds(void* db) {
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id, name FROM t ORDER BY id"));
  lib_printf("ids:");
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
    void* field = cursorGetFieldByIndex(rs, 1);
    lib_printf(" %d", cursorFieldIntegerValueGetter(field, 0));
    RuntimeUnlockObject(field);
  }
  lib_printf("\n");
  if (rs) RuntimeUnlockObject(rs);
}

static int32_t Forked(const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))");
  Execute(db, "INSERT INTO t (id, name) VALUES (1, 'committed')");
  databaseCommit(db);
  Report("made", db);
  Execute(db, "INSERT INTO t (id, name) VALUES (2, 'pending')");
  lib_fflush(0);
  int pid = lib_fork();
  if (pid == 0) {
    lib_printf("child rows: %d\n", CountRows(db));
    Report("child read", db);
    Execute(db, "INSERT INTO t (id, name) VALUES (3, 'child')");
    Report("child insert", db);
    databaseCommit(db);
    Report("child commit", db);
    lib_fflush(0);
    /* The quit closes the database it inherited. */
    return 0;
  }
  int status = -1;
  lib_waitpid(pid, &status, 0);
  lib_printf("child ended: %d\n", status);
  Execute(db, "INSERT INTO t (id, name) VALUES (4, 'parent')");
  databaseCommit(db);
  Report("parent commit", db);
  databaseClose(db);
  Report("closed", db);
  lib_printf("Connect again: %d\n", QUILDatabaseConnect(db));
  Report("connected", db);
  ListIds(db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  return 0;
}

static int32_t OnRun(void* app, RuntimeArray* args) {
  int32_t count = RuntimeUBound(args) + 1;
  GetString1 get = (GetString1)args->descriptor->slot[0];
  const QNString* a[3] = {0, 0, 0};
  for (int32_t i = 0; i < 3 && i + 1 < count; ++i) a[i] = get(args, i + 1);  /* after the name */
  int32_t status = 2;
  if (count >= 3 && QNTextEquals(Text(a[0]), "hold")) status = Hold(Text(a[1]));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "open")) status = OpenOnly(Text(a[1]));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "create")) status = CreateOnly(Text(a[1]));
  else if (count >= 4 && QNTextEquals(Text(a[0]), "fill"))
    status = Fill(Text(a[1]), lib_atoi(Text(a[2])));
  else if (count >= 4 && QNTextEquals(Text(a[0]), "leave"))
    status = Leave(Text(a[1]), lib_atoi(Text(a[2])));
  else if (count >= 3 && QNTextEquals(Text(a[0]), "fork")) status = Forked(Text(a[1]));
  else if (count >= 4 && QNTextEquals(Text(a[0]), "blobs"))
    status = Blobs(Text(a[1]), lib_atoi(Text(a[2])));
  else if (count >= 4 && QNTextEquals(Text(a[0]), "blobs-check"))
    status = BlobsCheck(Text(a[1]), lib_atoi(Text(a[2])));
  else if (count >= 4 && QNTextEquals(Text(a[0]), "bulk"))
    status = Bulk(Text(a[1]), lib_atoi(Text(a[2])));
  else
    lib_printf("usage: hold NAME | open NAME | create NAME | fill NAME ROWS | leave NAME ROWS "
               "| bulk NAME ROWS | fork NAME | blobs NAME ROWS | blobs-check NAME ROWS\n");
  for (int32_t i = 0; i < 3; ++i)
    if (a[i]) RuntimeUnlockString(a[i]);
  lib_fflush(0);
  return status;
}

void AppMain(void) { QNRunConsoleApp(QN_STRING("DatabaseWriter"), (void*)OnRun); }
