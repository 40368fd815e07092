/* The sample form: a window "apprunner sample form" over a built-in
 * database file "sample.db" (made here: people with their city and
 * membership, and the cities), showing
 *
 *   a DataControl "People" on the first person, with an edit field (the
 *   name), a check box "Member" and a popup menu (the city) bound to it;
 *   the popup's rows come from a DatabaseQuery through a listBinder;
 *   a list box of every person and city, filled by code from SQLSelect;
 *   push buttons "Next" (the DataControl's next row) and "Close".
 *
 * It prints "window shown" once the window is on the screen, closes it
 * after a few seconds, and ends. scripts/sample.sh runs it. */
#include "QNControls.h"
#include "QNDatabase.h"

QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void objSetter(void* object, int32_t offset, void* value);
void stringSetter(void* object, int32_t offset, const QNString* value);
void listBinderBind(void* binder, void* source, void* dest);
void DataControlDBSetter(void* control, int32_t parameter, void* db);
void DataControlRunQuery(void* control);
void DataControlMoveNext(void* control);
void RuntimeListAddRow(void* list, const QNString* text);
void listSetCell(void* list, int32_t row, int32_t column, const QNString* text);
int32_t listCountGetter(void* list, int32_t parameter);

static void *gWindow, *gDb, *gNavigator, *gList, *gPopup, *gQuery, *gBinder, *gControls[5];

static void Execute(const char* sql) {
  QNString* text = QNBuildText(sql);
  databaseSQLExecute(gDb, text);
  RuntimeUnlockString(text);
}

/* A control of the class at its place, with the window's other settings
 * poured in through the properties stream, added to the window. */
static void* Add(void* window, RuntimeClass* c, const QNString* name, int32_t left, int32_t top,
                 int32_t width, int32_t height, void (*more)(QNProperties*)) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, width, height);
  if (more) more(&p);
  return QNPropertiesAddTo(&p, window, name);
}

static void NavigatorProperties(QNProperties* p) {
  QNPropertyString(p, "Caption", "People");
  QNPropertyString(p, "TableName", "people");
  QNPropertyString(p, "SQLQuery", "SELECT name, city, member FROM people");
  QNPropertiesApply(p);
  DataControlDBSetter(p->object, 0, gDb);
  QNPropertiesBegin(p, p->object);
}
static void NameProperties(QNProperties* p) {
  QNPropertyColor(p, "BackColor", 0xFFFFFF);
  QNPropertyString(p, "DataSource", "Navigator");
  QNPropertyString(p, "DataField", "name");
}
static void MemberProperties(QNProperties* p) {
  QNPropertyString(p, "Caption", "Member");
  QNPropertyString(p, "DataSource", "Navigator");
  QNPropertyString(p, "DataField", "member");
}
static void CityProperties(QNProperties* p) {
  QNPropertyString(p, "DataSource", "Navigator");
  QNPropertyString(p, "DataField", "city");
}
static void ListProperties(QNProperties* p) {
  QNPropertyInt(p, "ColumnCount", 2);
  QNPropertyString(p, "ColumnWidths", "190, 190");
  QNPropertyBool(p, "HasHeading", 1);
  QNPropertyString(p, "InitialValue", "Name\tCity");
}
static void NextProperties(QNProperties* p) { QNPropertyString(p, "Caption", "Next"); }
static void CloseProperties(QNProperties* p) { QNPropertyString(p, "Caption", "Close"); }

/* The list box's rows: every person and city, read with SQLSelect. */
static void FillList(void) {
  QNString* sql = QNBuildText("SELECT name, city FROM people");
  void* rs = databaseSQLSelect(gDb, sql);
  RuntimeUnlockString(sql);
  for (int32_t n = 0; rs && !cursorEOFGetter(rs, 0) && n < 50; cursorMoveNext(rs), ++n) {
    for (int32_t i = 1; i <= 2; ++i) {
      void* field = cursorGetFieldByIndex(rs, i);
      const QNString* v = cursorFieldStringValueGetter(field, 0);
      if (i == 1)
        RuntimeListAddRow(gList, v);
      else
        listSetCell(gList, listCountGetter(gList, 0) - 1, 1, v);
      RuntimeUnlockString(v);
      RuntimeUnlockObject(field);
    }
  }
  if (rs) RuntimeUnlockObject(rs);
}

static RuntimeClass *gNextClass, *gCloseClass;

