/* An application that opens databases of its DBAS resources, as compiled
 * code does: resource 128 names the engine that the test plug-in registers,
 * 129 has an engine name longer than the resource, 130 names no engine. It
 * sets the database's Host, selects rows through the engine, reads them
 * through fields by name and by position in several types, and quits with
 * the RecordSet and the Database still open: the runtime closes them. It
 * prints what it sees; the end-to-end test compares. */
#include "QNDatabase.h"

void* RuntimeGetDatabaseFromResource(int32_t id);

static const char* Text(const QNString* s) { return s ? QN_TEXT(s) : ""; }

static void PrintField(void* field, const char* as) {
  const QNString* name = cursorFieldNameGetter(field, 0);
  const QNString* value = cursorFieldStringValueGetter(field, 0);
  lib_printf(" %s=\"%s\"%s", Text(name), Text(value), as);
  RuntimeUnlockString(name);
  RuntimeUnlockString(value);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* db = RuntimeGetDatabaseFromResource(128);
  lib_printf("database 128: %s\n", db ? "opened" : "nil");
  lib_printf("database 129: %s\n", RuntimeGetDatabaseFromResource(129) ? "opened" : "nil");
  lib_printf("database 130: %s\n", RuntimeGetDatabaseFromResource(130) ? "opened" : "nil");
  if (!db) {
    RuntimeExit();
    return;
  }
  PropertyEntry* host = QNFindProperty(db, "Host");
  ((void (*)(void*, int32_t, const QNString*))host->setter)(db, host->parameter,
                                                             QN_STRING("db.example"));

  void* rs = databaseSQLSelect(db, QN_STRING("select * from people"));
  lib_printf("RecordSet: %s, BOF %d, EOF %d, %d fields, %d records\n", rs ? "made" : "nil",
             cursorBOFGetter(rs, 0), cursorEOFGetter(rs, 0), cursorFieldCount(rs, 0),
             RecordSetRecordCount(rs));
  void* id = cursorGetFieldByIndex(rs, 1);
  void* name = cursorGetFieldByName(rs, QN_STRING("NAME"));
  void* price = cursorGetFieldByName(rs, QN_STRING("price"));
  lib_printf("Field(\"nosuch\"): %s, IdxField(0): %s, IdxField(4): %s\n",
             cursorGetFieldByName(rs, QN_STRING("nosuch")) ? "found" : "nil",
             cursorGetFieldByIndex(rs, 0) ? "found" : "nil",
             cursorGetFieldByIndex(rs, 4) ? "found" : "nil");
  while (!cursorEOFGetter(rs, 0)) {
    lib_printf("row:");
    PrintField(id, "");
    PrintField(name, "");
    PrintField(price, "");
    lib_printf(" (price as Integer %d)\n", cursorFieldIntegerValueGetter(price, 0));
    cursorMoveNext(rs);
  }
  lib_printf("after the rows: EOF %d, BOF %d, ErrorCode %d\n", cursorEOFGetter(rs, 0),
             cursorBOFGetter(rs, 0), databaseErrorCodeGetter(db, 0));
  RuntimeUnlockObject(id);
  RuntimeUnlockObject(name);
  RuntimeUnlockObject(price);
  lib_printf("quitting with the RecordSet and the Database open\n");
  RuntimeExit();
}
