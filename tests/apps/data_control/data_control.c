/* A DataControl under the real pointer and keyboard (data_control.actions):
 * a built-in database file "people.db" of three rows (id, name, active),
 * made here first (keyed by id, so that a changed row keeps its place), and
 * a window "Data Control" whose CreateControls adds
 *
 *   Navigator  a DataControl at 20,20, 360 x 24, Caption "People", on the
 *              table people with SELECT name, active FROM people, Commit
 *              set; its Reposition prints the row, the count and what the
 *              bound controls show; its Delete prints "Delete"
 *   Name       an EditField at 20,60, 150 x 22, bound to Navigator's name
 *   Active     a CheckBox at 200,60, bound to Navigator's active
 *   Delete     a PushButton at 20,100 tied by an actionBinder to the
 *              Navigator's getDeleteAction object
 *   Lock       a PushButton at 120,100: sets ReadOnly and prints whether
 *              the bound controls can still be edited; then empties the
 *              bound list (ControlBind), printing the references that
 *              went with it, and runs the query again, which leaves the
 *              controls as they were
 *   Close      a PushButton at 220,100 that closes the window
 *
 * Open runs the query. After the window has gone the file is opened again
 * and its rows are printed with SQLSelect. */
#include "QNControls.h"
#include "QNDatabase.h"

QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

void DataControlDBSetter(void* control, int32_t parameter, void* db);
void DataControlRunQuery(void* control);
int32_t DataControlRow(void* control);
int32_t DataControlRowCount(void* control);
void* DataControlGetBoundPart(void* control, const QNString* name);
const QNString* editTextGetter(void* field, int32_t parameter);
int32_t editReadOnlyGetter(void* field, int32_t parameter);
int32_t checkBoxValueGetter(void* box, int32_t parameter);
int32_t controlEnabledGetter(void* control, int32_t parameter);
void actionBinderBind(void* binder, void* source, void* dest);

static void *gDb, *gWindow, *gNavigator, *gName, *gActive, *gButtons[3], *gDeleteAction,
    *gBinder;

static void Execute(void* db, const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(db, text);
  RuntimeUnlockString(text);
  if (databaseErrorCodeGetter(db, 0)) lib_printf("%s: error %d\n", sql, databaseErrorCodeGetter(db, 0));
}

static void* OpenFile(int create) {
  void* db = QNDatabaseFile("people.db");
  if (!db) return 0;
  if (create ? !QUILDatabaseCreateDatabaseFile(db) : !QUILDatabaseConnect(db))
    QNSay("the database file does not open");
  return db;
}

/* What the bound controls show. */
static void PrintShown(const char* head) {
  const QNString* name = editTextGetter(gName, 0);
  lib_printf("%s: Name \"%s\", Active %s\n", head, name ? QN_TEXT(name) : "",
             checkBoxValueGetter(gActive, 0) ? "checked" : "unchecked");
  RuntimeUnlockString(name);
  lib_fflush(0);
}

static void Reposition(void* self, int32_t index) {
  char head[64];
  char* p = head;
  const char* word = "Reposition ";
  while (*word) *p++ = *word++;
  *p++ = (char)('0' + index);
  *p = 0;
  lib_printf("Row %d of %d; ", DataControlRow(self), DataControlRowCount(self));
  PrintShown(head);
}

static void Deleted(void* self) { QNSay("Delete"); }

static void LockAction(void* self) {
  QNSetIntProperty(gNavigator, "ReadOnly", 1);
  lib_printf("ReadOnly: Name read-only %d, Active enabled %d\n", editReadOnlyGetter(gName, 0),
             controlEnabledGetter(gActive, 0));
  /* The list held each bound control, and the check box's binding held the
   * data control: emptying the list lets go of all three. */
  int32_t name = ((RuntimeObject*)gName)->refCount, active = ((RuntimeObject*)gActive)->refCount,
          navigator = ((RuntimeObject*)gNavigator)->refCount;
  QNSetIntProperty(gNavigator, "ControlBind", 0);
  lib_printf("ControlBind let go of: Name %d, Active %d, Navigator %d\n",
             name - ((RuntimeObject*)gName)->refCount, active - ((RuntimeObject*)gActive)->refCount,
             navigator - ((RuntimeObject*)gNavigator)->refCount);
  QNSay("ControlBind emptied the bound list; RunQuery");
  DataControlRunQuery(gNavigator);
  PrintShown("after RunQuery");
  QNSay("locked");
}

static void CloseAction(void* self) { RuntimeCloseWindow(gWindow); }

static void* Add(void* window, void* object, const QNString* name) {
  return QNPropertiesAddTo((QNProperties*)object, window, name);
}