static void NextAction(void* self) { DataControlMoveNext(gNavigator); }
static void CloseAction(void* self) { RuntimeCloseWindow(gWindow); }

/* The data control first: the controls bound to it find it by name. */
static void CreateControls(void* self) {
  gNavigator = Add(self, RuntimeLookupClass(QN_STRING("DataControl")), QN_STRING("Navigator"),
                   20, 20, 380, 26, NavigatorProperties);
  gControls[0] = Add(self, RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("Name"), 20, 62,
                     180, 24, NameProperties);
  gControls[1] = Add(self, RuntimeLookupClass(QN_STRING("CheckBox")), QN_STRING("Member"), 220,
                     62, 180, 24, MemberProperties);
  gPopup = Add(self, RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("City"), 20, 96, 180,
               26, CityProperties);
  gList = Add(self, RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("People"), 20, 134, 380,
              110, ListProperties);
  gControls[2] = Add(self, gNextClass, QN_STRING("Next"), 220, 256, 80, 28, NextProperties);
  gControls[3] = Add(self, gCloseClass, QN_STRING("CloseButton"), 320, 256, 80, 28,
                     CloseProperties);
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("apprunner sample form"));
  QNSizeWindow(self, 420, 300);
  QNSetIntProperty(self, "Placement", 2); /* centred on the main screen */
  QNSetIntProperty(self, "Visible", 1);
}

static void Close(void* timer) {
  RuntimeUnlockObject(timer);
  RuntimeCloseWindow(gWindow);
}

static void Shown(void* timer) {
  RuntimeUnlockObject(timer);
  QNSay("window shown");
  QNStartTimer(QN_STRING("CloseTimer"), Close, 4000, 1);
}

static void Open(void* self) {
  listBinderBind(gBinder, gQuery, gPopup);
  FillList();
  DataControlRunQuery(gNavigator);
  QNStartTimer(QN_STRING("ShownTimer"), Shown, 1000, 1);
}

void AppMain(void) {
  QNStartApp();

  gDb = QNDatabaseFile("sample.db");
  if (!gDb) return;
  QUILDatabaseCreateDatabaseFile(gDb);
  Execute("CREATE TABLE people (id integer NOT NULL, name varchar(20), city varchar(20), "
          "member varchar(5), PRIMARY KEY (id))");
  Execute("INSERT INTO people (id, name, city, member) VALUES (1, 'Ana Lima', 'Lisbon', 'true')");
  Execute("INSERT INTO people (id, name, city, member) VALUES (2, 'Ole Berg', 'Oslo', 'false')");
  Execute("INSERT INTO people (id, name, city, member) VALUES (3, 'Rosa Vega', 'Quito', 'true')");
  Execute("INSERT INTO people (id, name, city, member) VALUES (4, 'Tom Ward', 'Oslo', 'false')");
  Execute("CREATE TABLE cities (name varchar(20) NOT NULL, PRIMARY KEY (name))");
  Execute("INSERT INTO cities (name) VALUES ('Lisbon')");
  Execute("INSERT INTO cities (name) VALUES ('Oslo')");
  Execute("INSERT INTO cities (name) VALUES ('Quito')");
  Execute("COMMIT");

  gQuery = RuntimeNewObject(RuntimeLookupClass(QN_STRING("DatabaseQuery")));
  objSetter(gQuery, 24, gDb);
  QNString* sql = QNBuildText("SELECT name FROM cities");
  stringSetter(gQuery, 28, sql);
  RuntimeUnlockString(sql);
  gBinder = RuntimeNewObject(RuntimeLookupClass(QN_STRING("listBinder")));

  RuntimeClass* button = RuntimeLookupClass(QN_STRING("PushButton"));
  gNextClass = QNSubclass(button, QN_STRING("NextButton"));
  QNSetEventHandler(gNextClass, "Action", (void*)NextAction);
  gCloseClass = QNSubclass(button, QN_STRING("CloseButton"));
  QNSetEventHandler(gCloseClass, "Action", (void*)CloseAction);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("FormWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  for (int i = 0; i < 4; ++i) RuntimeUnlockObject(gControls[i]);
  RuntimeUnlockObject(gNavigator);
  RuntimeUnlockObject(gPopup);
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gBinder);
  RuntimeUnlockObject(gQuery);
  databaseClose(gDb);
  RuntimeUnlockObject(gDb);
  RuntimeExit();
}
