/* A database file that cannot be used, as compiled code meets it: Connect
 * on files that are not databases (missing, a folder, empty, text, only a
 * header, cut short, a bad flag or format version) answers False with its
 * ErrorCode and ErrorMessage; a file a second Database object opens while
 * the first has it open is refused, and CreateDatabaseFile does not empty
 * it; every call on a Database that is not connected sets an error; a
 * read-only file is read, and every change to it is refused with an error
 * that says so, its rows unchanged. It prints what it sees; the
 * end-to-end test compares. */
#include "QNDatabase.h"

QN_LIBC(char*, strcpy, (char*, const char*));
QN_LIBC(void*, fopen, (const char*, const char*));
QN_LIBC(unsigned int, fread, (void*, unsigned int, unsigned int, void*));
QN_LIBC(unsigned int, fwrite, (const void*, unsigned int, unsigned int, void*));
QN_LIBC(int, fclose, (void*));
QN_LIBC(int, mkdir, (const char*, unsigned int));
QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, close, (int));
QN_LIBC(int, ioctl, (int, unsigned long, ...));
QN_LIBC(unsigned int, geteuid, (void));
QN_LIBC(int, chmod, (const char*, unsigned int));

/* The immutable attribute (i386 ioctl numbers): root writes through file
 * permissions. */
#define GET_FLAGS 0x80046601u
#define SET_FLAGS 0x40046602u
#define IMMUTABLE 0x10

static char folder[4000];
static char pathBuffer[4200];
static unsigned char sample[64 + 8 * 8192];
static unsigned int sampleLength;

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

static const char* PathOf(const char* name) {
  lib_strcpy(pathBuffer, folder);
  lib_strcat(pathBuffer, "/");
  lib_strcat(pathBuffer, name);
  return pathBuffer;
}

static void PrintError(void* db) {
  const QNString* message = databaseErrorStringGetter(db, 0);
  lib_printf("  Error %d, %d \"%s\"\n", databaseErrorGetter(db, 0), databaseErrorCodeGetter(db, 0),
             Text(message));
  RuntimeUnlockString(message);
}

static void Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  lib_printf("%s\n", sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  PrintError(db);
}

/* The rows of t as "id/name ...", or the error. */
static void PrintRows(void* db) {
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id, name FROM t ORDER BY id"));
  lib_printf("rows:");
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
    for (int32_t i = 1; i <= 2; ++i) {
      void* field = cursorGetFieldByIndex(rs, i);
      const QNString* v = cursorFieldStringValueGetter(field, 0);
      lib_printf(i == 1 ? " %s" : "/%s", Text(v));
      RuntimeUnlockString(v);
      RuntimeUnlockObject(field);
    }
  }
  lib_printf("\n");
  if (rs) RuntimeUnlockObject(rs);
  else PrintError(db);
}

static int WriteFile(const char* name, const unsigned char* bytes, unsigned int n) {
  void* f = lib_fopen(PathOf(name), "wb");
  if (!f) return 0;
  int ok = lib_fwrite(bytes, 1, n, f) == n;
  return lib_fclose(f) == 0 && ok;
}

