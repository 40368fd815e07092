/* A database file of the built-in engine, as compiled code uses one: a
 * QUILDatabaseOldFormat on a FolderItem beside the application, a table
 * with a primary key made through the Database's engine table (as the SQL
 * front end does it), 1,000 rows added with DatabaseRecord (one with a
 * BLOB of 2,000,001 bytes of every byte value), the refusals of a
 * duplicate key and a missing NOT NULL column, rows read back through
 * RecordSets with conditions as the front end hands them over, a row
 * edited through its RecordSet, and the file closed, opened again with
 * Connect and finally replaced by an empty database, in the working
 * folder. It prints what it
 * sees; the end-to-end test compares. */
#include "QNDatabase.h"
#include "database/engine/BoundCondition.h"
#include "database/engine/EngineRecords.h"

QN_LIBC(void*, malloc, (unsigned int));
QN_LIBC(void, free, (void*));
QN_LIBC(int, sprintf, (char*, const char*, ...));

#define ROWS 1000
#define BIG_ROW 7
#define BIG_LENGTH 2000001

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }
static int32_t Length(const QNString* s) { return s ? s->mLength : 0; }

static void PrintError(const char* what, void* db) {
  const QNString* message = databaseErrorStringGetter(db, 0);
  lib_printf("%s: ErrorCode %d \"%s\"\n", what, databaseErrorCodeGetter(db, 0), Text(message));
  RuntimeUnlockString(message);
}

static unsigned char BigByte(int32_t i) { return (unsigned char)((i * 7 + i / 251) & 0xFF); }

/* Whether the text is the big BLOB, byte for byte. */
static int IsBigBlob(const QNString* s) {
  if (Length(s) != BIG_LENGTH) return 0;
  const unsigned char* b = (const unsigned char*)QN_TEXT(s);
  for (int32_t i = 0; i < BIG_LENGTH; ++i)
    if (b[i] != BigByte(i)) return 0;
  return 1;
}

static DEZEvaDatabaseStruct* Engine(void* db) { return (DEZEvaDatabaseStruct*)db; }

/* people: id integer primary key, name varchar not null, born date,
 * photo long varbinary. */
static void CreatePeople(void* db) {
  ColumnDefinition photo = {0, (stringStorage*)QN_STRING("photo"), kDbTypeLongVarBinary, 1};
  ColumnDefinition born = {&photo, (stringStorage*)QN_STRING("born"), kDbTypeDate, 1};
  ColumnDefinition name = {&born, (stringStorage*)QN_STRING("name"), kDbTypeText, 0};
  ColumnDefinition id = {&name, (stringStorage*)QN_STRING("id"), kDbTypeInteger, 1};
  static const uint8_t key[] = {0};
  DEZEvaDatabaseStruct* d = Engine(db);
  d->engine->CreateTable(d->engineHandle, (stringStorage*)QN_STRING("people"), &id, key, 1);
  PrintError("CreateTable people", db);
}

static void Insert(void* db, int32_t id, const QNString* name, const QNString* born,
                   const QNString* photo) {
  void* record = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseRecord")));
  setDatabaseRecordIntegerColumn(record, QN_STRING("id"), id);
  if (name) setDatabaseRecordColumn(record, QN_STRING("name"), name);
  if (born) setDatabaseRecordColumn(record, QN_STRING("born"), born);
  if (photo) SetDatabaseRecordBlobColumn(record, QN_STRING("photo"), photo);
  databaseInsertRecord(db, QN_STRING("people"), record);
  RuntimeUnlockObject(record);
}

/* A RecordSet over the columns of people that a condition keeps. */
static void* Select(void* db, const QNString* column, SqlBoundCondition* where) {
  ColumnNameNode names = {0, (stringStorage*)column};
  DEZEvaDatabaseStruct* d = Engine(db);
  return d->engine->OpenTableCursor(d->engineHandle, (stringStorage*)QN_STRING("people"), &names,
                                    where);
}

