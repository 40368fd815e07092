/* What sample applications of the built-in database engine declare: the
 * entry points of Database, DatabaseRecord and RecordSet as compiled code
 * calls them, a string record of a C text, and the database file made in
 * the working folder (which the test driver makes for each run):
 *
 *   void* item = QNWorkingFolderItem("shop.db");
 *   if (!item) return;
 *   void* db = QNDatabaseOn(item);
 *   lib_printf("CreateDatabaseFile: %d\n", QUILDatabaseCreateDatabaseFile(db)); */
#ifndef QN_TESTS_APPS_QNDATABASE_H
#define QN_TESTS_APPS_QNDATABASE_H

#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(unsigned int, strlen, (const char*));
QN_LIBC(char*, getcwd, (char*, unsigned int));
QN_LIBC(char*, strcat, (char*, const char*));

void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
QNString* QUILBuildString(const char* bytes, int32_t length);

/* Database */
void QUILDatabaseFolderItemSetter(void* db, int32_t unused, void* item);
unsigned char QUILDatabaseCreateDatabaseFile(void* db);
unsigned char QUILDatabaseConnect(void* db);
unsigned char databaseErrorGetter(void* db, int32_t unused);
int32_t databaseErrorCodeGetter(void* db, int32_t unused);
const QNString* databaseErrorStringGetter(void* db, int32_t unused);
void databaseSQLExecute(void* db, const QNString* statement);
void* databaseSQLSelect(void* db, const QNString* statement);
void databaseInsertRecord(void* db, const QNString* table, void* record);
void databaseCommit(void* db);
void databaseRollback(void* db);
void databaseClose(void* db);
void* databaseTableSchema(void* db);
void* databaseFieldSchema(void* db, const QNString* table);

/* DatabaseRecord */
void setDatabaseRecordColumn(void* record, const QNString* name, const QNString* value);
void setDatabaseRecordIntegerColumn(void* record, const QNString* name, int32_t value);
void SetDatabaseRecordBlobColumn(void* record, const QNString* name, const QNString* value);

/* RecordSet and its fields */
void cursorMoveNext(void* rs);
void CursorMovePrev(void* rs);
void CursorMoveFirst(void* rs);
void CursorMoveLast(void* rs);
unsigned char cursorEOFGetter(void* rs, int32_t unused);
unsigned char cursorBOFGetter(void* rs, int32_t unused);
int32_t cursorFieldCount(void* rs, int32_t unused);
int32_t RecordSetRecordCount(void* rs);
void cursorEdit(void* rs);
void cursorUpdate(void* rs);
void cursorClose(void* rs);
void* cursorGetFieldByName(void* rs, const QNString* name);
void* cursorGetFieldByIndex(void* rs, int32_t index);
const QNString* cursorFieldNameGetter(void* field, int32_t unused);
const QNString* cursorFieldStringValueGetter(void* field, int32_t unused);
void cursorFieldStringValueSetter(void* field, int32_t unused, const QNString* value);
int32_t cursorFieldIntegerValueGetter(void* field, int32_t unused);

/* A string record of the text (the caller's reference). */
static inline QNString* QNBuildText(const char* text) {
  return QUILBuildString(text, (int32_t)lib_strlen(text));
}

/* Prints the database's ErrorCode and ErrorMessage as "  error CODE
 * "MESSAGE"" on a line. */
static inline void QNPrintDatabaseError(void* db) {
  const QNString* message = databaseErrorStringGetter(db, 0);
  lib_printf("  error %d \"%s\"\n", databaseErrorCodeGetter(db, 0),
             message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
}

/* Prints the values of the record set's current row: first before the
 * first value, "|" between them, "(null)" for a value that is not there. */
static inline void QNPrintRow(void* rs, const char* first) {
  for (int32_t i = 1; i <= cursorFieldCount(rs, 0); i++) {
    void* field = cursorGetFieldByIndex(rs, i);
    const QNString* v = cursorFieldStringValueGetter(field, 0);
    lib_printf("%s%s", i > 1 ? "|" : first, v ? QN_TEXT(v) : "(null)");
    RuntimeUnlockString(v);
    RuntimeUnlockObject(field);
  }
}

/* Prints the rows from the record set's current one to its end, at most
 * limit, each as " " and its values (QNPrintRow); answers how many. */
static inline int32_t QNPrintRows(void* rs, int32_t limit) {
  int32_t count = 0;
  for (; !cursorEOFGetter(rs, 0) && count < limit; cursorMoveNext(rs), count++) {
    lib_printf(" ");
    QNPrintRow(rs, "");
  }
  return count;
}

/* A FolderItem (the caller's reference) for the file name in the working
 * folder, by its full path; 0 when the working folder cannot be read. */
static inline void* QNWorkingFolderItem(const char* name) {
  char path[4096];
  if (!lib_getcwd(path, sizeof path - 256)) return 0;
  lib_strcat(path, "/");
  lib_strcat(path, name);
  QNString* pathText = QNBuildText(path);
  void* item = RuntimeGetFolderItem(pathText, 0);
  RuntimeUnlockString(pathText);
  return item;
}

/* A new database of the built-in engine on the file item, neither created
 * nor connected yet (the item keeps the caller's reference). */
static inline void* QNDatabaseOn(void* item) {
  void* db = RuntimeNewObject(RuntimeLookupClass(QN_STRING("QUILDatabaseOldFormat")));
  QUILDatabaseFolderItemSetter(db, 0, item);
  return db;
}

/* A new database of the built-in engine on the file name in the working
 * folder, neither created nor connected yet; 0 when the folder cannot be
 * read. */
static inline void* QNDatabaseFile(const char* name) {
  void* item = QNWorkingFolderItem(name);
  if (!item) return 0;
  void* db = QNDatabaseOn(item);
  RuntimeUnlockObject(item);
  return db;
}

#endif