/* A database "good.db" with the table t and two rows, and its bytes. */
static void MakeSample(void) {
  void* db = QNDatabaseFile("good.db");
  QUILDatabaseCreateDatabaseFile(db);
  Execute(db, "CREATE TABLE t (id integer, name varchar, PRIMARY KEY (id))");
  Execute(db, "INSERT INTO t (id, name) VALUES (1, 'one')");
  Execute(db, "INSERT INTO t (id, name) VALUES (2, 'two')");
  databaseCommit(db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  void* f = lib_fopen(PathOf("good.db"), "rb");
  sampleLength = f ? lib_fread(sample, 1, sizeof sample, f) : 0;
  if (f) lib_fclose(f);
  lib_printf("sample: %u bytes\n", sampleLength);
}

static void Connect(const char* what, const char* name) {
  void* db = QNDatabaseFile(name);
  lib_printf("Connect %s: %d\n", what, QUILDatabaseConnect(db));
  PrintError(db);
  RuntimeUnlockObject(db);
}

static void FailedOpens(void) {
  lib_printf("-- files that are no database to open\n");
  static unsigned char copy[sizeof sample];
  for (unsigned int i = 0; i < sampleLength; ++i) copy[i] = sample[i];
  Connect("a missing file", "missing.db");
  lib_mkdir(PathOf("folder.db"), 0755);
  Connect("a folder", "folder.db");
  WriteFile("empty.db", copy, 0);
  Connect("an empty file", "empty.db");
  WriteFile("text.db", (const unsigned char*)"Dear diary, today nothing happened.\n", 36);
  Connect("a text file", "text.db");
  WriteFile("header.db", copy, 64);
  Connect("a header alone", "header.db");
  WriteFile("cut.db", copy, 40);
  Connect("a file cut in its header", "cut.db");
  WriteFile("short.db", copy, 64 + 8192 + 100);
  Connect("a file cut after its first block", "short.db");
  copy[15] = 3; /* 0, 1 and 2 are the flags a file may hold */
  WriteFile("flag.db", copy, sampleLength);
  Connect("a bad transaction flag", "flag.db");
  copy[15] = 0;
  copy[7] = 2;
  WriteFile("version.db", copy, sampleLength);
  Connect("format version 2", "version.db");
}

static void TwoOpeners(void) {
  lib_printf("-- two Database objects on one file\n");
  void* first = QNDatabaseFile("good.db");
  lib_printf("first Connect: %d\n", QUILDatabaseConnect(first));
  Execute(first, "INSERT INTO t (id, name) VALUES (3, 'three')");
  void* second = QNDatabaseFile("good.db");
  lib_printf("second Connect: %d\n", QUILDatabaseConnect(second));
  PrintError(second);
  lib_printf("second CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(second));
  PrintError(second);
  PrintRows(first);
  databaseCommit(first);
  databaseClose(first);
  lib_printf("second Connect after the first closed: %d\n", QUILDatabaseConnect(second));
  PrintRows(second);
  databaseClose(second);
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
}

static void NotConnected(void) {
  lib_printf("-- calls on a Database that is not connected\n");
  void* db = QNDatabaseFile("missing.db");
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  Execute(db, "INSERT INTO t (id, name) VALUES (9, 'nine')");
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT * FROM t"));
  lib_printf("SQLSelect: %s\n", rs ? "a RecordSet" : "nil");
  PrintError(db);
  void* record = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseRecord")));
  setDatabaseRecordColumn(record, QN_STRING("name"), QN_STRING("x"));
  databaseInsertRecord(db, QN_STRING("t"), record);
  lib_printf("InsertRecord\n");
  PrintError(db);
  RuntimeUnlockObject(record);
  void* schema = databaseTableSchema(db);
  lib_printf("TableSchema: %s\n", schema ? "a RecordSet" : "nil");
  PrintError(db);
  databaseCommit(db);
  lib_printf("Commit\n");
  PrintError(db);
  databaseRollback(db);
  lib_printf("Rollback\n");
  PrintError(db);
  RuntimeUnlockObject(db);
}

/* Makes the file unwritable (or writable again): by its permissions, and
 * for root, who writes anyway, by the immutable attribute. */
static int Unwritable(const char* name, int on) {
  if (lib_geteuid() != 0) return lib_chmod(PathOf(name), on ? 0444 : 0644) == 0;
  int fd = lib_open(PathOf(name), 0);
  int flags = 0;
  int ok = fd >= 0 && lib_ioctl(fd, GET_FLAGS, &flags) == 0;
  flags = on ? flags | IMMUTABLE : flags & ~IMMUTABLE;
  ok = ok && lib_ioctl(fd, SET_FLAGS, &flags) == 0;
  if (fd >= 0) lib_close(fd);
  return ok;
}

static void ReadOnly(void) {
  lib_printf("-- a read-only database file\n");
  if (!Unwritable("good.db", 1)) {
    lib_printf("the file cannot be made unwritable\n");
    return;
  }
  void* db = QNDatabaseFile("good.db");
  lib_printf("Connect: %d\n", QUILDatabaseConnect(db));
  PrintError(db);
  PrintRows(db);
  Execute(db, "INSERT INTO t (id, name) VALUES (4, 'four')");
  Execute(db, "UPDATE t SET name = 'uno' WHERE id = 1");
  Execute(db, "DELETE FROM t WHERE id = 2");
  Execute(db, "CREATE TABLE u (a integer)");
  Execute(db, "ALTER TABLE t ADD COLUMN note varchar");
  void* record = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseRecord")));
  setDatabaseRecordColumn(record, QN_STRING("id"), QN_STRING("5"));
  databaseInsertRecord(db, QN_STRING("t"), record);
  lib_printf("InsertRecord\n");
  PrintError(db);
  RuntimeUnlockObject(record);
  Execute(db, "COMMIT");
  PrintRows(db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  Unwritable("good.db", 0);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  if (!lib_getcwd(folder, sizeof folder)) return;
  MakeSample();
  FailedOpens();
  TwoOpeners();
  NotConnected();
  ReadOnly();
  RuntimeExit();
}
