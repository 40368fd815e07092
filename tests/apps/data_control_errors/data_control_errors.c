/* A DataControl whose database refuses a change, as compiled code meets it:
 * what Database.Error, ErrorCode and ErrorMessage say in the DataControl's
 * Update, Delete and Insert events and after the method, and what the
 * bound controls show then. A built-in database file "stock.db" holds the
 * table items (id, keyed, and name) with the rows 1 Ann, 2 Bob, 3 Cy and
 * 4 Dee; the window "Data Control Errors" holds
 *
 *   Items   a DataControl on SELECT id, name FROM items, Commit set,
 *           bound to the edit fields Id and Name
 *   Sorted  a DataControl on the same rows ORDER BY id, whose rows cannot
 *           be deleted (a sorted RecordSet holds rows of its own), bound
 *           to the edit field SortedName
 *   Insert  a PushButton tied by an actionBinder to Items' getAddNewAction
 *   Close   a PushButton that closes the window
 *
 * Open types into the fields and calls Update, Delete, Insert and the
 * moves: a change the key refuses, a delete of a row another statement
 * deleted, a new row whose key is taken, a delete of a sorted row, and a
 * successful one of each; each event and each method prints the error it
 * sees, the moves print where they stand. Then a user (the .actions file)
 * types a new row whose key is taken and presses Insert: the row stays in
 * the fields. After the window has gone the file's rows are printed. */
#include "QNControls.h"
#include "QNDatabase.h"

QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void DataControlDBSetter(void* control, int32_t parameter, void* db);
void DataControlRunQuery(void* control);
void DataControlMoveNext(void* control);
void DataControlMoveLast(void* control);
void DataControlMoveTo(void* control, int32_t row);
void DataControlUpdateRecord(void* control);
void DataControlDeleteRecord(void* control);
void DataControlAddNewRecord(void* control);
void* DataControlGetBoundPart(void* control, const QNString* name);
void actionBinderBind(void* binder, void* source, void* dest);
int32_t DataControlRow(void* control);
int32_t DataControlRowCount(void* control);
const QNString* editTextGetter(void* field, int32_t parameter);
void editTextSetter(void* field, int32_t parameter, const QNString* text);
int32_t editReadOnlyGetter(void* field, int32_t parameter);

static void *gDb, *gWindow, *gItems, *gSorted, *gId, *gName, *gSortedName, *gInsert, *gClose,
    *gInsertAction, *gBinder;

static void Execute(const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(gDb, text);
  RuntimeUnlockString(text);
  if (databaseErrorCodeGetter(gDb, 0)) lib_printf("%s: error %d\n", sql, databaseErrorCodeGetter(gDb, 0));
}

/* "  WHAT: error CODE "MESSAGE"" */
static void PrintError(const char* what) {
  const QNString* message = databaseErrorStringGetter(gDb, 0);
  lib_printf("  %s: error %d \"%s\"\n", what, databaseErrorCodeGetter(gDb, 0),
             message ? QN_TEXT(message) : "");
  RuntimeUnlockString(message);
  lib_fflush(0);
}

static void PrintField(const char* label, void* field) {
  const QNString* text = editTextGetter(field, 0);
  lib_printf(" %s \"%s\"%s", label, text ? QN_TEXT(text) : "",
             editReadOnlyGetter(field, 0) ? " (read-only)" : "");
  RuntimeUnlockString(text);
}

/* Where a DataControl stands and what its fields show. */
static void PrintPlace(void* control) {
  lib_printf("  row %d of %d:", DataControlRow(control), DataControlRowCount(control));
  if (control == gItems) {
    PrintField("Id", gId);
    PrintField("Name", gName);
  } else {
    PrintField("Name", gSortedName);
  }
  lib_printf("\n");
}

static void Type(void* field, const char* text) {
  QNString* s = QNBuildText(text);
  editTextSetter(field, 0, s);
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
  return 0; /* not handled: the DataControl clears the fields of a new row */
}

static void* Field(void* window, const char* name, const char* source, const char* column,
                   int32_t left, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("EditField"))));
  QNPropertyBounds(&p, left, top, 120, 22);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  QNPropertyString(&p, "DataSource", source);
  QNPropertyString(&p, "DataField", column);
  QNString* n = QNBuildText(name);
  void* field = QNPropertiesAddTo(&p, window, n);
  RuntimeUnlockString(n);
  return field;
}

static RuntimeClass *gNavigatorClass, *gCloseClass;

/* What the user's Insert left, then the window closes. */
static void CloseAction(void* self) {
  PrintError("at Close");
  PrintPlace(gItems);
  RuntimeCloseWindow(gWindow);
}

static void* Button(void* window, RuntimeClass* c, const char* caption, int32_t left,
                    const QNString* name) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 140, 80, 26);
  QNPropertyString(&p, "Caption", caption);
  return QNPropertiesAddTo(&p, window, name);
}

static void* Navigator(void* window, const char* name, const char* sql, int commit, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gNavigatorClass));
  QNPropertyBounds(&p, 20, top, 360, 24);
  QNPropertyString(&p, "Caption", name);
  QNPropertyString(&p, "TableName", "items");
  QNPropertyString(&p, "SQLQuery", sql);
  QNPropertyBool(&p, "Commit", commit);
  QNPropertiesApply(&p);
  DataControlDBSetter(p.object, 0, gDb);
  QNString* n = QNBuildText(name);
  WindowAddControl(window, n, p.object);
  RuntimeUnlockString(n);
  return p.object;
}

