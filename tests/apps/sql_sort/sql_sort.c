/* ORDER BY and GROUP BY over more text than a sort holds in memory, as
 * compiled code runs them: 2,000 rows of 400-byte texts (800 KB, more than
 * the sort's 640,000 bytes, so the sorted rows go through a run file on
 * disk and are merged there) inserted in a shuffled order with
 * Database.SQLExecute, read back sorted both ways with SQLSelect and
 * checked row by row; then one text of 700,000 bytes, bigger than the
 * whole budget, which must come back whole. It prints what it sees; the
 * end-to-end test compares. */
#include "QNDatabase.h"

QN_LIBC(int, sprintf, (char*, const char*, ...));
QN_LIBC(int, strcmp, (const char*, const char*));
QN_LIBC(int, strncmp, (const char*, const char*, unsigned int));
QN_LIBC(char*, strcpy, (char*, const char*));
QN_LIBC(void*, malloc, (unsigned int));
QN_LIBC(void, free, (void*));
QN_LIBC(int, atoi, (const char*));

enum { kRows = 2000, kTextBytes = 400, kBigBytes = 700000 };

static int Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  int32_t code = databaseErrorCodeGetter(db, 0);
  if (code) {
    const QNString* message = databaseErrorStringGetter(db, 0);
    lib_printf("  error %d \"%s\"\n", code, message ? QN_TEXT(message) : "");
    RuntimeUnlockString(message);
  }
  return code == 0;
}

/* Field i of the current row as text (a new reference). */
static const QNString* Field(void* rs, int32_t i) {
  void* field = cursorGetFieldByIndex(rs, i);
  const QNString* v = cursorFieldStringValueGetter(field, 0);
  RuntimeUnlockObject(field);
  return v;
}

/* Row i's text: its number, then letters that make the order differ from
 * the numbers' ("r0123-" + 394 letters starting at (i * 11) % 26). */
static void RowText(int32_t i, char* text) {
  int32_t start = lib_sprintf(text, "%c%05d-", 'a' + (i * 11) % 26, i);
  for (int32_t j = start; j < kTextBytes; j++) text[j] = (char)('a' + (i + j) % 26);
  text[kTextBytes] = 0;
}

/* Walks the rows of an ORDER BY on the text column: each must follow the
 * one before in the direction asked, all numbers must be there once. */
static void CheckSorted(void* db, const char* sql, int descending) {
  lib_printf("%s\n", sql);
  QNString* text = QNBuildText(sql);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  if (!rs) {
    lib_printf("  error %d\n", databaseErrorCodeGetter(db, 0));
    return;
  }
  static char previous[kTextBytes + 1], expected[kTextBytes + 1];
  static unsigned char seen[kRows];
  int32_t rows = 0, inOrder = 1, whole = 1, missing = 0;
  long bytes = 0;
  char first[7] = "", last[7] = "";
  for (int32_t i = 0; i < kRows; i++) seen[i] = 0;
  for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs), rows++) {
    const QNString* n = Field(rs, 1);
    const QNString* body = Field(rs, 2);
    int32_t number = n ? lib_atoi(QN_TEXT(n)) : -1;
    const char* b = body ? QN_TEXT(body) : "";
    bytes += body ? body->mLength : 0;
    if (number >= 0 && number < kRows) {
      seen[number]++;
      RowText(number, expected);
      if (lib_strcmp(expected, b) != 0) whole = 0;
    }
    if (rows > 0 && (descending ? lib_strcmp(previous, b) <= 0 : lib_strcmp(previous, b) >= 0))
      inOrder = 0;
    lib_strcpy(previous, b);
    for (int k = 0; k < 6; k++) last[k] = b[k];
    last[6] = 0;
    if (rows == 0) lib_strcpy(first, last);
    RuntimeUnlockString(n);
    RuntimeUnlockString(body);
  }
  for (int32_t i = 0; i < kRows; i++) missing += seen[i] != 1;
  lib_printf("  %d rows, %ld bytes of text, in order %d, texts whole %d, numbers not once %d\n",
             rows, bytes, inOrder, whole, missing);
  lib_printf("  first %s, last %s\n", first, last);
  RuntimeUnlockObject(rs);
}

