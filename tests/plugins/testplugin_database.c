/* The test plug-in's database engine "PlugDB": its two callback tables
 * (database/engine/EngineRecords.h) registered with the runtime, a data
 * source whose open function binds a new Database object to an engine
 * handle, and one table of two rows that every SELECT returns. It prints
 * what the runtime asks of it, so that the end-to-end test sees the order
 * of the calls (cursors closed before databases at quit). */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "QNPluginSDK.h"
#include "database/engine/EngineRecords.h"

typedef void QUILobject;

static void (*pPluginRegisterDBEngine)(void*);
static void (*pPluginRegisterDBCursor)(void*);
static void (*pRegisterDataSource)(const char*, QUILobject* (*)(const char*, int32_t));
static QUILobject* (*pPluginNewInstance)(const char*);
static int32_t (*pQUILConstructDBDatabase)(QUILobject*, void*, DatabaseCallbackTable*);
static QUILobject* (*pDEZEvaCursorFromDBCursor)(void*, CursorCallbackTable*);
static QUILstringStruct* (*pQUILGetDBHost)(QUILobject*);
static void (*pQUILUnlockString)(QUILstringStruct*);
static char* (*pStringGetCString)(QUILstringStruct*);
static QUILstringStruct* (*pQUILBuildString)(const char*, int32_t);

typedef struct Engine {
  char name[64];
  QUILobject* db; /* not locked: the database closes its engine before it goes */
} Engine;

typedef struct Cursor {
  int32_t row;  /* -1 before the first */
} Cursor;

static const char* const gNames[] = {"id", "name", "price"};
static const int32_t gIds[] = {1, 2};
static const char* const gPeople[] = {"Ada", "O'Hara"};
static const double gPrices[] = {12.5, -2.7};
#define ROWS 2
#define COLUMNS 3

static const char* Text(QUILstringStruct* s) { return s ? pStringGetCString(s) : ""; }

static void CursorClose(void* h) {
  printf("plugin-db: cursor closed\n");
  free(h);
}
static int32_t ColumnCount(void* h) { return COLUMNS; }
static QUILstringStruct* ColumnName(void* h, int32_t i) {
  if (i < 0 || i >= COLUMNS) return 0;
  return pQUILBuildString(gNames[i], (int32_t)strlen(gNames[i]));
}
static int32_t RowCount(void* h) { return ROWS; }
static void ColumnValue(void* h, int32_t i, void** data, uint8_t* type, int32_t* length) {
  int32_t row = ((Cursor*)h)->row;
  *data = 0;
  *type = kDbTypeNull;
  *length = 0;
  if (row < 0 || row >= ROWS) return;
  if (i == 0) {
    *data = (void*)&gIds[row];
    *type = kDbTypeInteger;
    *length = 4;
  } else if (i == 1) {
    *data = (void*)gPeople[row];
    *type = kDbTypeText;
    *length = (int32_t)strlen(gPeople[row]);
  } else if (i == 2) {
    *data = (void*)&gPrices[row];
    *type = kDbTypeDouble;
    *length = 8;
  }
}
static uint8_t MoveNext(void* h) {
  Cursor* c = h;
  if (c->row < ROWS) c->row++;
  return c->row < ROWS;
}

static CursorCallbackTable gCursorTable = {
    QN_DB_TABLE_VERSION, -1, CursorClose, ColumnCount, ColumnName, RowCount, ColumnValue,
    0 /* ReleaseValue */, MoveNext};

static void DatabaseClose(void* h) {
  printf("plugin-db: database %s closed\n", ((Engine*)h)->name);
  free(h);
}

/* Every statement selects the one table; the database's Host is read back
 * as the plug-in interface offers it. */
static RuntimeObject* DirectSelect(void* h, QUILstringStruct* statement) {
  Engine* e = h;
  QUILstringStruct* host = pQUILGetDBHost(e->db);
  printf("plugin-db: select \"%s\" on %s at %s\n", Text(statement), e->name, Text(host));
  pQUILUnlockString(host);
  Cursor* c = malloc(sizeof *c);
  c->row = -1;
  return (RuntimeObject*)pDEZEvaCursorFromDBCursor(c, &gCursorTable);
}

static DatabaseCallbackTable gDatabaseTable = {
    QN_DB_TABLE_VERSION, 1, {0}, DatabaseClose, 0, 0, DirectSelect};

/* The connection data is the database's name. */
static QUILobject* Open(const char* data, int32_t length) {
  Engine* e = calloc(1, sizeof *e);
  snprintf(e->name, sizeof e->name, "%.*s", (int)length, data);
  QUILobject* db = pPluginNewInstance("Database");
  e->db = db;
  pQUILConstructDBDatabase(db, e, &gDatabaseTable);
  printf("plugin-db: opened %s\n", e->name);
  return db;
}

/* Run from the plug-in's main entry; 0 when an entry point is missing
 * or one is offered that should not be. */
int RegisterTestDatabaseEngine(QUILresolver resolve) {
#define DB_RESOLVE(name) (p##name = (__typeof__(p##name))resolve(#name))
  if (!DB_RESOLVE(PluginRegisterDBEngine) || !DB_RESOLVE(PluginRegisterDBCursor) ||
      !DB_RESOLVE(RegisterDataSource) || !DB_RESOLVE(PluginNewInstance) ||
      !DB_RESOLVE(QUILConstructDBDatabase) || !DB_RESOLVE(DEZEvaCursorFromDBCursor) ||
      !DB_RESOLVE(QUILGetDBHost) || !DB_RESOLVE(QUILUnlockString) ||
      !DB_RESOLVE(StringGetCString) || !DB_RESOLVE(QUILBuildString))
    return 0;
  /* Table descriptions have no registration in this runtime: a plug-in
   * that asks for one must be told there is none. */
  if (resolve("PluginRegisterDBTable")) return 0;
  pPluginRegisterDBEngine(&gDatabaseTable);
  pPluginRegisterDBCursor(&gCursorTable);
  pRegisterDataSource("PlugDB", Open);
  return gDatabaseTable.flag == 0 && gCursorTable.flag == 0;
}
