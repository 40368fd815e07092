/* SELECT on a database file of the built-in engine, as compiled code runs
 * one: Database.SQLSelect with the statement text, the RecordSet's fields
 * by index, EOF, MoveNext, MoveFirst, MovePrevious, MoveLast, and the
 * Database's ErrorCode and ErrorMessage. Tables k (3 rows), p (4 rows) and
 * an empty one are made through the engine's table, their rows added with
 * DatabaseRecord. It prints what it sees; the end-to-end test compares. */
#include "QNDatabase.h"
#include "database/engine/EngineRecords.h"

/* AppMain builds small tables in a new database file and then runs a fixed list of statements
   against them, so the printed text depends on the order of the calls. Tables are made by calling
   the engine directly, while rows and statements go through the database object. Query and Scroll
   both obtain their result from Select, print either the error or the rows, and release the result
   themselves. Nothing is checked here, since the output is the whole result of the run. */
QN_LIBC(int, sprintf, (char*, const char*, ...));

/* A null string becomes empty text, so "%s" is never handed a null pointer. */
static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

/* Makes a two-column table without any SQL text. The column definitions form a linked list living
   on this stack frame, and the names are released only after CreateTable has returned. */
static void Table(void* db, const char* name, const char* c1, int32_t t1, const char* c2,
                  int32_t t2) {
  QNString* n1 = QNBuildText(c1);
  QNString* n2 = QNBuildText(c2);
  QNString* table = QNBuildText(name);
  /* The second column is declared before the first because the first holds its address; the list
     handed over starts at c1. */
  ColumnDefinition second = {0, (stringStorage*)n2, t2, 1};
  ColumnDefinition first = {&second, (stringStorage*)n1, t1, 1};
  DEZEvaDatabaseStruct* d = (DEZEvaDatabaseStruct*)db;
  d->engine->CreateTable(d->engineHandle, (stringStorage*)table, &first, 0, 0);
  RuntimeUnlockString(n1);
  RuntimeUnlockString(n2);
  RuntimeUnlockString(table);
}

/* A row of two columns; a null value leaves the column out (NULL). */
static void Row(void* db, const char* table, const char* c1, const char* v1, const char* c2,
                const char* v2) {
  void* record = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseRecord")));
  const char* names[2] = {c1, c2};
  const char* values[2] = {v1, v2};
  for (int i = 0; i < 2; i++) {
    if (!values[i]) continue;
    QNString* n = QNBuildText(names[i]);
    /* Values are given as text whatever the column's type, such as "10" for the double column
       price. */
    QNString* v = QNBuildText(values[i]);
    setDatabaseRecordColumn(record, n, v);
    RuntimeUnlockString(n);
    RuntimeUnlockString(v);
  }
  QNString* t = QNBuildText(table);
  databaseInsertRecord(db, t, record);
  RuntimeUnlockString(t);
  RuntimeUnlockObject(record);
}

static void PrintCurrent(void* rs) {
  int32_t n = cursorFieldCount(rs, 0);
  lib_printf(" ");
  for (int32_t i = 1; i <= n; i++) {
    /* Field indexes start at 1. The field and its string are both released on each pass. */
    void* field = cursorGetFieldByIndex(rs, i);
    const QNString* v = cursorFieldStringValueGetter(field, 0);
    lib_printf("%s%s", i > 1 ? "|" : "", Text(v));
    RuntimeUnlockString(v);
    RuntimeUnlockObject(field);
  }
}

/* The caller owns the result and must release it; null means the statement failed and the error is
   to be read from db. */
static void* Select(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  return rs;
}

/* The statement, its column names, its rows (or its error). */
static void Query(void* db, const char* sql) {
  lib_printf("%s\n", sql);
  void* rs = Select(db, sql);
  if (!rs) {
    QNPrintDatabaseError(db);
    return;
  }
  lib_printf("  columns:");
  for (int32_t i = 1; i <= cursorFieldCount(rs, 0); i++) {
    void* field = cursorGetFieldByIndex(rs, i);
    const QNString* name = cursorFieldNameGetter(field, 0);
    lib_printf(" %s", Text(name));
    RuntimeUnlockString(name);
    RuntimeUnlockObject(field);
  }
  lib_printf(" (RecordCount %d)\n  rows:", RecordSetRecordCount(rs));
  int32_t count = 0;
  /* The cap of 100 ends the loop even if EOF never comes. The largest result expected here is the
     cross join, 3 * 4 = 12 rows. */
  for (; !cursorEOFGetter(rs, 0) && count < 100; cursorMoveNext(rs), count++) PrintCurrent(rs);
  lib_printf("\n  %d rows\n", count);
  RuntimeUnlockObject(rs);
}

