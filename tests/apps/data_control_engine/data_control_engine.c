/* A DataControl over a database engine that fills the engine callback
 * tables as a plug-in's engine does (database/engine/EngineRecords.h),
 * made here by the application itself: one table of the rows Ann, Bob and
 * Cy. Like most engines it keeps its error until its own next call, which
 * forgets it: every SELECT the DataControl runs again after a change would
 * forget the error of the change. The engine refuses to delete Bob ("The
 * row is locked by another user"), to change any row ("The row cannot be
 * changed") and to add one ("The table is full").
 *
 * The window "Engine Rows" holds the DataControl Rows, bound to the edit
 * field Name. Open moves to Bob, deletes him (refused), moves to the last
 * row and deletes it, changes a name, inserts a row, and moves while the
 * engine still reports an error from before the move; each event and each
 * method prints the error it sees and where the DataControl stands. */
#include "QNControls.h"
#include "QNDatabase.h"
#include "database/engine/EngineRecords.h"

QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void DataControlDBSetter(void* control, int32_t parameter, void* db);
void DataControlRunQuery(void* control);
void DataControlMoveNext(void* control);
void DataControlMovePrev(void* control);
void DataControlMoveLast(void* control);
void DataControlUpdateRecord(void* control);
void DataControlDeleteRecord(void* control);
void DataControlAddNewRecord(void* control);
int32_t DataControlRow(void* control);
int32_t DataControlRowCount(void* control);
const QNString* editTextGetter(void* field, int32_t parameter);
void editTextSetter(void* field, int32_t parameter, const QNString* text);
void* DEZEvaDatabaseFromDBDatabase(void* handle, DatabaseCallbackTable* engine);
void* DEZEvaCursorFromDBCursor(void* handle, CursorCallbackTable* table);

/* The engine: its rows, its error, and a few cursors (a cursor is its
 * place: -1 before the first row). */
static const char* const gNames[] = {"Ann", "Bob", "Cy"};
static int gLive[] = {1, 1, 1};
#define ROWS 3
static int32_t gError;
static const char* gErrorText; /* set with the error */
static int32_t gCursors[16];
static int gCursorUsed[16];
static int gEngine;

static void Refuse(int32_t code, const char* text) {
  gError = code;
  gErrorText = text;
}

static void CursorClose(void* h) { gCursorUsed[(int32_t*)h - gCursors] = 0; }
static int32_t ColumnCount(void* h) { return 1; }
static QNString* ColumnName(void* h, int32_t i) { return i == 0 ? QNBuildText("name") : 0; }
static void ColumnValue(void* h, int32_t i, void** data, uint8_t* type, int32_t* length) {
  int32_t row = *(int32_t*)h;
  *data = 0;
  *type = kDbTypeNull;
  *length = 0;
  if (i != 0 || row < 0 || row >= ROWS) return;
  *data = (void*)gNames[row];
  *type = kDbTypeText;
  *length = (int32_t)lib_strlen(gNames[row]);
}
static uint8_t MoveNext(void* h) {
  int32_t* row = h;
  do ++*row;
  while (*row < ROWS && !gLive[*row]);
  if (*row > ROWS) *row = ROWS;
  return *row < ROWS;
}
static void DeleteRecord(void* h) {
  int32_t row = *(int32_t*)h;
  if (row == 1)
    Refuse(7, "The row is locked by another user");
  else if (row >= 0 && row < ROWS)
    gLive[row] = 0;
}
static void UpdateRow(void* h, PendingEdit* edits) { Refuse(8, "The row cannot be changed"); }

/* The tables hold code addresses: read-only data, as compiled code keeps
 * them. */
static const CursorCallbackTable gCursorTable = {
    QN_DB_TABLE_VERSION, 0, CursorClose, ColumnCount, (void*)ColumnName, 0, ColumnValue, 0,
    MoveNext, DeleteRecord, 0, 0, UpdateRow};

/* The engine's next call forgets its error. */
static RuntimeObject* DirectSelect(void* h, QNString* statement) {
  Refuse(0, "");
  int i = 0;
  while (i < 15 && gCursorUsed[i]) ++i;
  gCursorUsed[i] = 1;
  gCursors[i] = -1;
  return DEZEvaCursorFromDBCursor(&gCursors[i], (CursorCallbackTable*)&gCursorTable);
}
static void AddRecord(void* h, QNString* table, ColumnNode* columns) {
  Refuse(10, "The table is full");
}
static int32_t GetErrorCode(void* h) { return gError; }
static QNString* GetErrorMessage(void* h) { return gError ? QNBuildText(gErrorText) : 0; }