static void CreateControls(void* self) {
  gItems = Navigator(self, "Items", "SELECT id, name FROM items", 1, 20);
  gId = Field(self, "Id", "Items", "id", 20, 60);
  gName = Field(self, "Name", "Items", "name", 160, 60);
  gSorted = Navigator(self, "Sorted", "SELECT id, name FROM items ORDER BY id", 0, 100);
  gSortedName = Field(self, "SortedName", "Sorted", "name", 20, 140);
  gInsert = Button(self, RuntimeLookupClass(QN_STRING("PushButton")), "Insert", 160,
                   QN_STRING("InsertButton"));
  gClose = Button(self, gCloseClass, "Close", 260, QN_STRING("CloseButton"));
  gInsertAction = DataControlGetBoundPart(gItems, QN_STRING("getAddNewAction"));
  gBinder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("actionBinder")));
  actionBinderBind(gBinder, gInsert, gInsertAction);
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Data Control Errors"));
  QNSizeWindow(self, 400, 180);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  DataControlRunQuery(gItems);
  PrintPlace(gItems);

  QNSay("-- Update after a statement that failed (committed: a rollback keeps it)");
  Execute("INSERT items (id) VALUES (9)");
  Type(gName, "Anna");
  DataControlUpdateRecord(gItems);
  PrintError("after Update");
  databaseRollback(gDb);
  DataControlRunQuery(gItems);
  PrintPlace(gItems);

  QNSay("-- Update: a key another row has");
  Type(gId, "2");
  DataControlUpdateRecord(gItems);
  PrintError("after Update");
  PrintPlace(gItems);

  QNSay("-- MoveNext over a key another row has (the move goes on)");
  Type(gId, "3");
  DataControlMoveNext(gItems);
  PrintError("after MoveNext");
  PrintPlace(gItems);

  QNSay("-- Delete: a row another statement deleted");
  Execute("DELETE FROM items WHERE id = 2");
  DataControlDeleteRecord(gItems);
  PrintError("after Delete");
  PrintPlace(gItems);
  databaseCommit(gDb);
  PrintError("after a Commit");

  QNSay("-- Delete");
  DataControlDeleteRecord(gItems);
  PrintError("after Delete");
  PrintPlace(gItems);

  QNSay("-- Insert");
  Type(gId, "5");
  Type(gName, "Eve");
  DataControlAddNewRecord(gItems);
  PrintError("after Insert");
  PrintPlace(gItems);

  QNSay("-- Insert: a key another row has (the fields keep it)");
  Type(gId, "1");
  Type(gName, "Zed");
  DataControlAddNewRecord(gItems);
  PrintError("after Insert");
  PrintPlace(gItems);

  QNSay("-- Delete of a sorted row");
  DataControlRunQuery(gSorted);
  DataControlMoveTo(gSorted, 2);
  PrintPlace(gSorted);
  DataControlDeleteRecord(gSorted);
  PrintError("after Delete");
  PrintPlace(gSorted);
  DataControlMoveLast(gSorted);
  PrintPlace(gSorted);

  DataControlRunQuery(gItems);
  PrintPlace(gItems);
  QNSay("ready");
}

static void PrintRows(void* db) {
  void* rs = databaseSQLSelect(db, QN_STRING("SELECT id, name FROM items"));
  for (int32_t n = 0; rs && !cursorEOFGetter(rs, 0) && n < 10; cursorMoveNext(rs), ++n) {
    QNPrintRow(rs, "  ");
    lib_printf("\n");
  }
  if (rs) RuntimeUnlockObject(rs);
}

void AppMain(void) {
  QNStartApp();

  gDb = QNDatabaseFile("stock.db");
  if (!gDb || !QUILDatabaseCreateDatabaseFile(gDb)) {
    QNSay("the database file does not open");
    RuntimeExit();
    return;
  }
  Execute("CREATE TABLE items (id integer NOT NULL, name varchar(20), PRIMARY KEY (id))");
  Execute("INSERT INTO items (id, name) VALUES (1, 'Ann')");
  Execute("INSERT INTO items (id, name) VALUES (2, 'Bob')");
  Execute("INSERT INTO items (id, name) VALUES (3, 'Cy')");
  Execute("INSERT INTO items (id, name) VALUES (4, 'Dee')");
  Execute("COMMIT");

  gNavigatorClass = QNSubclass(RuntimeLookupClass(QN_STRING("DataControl")), QN_STRING("Nav"));
  QNSetEventHandler(gNavigatorClass, "Reposition", (void*)Reposition);
  QNSetEventHandler(gNavigatorClass, "Update", (void*)Updated);
  QNSetEventHandler(gNavigatorClass, "Delete", (void*)Deleted);
  QNSetEventHandler(gNavigatorClass, "Insert", (void*)Inserted);
  gCloseClass = QNSubclass(RuntimeLookupClass(QN_STRING("PushButton")), QN_STRING("CloseButton"));
  QNSetEventHandler(gCloseClass, "Action", (void*)CloseAction);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("ErrorsWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gBinder);
  RuntimeUnlockObject(gInsertAction);
  RuntimeUnlockObject(gInsert);
  RuntimeUnlockObject(gClose);
  RuntimeUnlockObject(gId);
  RuntimeUnlockObject(gName);
  RuntimeUnlockObject(gSortedName);
  RuntimeUnlockObject(gItems);
  RuntimeUnlockObject(gSorted);
  RuntimeUnlockObject(gWindow);
  PrintRows(gDb);
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);
  QNSay("ended");
  RuntimeExit();
}