/* MoveLast, MovePrevious, MoveFirst and MoveNext on a result. */
static void Scroll(void* db, const char* sql) {
  lib_printf("scrolling %s\n ", sql);
  void* rs = Select(db, sql);
  if (!rs) {
    QNPrintDatabaseError(db);
    return;
  }
  CursorMoveLast(rs);
  lib_printf(" last:");
  PrintCurrent(rs);
  CursorMovePrev(rs);
  lib_printf(" previous:");
  PrintCurrent(rs);
  CursorMoveFirst(rs);
  lib_printf(" first:");
  PrintCurrent(rs);
  cursorMoveNext(rs);
  lib_printf(" next:");
  PrintCurrent(rs);
  lib_printf("\n");
  RuntimeUnlockObject(rs);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("shop.db");
  if (!item) return;
  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));

  Table(db, "k", "kid", kDbTypeInteger, "kind", kDbTypeText);
  Row(db, "k", "kid", "1", "kind", "fruit");
  Row(db, "k", "kid", "2", "kind", "nut");
  Row(db, "k", "kid", "3", "kind", "herb");
  Table(db, "p", "name", kDbTypeText, "price", kDbTypeDouble);
  Table(db, "q", "pkid", kDbTypeInteger, "qty", kDbTypeInteger);
  Row(db, "p", "name", "apple", "price", "10");
  /* The one row without a price, which the aggregate and "is null" queries below rely on. */
  Row(db, "p", "name", "pear", "price", 0);
  Row(db, "p", "name", "fig", "price", "20");
  Row(db, "p", "name", "walnut", "price", "40");
  Row(db, "q", "pkid", "1", "qty", "5");
  Row(db, "q", "pkid", "1", "qty", "7");
  Row(db, "q", "pkid", "2", "qty", "9");
  /* No kid is 5, and kid 3 has no row in q, so an equi-join has unmatched rows on both sides to
     drop. */
  Row(db, "q", "pkid", "5", "qty", "1");
  Table(db, "none", "n", kDbTypeInteger, "m", kDbTypeDouble);

  lib_printf("-- a cross join, the first table outermost\n");
  Query(db, "select kid, name from k, p");
  lib_printf("-- an equi-join with qualified columns, either way round\n");
  Query(db, "select k.kind, q.qty from k, q where k.kid = q.pkid");
  Query(db, "select k.kind, q.qty from k, q where q.pkid = k.kid and q.qty > 5");
  lib_printf("-- aggregates over a table, per group, over nothing\n");
  /* By SQL's rules count(*) takes in all 4 rows, but the others skip pear's NULL: sum 10 + 20 + 40
     = 70, average 70 / 3. */
  Query(db, "select count(*), min(price), max(price), sum(price), avg(price) from p");
  Query(db, "select pkid, count(*), sum(qty), avg(qty) from q group by pkid");
  Query(db, "select count(*), min(m), sum(n), avg(m) from none");
  Query(db, "select kind, count(*) from k, q where kid = pkid group by kind");
  lib_printf("-- the whole condition decides on each joined row\n");
  /* Kid 3 pairs with all 4 rows of q, and kids 1 and 2 each pair with qty 9, giving 6 rows.
     Applying either half to one table alone would lose some. */
  Query(db, "select kind, qty from k, q where kid = 3 or qty = 9");
  Query(db, "select name from p where name like '%a%' or price is null");
  Query(db, "select name from p where name not like '%a%' and price is not null");
  Query(db, "select pkid, qty from q where qty > pkid");
  lib_printf("-- an unqualified column on the right is resolved\n");
  /* The column name exists only in p, which is not in the FROM list, so it cannot be resolved. */
  Query(db, "select qty from k, q where kid = pkid and kind = name");
  Query(db, "select qty from k, q where pkid = kid and kid < 2");
  lib_printf("-- errors\n");
  Query(db, "select kid from k limit 5");
  Query(db, "select kid from k, k z");
  Query(db, "select kid from k where kid = nosuch");
  Query(db, "select nosuch from k");
  /* Only one column is selected, so position 3 is out of range. */
  Query(db, "select kid from k order by 3");
  Query(db,
        "select kid from k order by kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, "
        "kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, kid, "
        "kid, kid, kid, kid");
  {
    /* Holds 10 + 1024 * 6 + 7 = 6161 characters plus the terminator. The statement selects 1025
       columns, and a short label is printed in its place, which is why Query is not used. */
    static char many[8192] = "select kid";
    for (int i = 0; i < 1024; i++) lib_strcat(many, ", kind");
    lib_strcat(many, " from k");
    lib_printf("select kid, kind (1024 times) from k\n");
    void* rs = Select(db, many);
    if (!rs) QNPrintDatabaseError(db);
    RuntimeUnlockObject(rs);
  }
  lib_printf("-- scrolling lands on the right rows\n");
  /* With rows in insertion order the join gives fruit|5, fruit|7, nut|9, so the four moves land on
     nut|9, fruit|7, fruit|5 and fruit|7. */
  Scroll(db, "select kind, qty from k, q where kid = pkid");
  Scroll(db, "select pkid, sum(qty) from q group by pkid");
  Scroll(db, "select name from p order by price desc");

  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