static const DatabaseCallbackTable gEngineTable = {
    QN_DB_TABLE_VERSION, 0, {0}, 0, 0, 0, (void*)DirectSelect, 0, 0, (void*)AddRecord, 0, 0,
    0, 0, GetErrorCode, (void*)GetErrorMessage};

static void *gDb, *gRows, *gName;

/* "  WHAT: error CODE "MESSAGE"" */
static void PrintError(const char* what) {
  const QNString* message = databaseErrorStringGetter(gDb, 0);
  lib_printf("  %s: error %d \"%s\"\n", what, databaseErrorCodeGetter(gDb, 0),
             message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  lib_fflush(0);
}

static void PrintPlace(void) {
  const QNString* text = editTextGetter(gName, 0);
  lib_printf("  row %d of %d: Name \"%s\"\n", DataControlRow(gRows), DataControlRowCount(gRows),
             text ? QN_TEXT(text) : "");
  RuntimeUnlockString(text);
}

static void Type(const char* text) {
  QNString* s = QNBuildText(text);
  editTextSetter(gName, 0, s);
  RuntimeUnlockString(s);
}

static void Reposition(void* self, int32_t index) {
  char what[] = "Reposition 0";
  what[sizeof what - 2] = (char)('0' + index);
  PrintError(what);
}
static void Updated(void* self) { PrintError("Update event"); }
static void Deleted(void* self) { PrintError("Delete event"); }
static unsigned char Inserted(void* self) {
  PrintError("Insert event");
  return 0;
}

static RuntimeClass* gRowsClass;

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gRowsClass));
  QNPropertyBounds(&p, 20, 20, 360, 24);
  QNPropertyString(&p, "Caption", "Rows");
  QNPropertyString(&p, "TableName", "people");
  QNPropertyString(&p, "SQLQuery", "SELECT name FROM people");
  QNPropertiesApply(&p);
  DataControlDBSetter(p.object, 0, gDb);
  WindowAddControl(self, QN_STRING("Rows"), p.object);
  gRows = p.object;

  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("EditField"))));
  QNPropertyBounds(&p, 20, 60, 150, 22);
  QNPropertyString(&p, "DataSource", "Rows");
  QNPropertyString(&p, "DataField", "name");
  gName = QNPropertiesAddTo(&p, self, QN_STRING("Name"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Engine Rows"));
  QNSizeWindow(self, 400, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  DataControlRunQuery(gRows);
  DataControlMoveNext(gRows);
  PrintPlace();

  QNSay("-- Delete: the engine refuses");
  DataControlDeleteRecord(gRows);
  PrintError("after Delete");
  PrintPlace();
  DataControlMoveLast(gRows);
  PrintPlace();

  QNSay("-- Delete");
  DataControlDeleteRecord(gRows);
  PrintError("after Delete");
  PrintPlace();

  QNSay("-- Update: the engine refuses");
  Type("Bobby");
  DataControlUpdateRecord(gRows);
  PrintError("after Update");
  PrintPlace();

  QNSay("-- MovePrevious while the engine reports an error from before");
  DataControlRunQuery(gRows);
  DataControlMoveNext(gRows);
  Refuse(9, "left from an earlier call");
  DataControlMovePrev(gRows);
  PrintError("after MovePrevious");
  PrintPlace();

  QNSay("-- Insert: the engine refuses");
  Type("Dee");
  DataControlAddNewRecord(gRows);
  PrintError("after Insert");
  PrintPlace();

  RuntimeCloseWindow(self);
}

void AppMain(void) {
  QNStartApp();
  gDb = DEZEvaDatabaseFromDBDatabase(&gEngine, (DatabaseCallbackTable*)&gEngineTable);

  gRowsClass = QNSubclass(RuntimeLookupClass(QN_STRING("DataControl")), QN_STRING("RowsNav"));
  QNSetEventHandler(gRowsClass, "Reposition", (void*)Reposition);
  QNSetEventHandler(gRowsClass, "Update", (void*)Updated);
  QNSetEventHandler(gRowsClass, "Delete", (void*)Deleted);
  QNSetEventHandler(gRowsClass, "Insert", (void*)Inserted);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("EngineWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  void* window = QNOpenWindow(c, 0);
  RuntimeRun();
  RuntimeUnlockObject(gName);
  RuntimeUnlockObject(gRows);
  RuntimeUnlockObject(window);
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);
  QNSay("ended");
  RuntimeExit();
}