static void PrintRows(const char* what, void* db, SqlBoundCondition* where) {
  void* rs = Select(db, QN_STRING("*"), where);
  lib_printf("%s:", what);
  int32_t count = 0;
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs), ++count) {
    void* id = cursorGetFieldByName(rs, QN_STRING("id"));
    void* name = cursorGetFieldByName(rs, QN_STRING("name"));
    const QNString* n = cursorFieldStringValueGetter(name, 0);
    if (count < 6) lib_printf(" %d/%s", cursorFieldIntegerValueGetter(id, 0), Text(n));
    RuntimeUnlockString(n);
    RuntimeUnlockObject(id);
    RuntimeUnlockObject(name);
  }
  lib_printf("%s (%d rows)\n", count > 6 ? " ..." : "", count);
  if (rs) RuntimeUnlockObject(rs);
}

/* Reads every row: how many, whether each has its own name, and the BLOBs. */
static void CheckAllRows(void* db) {
  void* rs = Select(db, QN_STRING("*"), 0);
  int32_t count = 0, namesRight = 0, smallBlobs = 0, big = 0;
  char expected[32];
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs), ++count) {
    void* id = cursorGetFieldByName(rs, QN_STRING("id"));
    void* name = cursorGetFieldByName(rs, QN_STRING("name"));
    void* photo = cursorGetFieldByName(rs, QN_STRING("photo"));
    int32_t i = cursorFieldIntegerValueGetter(id, 0);
    const QNString* n = cursorFieldStringValueGetter(name, 0);
    const QNString* p = cursorFieldStringValueGetter(photo, 0);
    lib_sprintf(expected, i % 10 == 0 ? "a%d" : "n%d", i);
    if (QNTextEquals(Text(n), expected)) ++namesRight;
    if (i == BIG_ROW) big = IsBigBlob(p);
    lib_sprintf(expected, "photo %d", i);
    if (i % 100 == 1 && QNTextEquals(Text(p), expected)) ++smallBlobs;
    RuntimeUnlockString(n);
    RuntimeUnlockString(p);
    RuntimeUnlockObject(id);
    RuntimeUnlockObject(name);
    RuntimeUnlockObject(photo);
  }
  lib_printf("all rows: %d rows, %d with their own name, %d small BLOBs, big BLOB %s\n", count,
             namesRight, smallBlobs, big ? "byte-exact" : "WRONG");
  if (rs) RuntimeUnlockObject(rs);
}

static void PrintSchema(void* db) {
  void* rs = databaseFieldSchema(db, QN_STRING("people"));
  lib_printf("FieldSchema people:\n");
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
    lib_printf(" ");
    for (int32_t i = 1; i <= 5; ++i) {
      void* f = cursorGetFieldByIndex(rs, i);
      const QNString* v = cursorFieldStringValueGetter(f, 0);
      lib_printf(" %s", Text(v));
      RuntimeUnlockString(v);
      RuntimeUnlockObject(f);
    }
    lib_printf("\n");
  }
  if (rs) RuntimeUnlockObject(rs);
}

static int32_t TableCount(void* db) {
  void* rs = databaseTableSchema(db);
  int32_t n = 0;
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) ++n;
  if (rs) RuntimeUnlockObject(rs);
  return n;
}