static void Groups(void* db, const char* sql) {
  lib_printf("%s\n", sql);
  QNString* text = QNBuildText(sql);
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  if (!rs) {
    lib_printf("  error %d\n", databaseErrorCodeGetter(db, 0));
    return;
  }
  for (; !cursorEOFGetter(rs, 0); cursorMoveNext(rs)) {
    const QNString* g = Field(rs, 1);
    const QNString* body = Field(rs, 2);
    const QNString* count = Field(rs, 3);
    const QNString* sum = Field(rs, 4);
    char prefix[7];
    for (int k = 0; k < 6; k++) prefix[k] = body ? QN_TEXT(body)[k] : 0;
    prefix[6] = 0;
    lib_printf("  %s %s %s %s (%d bytes)\n", g ? QN_TEXT(g) : "(null)", prefix,
               count ? QN_TEXT(count) : "(null)", sum ? QN_TEXT(sum) : "(null)",
               body ? body->mLength : 0);
    RuntimeUnlockString(g);
    RuntimeUnlockString(body);
    RuntimeUnlockString(count);
    RuntimeUnlockString(sum);
  }
  RuntimeUnlockObject(rs);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* item = QNWorkingFolderItem("sorted.db");
  if (!item) return;
  void* db = QNDatabaseOn(item);
  lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db));
  Execute(db, "create table notes (n integer, grp integer, body varchar, primary key (n))");

  static char sql[kTextBytes + 200], body[kTextBytes + 1];
  int32_t failed = 0;
  for (int32_t k = 0; k < kRows; k++) {
    int32_t i = (k * 7919) % kRows; /* every number once, shuffled */
    RowText(i, body);
    lib_sprintf(sql, "insert into notes (n, grp, body) values (%d, %d, '%s')", i, i % 7, body);
    failed += !Execute(db, sql);
  }
  Execute(db, "commit");
  lib_printf("inserted %d rows of %d bytes, %d failed\n", kRows, kTextBytes, failed);

  CheckSorted(db, "select n, body from notes order by body", 0);
  CheckSorted(db, "select n, body from notes order by 2 desc", 1);
  Groups(db, "select grp, body, count(*), sum(n) from notes group by grp");

  /* One text bigger than everything the sort may hold, among small ones. */
  Execute(db, "create table big (n integer, body long varchar)");
  Execute(db, "insert into big (n, body) values (1, 'yes')");
  Execute(db, "insert into big (n, body) values (2, 'zz')");
  char* big = (char*)lib_malloc(kBigBytes + 100);
  int32_t at = lib_sprintf(big, "insert into big (n, body) values (%d, '", 3);
  for (int32_t j = 0; j < kBigBytes; j++) big[at + j] = (char)('z' - j % 3);
  lib_strcpy(big + at + kBigBytes, "')");
  Execute(db, big);
  lib_free(big);
  lib_printf("select n, body from big order by body desc\n");
  QNString* query = QNBuildText("select n, body from big order by body desc");
  void* rs = databaseSQLSelect(db, query);
  RuntimeUnlockString(query);
  int32_t rows = 0;
  for (; rs && !cursorEOFGetter(rs, 0); cursorMoveNext(rs), rows++) {
    const QNString* n = Field(rs, 1);
    const QNString* b = Field(rs, 2);
    int32_t intact = b && b->mLength == kBigBytes;
    for (int32_t j = 0; intact && j < kBigBytes; j++) intact = QN_TEXT(b)[j] == (char)('z' - j % 3);
    lib_printf("  row %d: n %s, %d bytes%s\n", rows, n ? QN_TEXT(n) : "(null)", b ? b->mLength : 0,
               intact ? ", the whole big text" : "");
    RuntimeUnlockString(n);
    RuntimeUnlockString(b);
  }
  lib_printf("  %d rows\n", rows);
  if (rs) RuntimeUnlockObject(rs);
  databaseClose(db);
  RuntimeUnlockObject(db);
  RuntimeUnlockObject(item);
  RuntimeExit();
}
