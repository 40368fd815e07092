/* A RecordSet of the built-in engine read twice, as compiled code does it:
 * While Not rs.EOF ... rs.MoveNext to the end, then rs.MoveFirst and the
 * same loop again, which must give the same rows; MoveLast and
 * MovePrevious from behind the end; and an empty result, which stays at
 * its end whatever the move. It prints what it sees; the end-to-end test
 * compares. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(unsigned int, strlen, (const char*));
QN_LIBC(char*, getcwd, (char*, unsigned int));
QN_LIBC(char*, strcat, (char*, const char*));

void RuntimeUnlockString(const QNString* s);
void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
QNString* QUILBuildString(const char* bytes, int32_t length);

void QUILDatabaseFolderItemSetter(void* db, int32_t unused, void* item);
unsigned char QUILDatabaseCreateDatabaseFile(void* db);
int32_t databaseErrorCodeGetter(void* db, int32_t unused);
void databaseSQLExecute(void* db, const QNString* statement);
void* databaseSQLSelect(void* db, const QNString* statement);
void databaseClose(void* db);

void cursorMoveNext(void* rs);
void CursorMovePrev(void* rs);
void CursorMoveFirst(void* rs);
void CursorMoveLast(void* rs);
unsigned char cursorEOFGetter(void* rs, int32_t unused);
unsigned char cursorBOFGetter(void* rs, int32_t unused);
void* cursorGetFieldByName(void* rs, const QNString* name);
const QNString* cursorFieldStringValueGetter(void* field, int32_t unused);

static QNString* Build(const char* text) { return QUILBuildString(text, (int32_t)lib_strlen(text)); }

static void Execute(void* db, const char* sql) {
  QNString* text = Build(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  if (databaseErrorCodeGetter(db, 0)) lib_printf("error %d: %s\n", databaseErrorCodeGetter(db, 0), sql);
}

static void* Select(void* db, const char* sql) {
  QNString* text = Build(sql);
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
  QNString* column = Build("name");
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
  char path[4096];
  if (!lib_getcwd(path, sizeof path - 16)) return;
  lib_strcat(path, "/moves.db");
  QNString* pathText = Build(path);
  void* item = RuntimeGetFolderItem(pathText, 0);
  RuntimeUnlockString(pathText);
  void* db = RuntimeNewObject(RuntimeLookupClass(QN_STRING("QUILDatabaseOldFormat")));
  QUILDatabaseFolderItemSetter(db, 0, item);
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
