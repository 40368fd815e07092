/* DatabaseQuery as compiled code uses it: a built-in database file
 * "names.db" (id, name, note) made here first, and a query whose statement
 * holds "%1" twice, run through setString and shown in a popup menu that a
 * listBinder fills (BindList). A receiver of its list data hears of each
 * run but the first GetCount, and QueryComplete prints each run's count.
 * A parameter with a quote in it is found, and one that would end the
 * literal and add SQL of its own finds nothing and changes nothing. The
 * window "Database Query" shows the popup; Open runs it all and closes it. */
#include "QNControls.h"
#include "QNDatabase.h"

QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);

void objSetter(void* object, int32_t offset, void* value);
void stringSetter(void* object, int32_t offset, const QNString* value);
int32_t databaseQueryGetCount(void* query);
void databaseQueryRunQuery(void* query);
void databaseQueryAddLDNR(void* query, void* receiver);
void databaseQuerySetParameter(void* query, const QNString* text);
void listBinderBind(void* binder, void* source, void* dest);
int32_t RuntimeComboBoxCountGetter(void* popup, int32_t parameter);
const QNString* RuntimeComboBoxGetRow(void* popup, int32_t index);

static void *gDb, *gQuery, *gPopup, *gBinder, *gReceiver;

static void Execute(const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(gDb, text);
  RuntimeUnlockString(text);
}

static void QueryComplete(void* self) {
  lib_printf("QueryComplete: %d rows\n", databaseQueryGetCount(self));
  lib_fflush(0);
}

static void Reload(void* self) { QNSay("receiver: listDataReload"); }

/* The popup's rows after the listBinder filled it from the query. */
static void ShowRows(const char* parameter) {
  listBinderBind(gBinder, gQuery, gPopup);
  lib_printf("%s: %d rows:", parameter, RuntimeComboBoxCountGetter(gPopup, 0));
  for (int32_t i = 0; i < RuntimeComboBoxCountGetter(gPopup, 0); ++i) {
    const QNString* row = RuntimeComboBoxGetRow(gPopup, i);
    lib_printf(" [%s]", row ? QN_TEXT(row) : "");
    RuntimeUnlockString(row);
  }
  QNSay("");
}

static void Search(const char* parameter) {
  QNString* text = QNBuildText(parameter);
  databaseQuerySetParameter(gQuery, text);
  RuntimeUnlockString(text);
  ShowRows(parameter);
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("PopupMenu"))));
  QNPropertyBounds(&p, 20, 20, 200, 24);
  gPopup = QNPropertiesAddTo(&p, self, QN_STRING("Names"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Database Query"));
  QNSizeWindow(self, 260, 80);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  QNSay("GetCount twice before any run (the receiver is not told):");
  lib_printf("GetCount %d, %d\n", databaseQueryGetCount(gQuery), databaseQueryGetCount(gQuery));
  QNSay("RunQuery:");
  databaseQueryRunQuery(gQuery);
  Search("O'Brien");
  Search("Ann");
  Search("x' OR 'a'='a");
  Search("x'; DELETE FROM names; --");
  QNSay("the table after them (a statement without %1 runs unchanged):");
  QNString* sql = QNBuildText("SELECT name FROM names");
  stringSetter(gQuery, 28, sql);
  RuntimeUnlockString(sql);
  Search("x'y");
  RuntimeCloseWindow(self);
}

void AppMain(void) {
  QNStartApp();

  gDb = QNDatabaseFile("names.db");
  if (!gDb) return;
  if (!QUILDatabaseCreateDatabaseFile(gDb)) QNSay("the database file does not open");
  Execute("CREATE TABLE names (id integer NOT NULL, name varchar(20), note varchar(20), "
          "PRIMARY KEY (id))");
  Execute("INSERT INTO names (id, name, note) VALUES (1, 'Ann', 'first')");
  Execute("INSERT INTO names (id, name, note) VALUES (2, 'O''Brien', 'second')");
  Execute("INSERT INTO names (id, name, note) VALUES (3, 'Cy', 'O''Brien')");
  Execute("COMMIT");

  RuntimeClass* query = QNSubclass(RuntimeLookupClass(QN_STRING("DatabaseQuery")),
                                   QN_STRING("NameQuery"));
  QNSetEventHandler(query, "QueryComplete", (void*)QueryComplete);
  gQuery = RuntimeNewObject(query);
  objSetter(gQuery, 24, gDb);
  QNString* sql = QNBuildText("SELECT name FROM names WHERE name = %1 OR note = '%1'");
  stringSetter(gQuery, 28, sql);
  RuntimeUnlockString(sql);
  RuntimeClass* receiver =
      QNInterfaceClass(QN_STRING("ListWatcher"), QN_STRING("listDataNotificationReceiver"),
                       QN_STRING("listDataReload%%"), (void*)Reload);
  gReceiver = RuntimeNewObject(receiver);
  databaseQueryAddLDNR(gQuery, gReceiver);
  gBinder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("listBinder")));

  RuntimeClass* c =
      QNWindowClass(QN_STRING("QueryWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  void* window = QNOpenWindow(c, 0);
  RuntimeRun();
  RuntimeUnlockObject(gPopup);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(gBinder);
  RuntimeUnlockObject(gQuery);
  RuntimeUnlockObject(gReceiver);
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);
  QNSay("ended");
  RuntimeExit();
}