static SqlBoundCondition Compare(int32_t op, const QNString* column, const QNString* value) {
  SqlBoundCondition c = {0, 0, op, kSqlNoFunction, (stringStorage*)column, (stringStorage*)value};
  return c;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  /* In the working folder, which the test driver makes for the run. */
  void* item = QNWorkingFolderItem("people.db");
  if (!item) return;

  void* db = RuntimeNewObject(RuntimeLookupClass(QN_STRING("QUILDatabaseOldFormat")));
  lib_printf("Connect without a file: %d\n", QUILDatabaseConnect(db));
  PrintError("  then", db);
  RuntimeUnlockObject(db);

  db = QNDatabaseOn(item);
  lib_printf("Connect before the file exists: %d\n", QUILDatabaseConnect(db));
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  CreatePeople(db);

  char* bytes = (char*)lib_malloc(BIG_LENGTH);
  for (int32_t i = 0; i < BIG_LENGTH; ++i) bytes[i] = (char)BigByte(i);
  QNString* big = QUILBuildString(bytes, BIG_LENGTH);
  lib_free(bytes);
  char text[32], date[16], photo[32];
  int32_t refused = 0;
  for (int32_t i = 1; i <= ROWS; ++i) {
    lib_sprintf(text, i % 10 == 0 ? "a%d" : "n%d", i);
    lib_sprintf(date, "%d-%d-%d", 1950 + i % 60, 1 + i % 12, 1 + i % 28);
    lib_sprintf(photo, "photo %d", i);
    QNString* name = QNBuildText(text);
    QNString* born = QNBuildText(date);
    QNString* small = QNBuildText(photo);
    Insert(db, i, name, i % 3 ? born : 0, i == BIG_ROW ? big : i % 100 == 1 ? small : 0);
    if (databaseErrorCodeGetter(db, 0)) ++refused;
    RuntimeUnlockString(name);
    RuntimeUnlockString(born);
    RuntimeUnlockString(small);
  }
  RuntimeUnlockString(big);
  lib_printf("inserted %d rows, %d refused\n", ROWS, refused);
  Insert(db, 5, QN_STRING("again"), 0, 0);
  PrintError("id 5 again", db);
  Insert(db, 1001, 0, QN_STRING("2001-01-01"), 0);
  PrintError("no name", db);
  Insert(db, 1002, QN_STRING("late"), QN_STRING("2001-13"), 0);
  PrintError("a date without its day", db);
  databaseCommit(db);

  CheckAllRows(db);
  SqlBoundCondition like = Compare(kSqlLike, QN_STRING("name"), QN_STRING("a%"));
  PrintRows("name like 'a%'", db, &like);
  SqlBoundCondition noDate = Compare(kSqlIsNull, QN_STRING("born"), 0);
  SqlBoundCondition small = Compare(kSqlLess, QN_STRING("id"), QN_STRING("10"));
  SqlBoundCondition both = {&noDate, &small, kSqlAnd, 0, 0, 0};
  PrintRows("born is null and id < 10", db, &both);
  SqlBoundCondition after = Compare(kSqlGreater, QN_STRING("born"), QN_STRING("2008-12-20"));
  PrintRows("born > '2008-12-20'", db, &after);
  SqlBoundCondition half = Compare(kSqlGreater, QN_STRING("id"), QN_STRING("998.5"));
  PrintRows("id > 998.5", db, &half);

  /* An edit through a RecordSet, as the dialect's rs.Edit / rs.Update. */
  SqlBoundCondition three = Compare(kSqlEqual, QN_STRING("id"), QN_STRING("3"));
  void* rs = Select(db, QN_STRING("*"), &three);
  void* name = cursorGetFieldByName(rs, QN_STRING("name"));
  cursorEdit(rs);
  cursorFieldStringValueSetter(name, 0, QN_STRING("renamed"));
  cursorUpdate(rs);
  PrintError("Update of id 3", db);
  RuntimeUnlockObject(name);
  cursorClose(rs);
  RuntimeUnlockObject(rs);
  databaseClose(db);
  RuntimeUnlockObject(db);

  db = QNDatabaseOn(item);
  unsigned char connected = QUILDatabaseConnect(db);
  lib_printf("Connect again: %d, %d table\n", connected, TableCount(db));
  PrintRows("id = 3", db, &three);
  SqlBoundCondition bigRow = Compare(kSqlEqual, QN_STRING("id"), QN_STRING("7"));
  rs = Select(db, QN_STRING("photo"), &bigRow);
  void* field = cursorGetFieldByIndex(rs, 1);
  const QNString* value = cursorFieldStringValueGetter(field, 0);
  lib_printf("photo of id 7: %d bytes, %s\n", Length(value),
             IsBigBlob(value) ? "byte-exact" : "WRONG");
  RuntimeUnlockString(value);
  RuntimeUnlockObject(field);
  RuntimeUnlockObject(rs);
  PrintSchema(db);

  unsigned char created = QUILDatabaseCreateDatabaseFile(db);
  lib_printf("CreateDatabaseFile over it: %d, %d tables\n", created, TableCount(db));
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
