/* How the database reads SQL text, as compiled code meets it through
 * Database.SQLExecute and SQLSelect on a database file of the built-in
 * engine: statements with text the reader does not understand (LIMIT,
 * HAVING, arithmetic, a second sort direction, parameters, a second row of
 * VALUES, a column named twice, ROLLBACK TO) fail with ErrorCode 200 and the
 * position, and change nothing; LIKE in UTF-8 text takes one character for
 * "_", whether the statement is UTF-8 or UTF-16 and whether the row came
 * from a statement or a DatabaseRecord; a table of 256 columns is refused
 * with the limit, one of 255 is made and read. Prints what it sees; the
 * end-to-end test compares. */
#include "QNDatabase.h"

QN_LIBC(int, sprintf, (char*, const char*, ...));

void* GetEncodingsObject(void);
void* EncodingsGetFromCode(void* module, int32_t code);
const QNString* StringConvertEncoding(const QNString* text, void* encoding);

/* A UTF-8 string constant, as the dialect's compiler leaves its texts. */
#define U8(text) QN_STRING_IN(text, sizeof(text) - 1, QN_ENCODING_UTF8)

static void* gDb;

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

/* The statement as compiled code passes it: shown by its label. */
static void ExecuteText(const QNString* sql, const char* label) {
  lib_printf("%s\n", label);
  databaseSQLExecute(gDb, sql);
  QNPrintDatabaseError(gDb);
}

static void Execute(const QNString* sql) { ExecuteText(sql, Text(sql)); }

/* The rows of a SELECT, values joined by "|", "(null)" for none. */
static void QueryText(const QNString* sql, const char* label) {
  lib_printf("%s\n", label);
  void* rs = databaseSQLSelect(gDb, sql);
  if (!rs) {
    QNPrintDatabaseError(gDb);
    return;
  }
  int32_t count = QNPrintRows(rs, 100);
  lib_printf("\n  %d rows\n", count);
  RuntimeUnlockObject(rs);
}

static void Query(const QNString* sql) { QueryText(sql, Text(sql)); }

/* The same statement in UTF-16, as a UTF-16 string of the dialect. */
static const QNString* InUTF16(const QNString* sql) {
  return StringConvertEncoding(sql, EncodingsGetFromCode(GetEncodingsObject(), QN_ENCODING_UTF16));
}

/* CREATE TABLE name (c1 integer, ..., cN integer). */
static void CreateWide(const char* name, int32_t columns) {
  static char sql[8192];
  char label[64];
  lib_sprintf(sql, "CREATE TABLE %s (", name);
  for (int32_t i = 1; i <= columns; i++) {
    char column[24];
    lib_sprintf(column, "%sc%d integer", i > 1 ? ", " : "", i);
    lib_strcat(sql, column);
  }
  lib_strcat(sql, ")");
  lib_sprintf(label, "CREATE TABLE %s (c1 integer, ..., c%d integer)", name, columns);
  QNString* text = QNBuildText(sql);
  ExecuteText(text, label);
  RuntimeUnlockString(text);
}

static void Unread(void) {
  lib_printf("-- text the reader does not understand: an error, and nothing runs\n");
  Query(U8("select id from fruit where qty > 1 limit 1"));
  Query(U8("select qty, count(*) from fruit group by qty having count(*) > 1"));
  Query(U8("select id from fruit where qty = id + 1"));
  Query(U8("select id from fruit order by id asc desc"));
  Query(U8("select id from fruit where qty = ?"));
  Query(U8("select id from fruit where qty = :p"));
  Query(U8("select id from fruit where qty = -"));
  Query(U8("select id from fruit where qty = --1"));
  Query(U8("select id from fruit where qty = 1.2.3"));
  Query(U8("select id from fruit where name = 'caf\xC3\xA9' limit 1"));
  Execute(U8("insert into fruit (id, name) values (5, 'fig') (6, 'kiwi')"));
  Execute(U8("insert into fruit (id, name, name) values (5, 'fig', 'lime')"));
  Execute(U8("insert into fruit (id, qty) values (5, ?)"));
  Execute(U8("update fruit set qty = 0 where id = 1 limit 1"));
  Execute(U8("update fruit set qty = qty + 1"));
  Execute(U8("delete from fruit where qty = :p"));
  Execute(U8("rollback to savepoint s"));
  Query(U8("select id, name, qty from fruit order by id"));
}