static void* Button(void* window, RuntimeClass* c, const char* caption, int32_t left,
                    const QNString* name) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 100, 80, 26);
  QNPropertyString(&p, "Caption", caption);
  return Add(window, &p, name);
}

static RuntimeClass *gNavigatorClass, *gLockClass, *gCloseClass;

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gNavigatorClass));
  QNPropertyBounds(&p, 20, 20, 360, 24);
  QNPropertyString(&p, "Caption", "People");
  QNPropertyString(&p, "TableName", "people");
  QNPropertyString(&p, "SQLQuery", "SELECT name, active FROM people");
  QNPropertyBool(&p, "Commit", 1);
  QNPropertiesApply(&p);
  DataControlDBSetter(p.object, 0, gDb);
  WindowAddControl(self, QN_STRING("Navigator"), p.object);
  gNavigator = p.object;

  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("EditField"))));
  QNPropertyBounds(&p, 20, 60, 150, 22);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  QNPropertyString(&p, "DataSource", "Navigator");
  QNPropertyString(&p, "DataField", "name");
  gName = Add(self, &p, QN_STRING("Name"));

  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("CheckBox"))));
  QNPropertyBounds(&p, 200, 60, 150, 22);
  QNPropertyString(&p, "Caption", "Active");
  QNPropertyString(&p, "DataSource", "Navigator");
  QNPropertyString(&p, "DataField", "active");
  gActive = Add(self, &p, QN_STRING("Active"));

  gButtons[0] = Button(self, RuntimeLookupClass(QN_STRING("PushButton")), "Delete", 20,
                       QN_STRING("DeleteButton"));
  gButtons[1] = Button(self, gLockClass, "Lock", 120, QN_STRING("Lock"));
  gButtons[2] = Button(self, gCloseClass, "Close", 220, QN_STRING("CloseButton"));
  gDeleteAction = DataControlGetBoundPart(gNavigator, QN_STRING("GETDELETEACTION"));
  gBinder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("actionBinder")));
  actionBinderBind(gBinder, gButtons[0], gDeleteAction);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Data Control"), 100, 100, 400, 150);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  DataControlRunQuery(gNavigator);
  QNSay("ready");
}

static void PrintRows(void* db) {
  QNString* text = QNBuildText("SELECT name, active FROM people");
  void* rs = databaseSQLSelect(db, text);
  RuntimeUnlockString(text);
  for (int32_t n = 0; rs && !cursorEOFGetter(rs, 0) && n < 10; cursorMoveNext(rs), ++n) {
    QNPrintRow(rs, "  ");
    lib_printf("\n");
  }
  if (rs) RuntimeUnlockObject(rs);
}

void AppMain(void) {
  QNStartApp();

  gDb = OpenFile(1);
  Execute(gDb, "CREATE TABLE people (id integer NOT NULL, name varchar(20), active varchar(5), "
          "PRIMARY KEY (id))");
  Execute(gDb, "INSERT INTO people (id, name, active) VALUES (1, 'Ann', 'true')");
  Execute(gDb, "INSERT INTO people (id, name, active) VALUES (2, 'Bob', 'false')");
  Execute(gDb, "INSERT INTO people (id, name, active) VALUES (3, 'Cy', 'true')");
  Execute(gDb, "COMMIT");

  gNavigatorClass = QNSubclass(RuntimeLookupClass(QN_STRING("DataControl")), QN_STRING("Nav"));
  QNSetEventHandler(gNavigatorClass, "Reposition", (void*)Reposition);
  QNSetEventHandler(gNavigatorClass, "Delete", (void*)Deleted);
  RuntimeClass* button = RuntimeLookupClass(QN_STRING("PushButton"));
  gLockClass = QNSubclass(button, QN_STRING("LockButton"));
  QNSetEventHandler(gLockClass, "Action", (void*)LockAction);
  gCloseClass = QNSubclass(button, QN_STRING("CloseButton"));
  QNSetEventHandler(gCloseClass, "Action", (void*)CloseAction);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("DataWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();

  RuntimeUnlockObject(gBinder);
  RuntimeUnlockObject(gDeleteAction);
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(gButtons[i]);
  RuntimeUnlockObject(gName);
  RuntimeUnlockObject(gActive);
  RuntimeUnlockObject(gNavigator);
  RuntimeUnlockObject(gWindow);
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);

  QNSay("-- the file opened again");
  void* db = OpenFile(0);
  PrintRows(db);
  databaseClose(db);
  RuntimeUnlockObject(db);
  QNSay("ended");
  RuntimeExit();
}