static void Like(void) {
  lib_printf("-- LIKE takes a character for _\n");
  Query(U8("select id from fruit where name like 'caf_'"));
  const QNString* wide = InUTF16(U8("select id from fruit where name like 'caf_'"));
  QueryText(wide, "(UTF-16) select id from fruit where name like 'caf_'");
  RuntimeUnlockString(wide);
  Query(U8("select id from fruit where name like '_____'"));
  Query(U8("select id from fruit where name like 'x%__'"));
  Query(U8("select id from fruit where upper(name) like 'CAF\xC3\x89'"));
  void* record = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseRecord")));
  setDatabaseRecordIntegerColumn(record, QN_STRING("id"), 5);
  setDatabaseRecordColumn(record, QN_STRING("name"), U8("th\xC3\xA9"));
  databaseInsertRecord(gDb, QN_STRING("fruit"), record);
  RuntimeUnlockObject(record);
  lib_printf("DatabaseRecord id 5, name th\xC3\xA9\n");
  QNPrintDatabaseError(gDb);
  Query(U8("select id, name from fruit where name like 'th_'"));
  wide = InUTF16(U8("delete from fruit where name like '_____' or name like 'x%__'"));
  ExecuteText(wide, "(UTF-16) delete from fruit where name like '_____' or name like 'x%__'");
  RuntimeUnlockString(wide);
  Query(U8("select id, name from fruit order by id"));
}

/* trim, the function the recipe for an SQL function added: the blanks off
 * both ends of a column's text before it is compared, in the rows SELECT,
 * UPDATE and DELETE find alike. */
static void Trim(void) {
  lib_printf("-- trim\n");
  Execute(U8("insert into fruit (id, name, qty) values (6, '  fig ', 1)"));
  Query(U8("select id from fruit where trim(name) = 'fig'"));
  Query(U8("select id from fruit where name = 'fig'"));
  Execute(U8("update fruit set qty = 2 where trim(name) = 'fig'"));
  Query(U8("select id, qty from fruit where id = 6"));
  Execute(U8("delete from fruit where trim(name) = 'fig'"));
  Query(U8("select count(*) from fruit where id = 6"));
}

static void Columns(void) {
  lib_printf("-- a table has at most 255 columns\n");
  CreateWide("wide", 256);
  CreateWide("wide", 300);
  CreateWide("wide", 255);
  Execute(U8("alter table wide add column more integer"));
  Execute(U8("insert into wide (c1, c128, c255) values (1, 128, 255)"));
  Query(U8("select c1, c128, c255 from wide"));
  void* rs = databaseSQLSelect(gDb, U8("select * from wide"));
  lib_printf("select * from wide\n  %d columns\n", rs ? cursorFieldCount(rs, 0) : -1);
  if (!rs) QNPrintDatabaseError(gDb);
  RuntimeUnlockObject(rs);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("reading.db");
  if (!item) return;
  gDb = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(gDb));
  Execute(U8("create table fruit (id integer not null, name varchar(20), qty integer, "
             "primary key (id))"));
  Execute(U8("insert into fruit (id, name, qty) values (1, 'caf\xC3\xA9', 5)"));
  Execute(U8("insert into fruit (id, name, qty) values (2, 'cafe', 3)"));
  Execute(U8("insert into fruit (id, name, qty) values (3, 'caf\xC3\xA9s', 1)"));
  Execute(U8("commit"));
  /* Not committed: a ROLLBACK TO that rolled back everything would lose it. */
  Execute(U8("insert into fruit (id, name, qty) values (4, 'x\xE2\x82\xAC', 2)"));
  Unread();
  Like();
  Trim();
  Columns();
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
