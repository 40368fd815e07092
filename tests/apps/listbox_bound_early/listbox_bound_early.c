/* A list box bound to a data source (BindList) before its pane exists, as
 * a window's CreateControls can bind the list it is building: the source
 * is an object of the application implementing listDataProvider (GetCount,
 * GetRow) and listDataNotifier; each row a tuple of two fields ("row N",
 * "N squared"). Once the window is open, the list holds the source's rows
 * with their texts, no column is sorted (the design HeadingIndex 1 gives
 * way to the source's order), and a row the source reports inserted is
 * added. The list's rows are looked at on the screen. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
QNString* StringStr(double value);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
int32_t listCountGetter(void* list, int32_t parameter);
const QNString* listGetCell(void* list, int32_t row, int32_t column);
int32_t listColumnSortDirectionGetter(void* list, int32_t column);
void listBind(void* list, void* data);
void listListDataInsertedRow(void* list, int32_t row);

#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

typedef struct {
  RuntimeObject header;
  int32_t row; /* 1-based, as the binding interfaces count */
} Tuple;

static RuntimeClass *gTupleClass, *gSourceClass;
static void *gWindow, *gList, *gSource, *gReceiver;
static int32_t gCount = 3, gNotified;

static int32_t SourceGetCount(void* self) {
  (void)self;
  return gCount;
}

static void* SourceGetRow(void* self, int32_t row) {
  (void)self;
  Tuple* t = RuntimeNewObject(gTupleClass);
  t->row = row;
  return t;
}

static void SourceAddReceiver(void* self, void* receiver) {
  (void)self;
  gReceiver = receiver;
  gNotified++;
}

static void SourceRemoveReceiver(void* self, void* receiver) {
  (void)self;
  if (receiver == gReceiver) gReceiver = 0;
}

static int32_t TupleFieldCount(void* self) {
  (void)self;
  return 2;
}

static QNString* TupleGetIndString(void* self, int32_t field) {
  int32_t n = ((Tuple*)self)->row;
  QNString* digits = StringStr(field == 1 ? n : n * n);
  QNString* text = field == 1 ? RuntimeAddString(QN_STRING("row "), digits)
                              : RuntimeAddString(digits, QN_STRING(" squared"));
  RuntimeUnlockString(digits);
  return text;
}

/* A class of the application implementing the interfaces of the rows
 * given, each row {interface name, method count, table}. */
static RuntimeClass* InterfaceClass(const QNString* name, int32_t size, int32_t n,
                                    const QNString* const* ifaces, const int32_t* counts,
                                    MethodEntry* const* tables) {
  RuntimeClass* c = RuntimeNewClass(0, 0, n, 0, 0, 0);
  c->className = (QNString*)name;
  c->instanceSize = size;
  for (int32_t i = 0; i < n; ++i) {
    c->interfaces[i].interfaceClass = RuntimeLookupClass(ifaces[i]);
    c->interfaces[i].methodCount = counts[i];
    c->interfaces[i].methodTable = tables[i];
  }
  return c;
}

static void MakeClasses(void) {
  static MethodEntry provider[2], notifier[2], tuple[2];
  provider[0] = (MethodEntry){(void*)SourceGetCount, (QNString*)QN_STRING("GetCount%i%")};
  provider[1] = (MethodEntry){(void*)SourceGetRow, (QNString*)QN_STRING("GetRow%o%i")};
  notifier[0] = (MethodEntry){(void*)SourceAddReceiver,
                              (QNString*)QN_STRING("addListDataNotificationReceiver%%o")};
  notifier[1] = (MethodEntry){(void*)SourceRemoveReceiver,
                              (QNString*)QN_STRING("removeListDataNotificationReceiver%%o")};
  tuple[0] = (MethodEntry){(void*)TupleFieldCount, (QNString*)QN_STRING("FieldCount%i%")};
  tuple[1] = (MethodEntry){(void*)TupleGetIndString, (QNString*)QN_STRING("getIndString%s%i")};

  const QNString* sourceIfaces[2] = {QN_STRING("listDataProvider"), QN_STRING("listDataNotifier")};
  const int32_t twoEach[2] = {2, 2};
  MethodEntry* const sourceTables[2] = {provider, notifier};
  gSourceClass = InterfaceClass(QN_STRING("SquaresSource"), sizeof(RuntimeObject), 2,
                                sourceIfaces, twoEach, sourceTables);
  const QNString* tupleIfaces[1] = {QN_STRING("tupleInterface")};
  MethodEntry* const tupleTables[1] = {tuple};
  gTupleClass = InterfaceClass(QN_STRING("SquaresRow"), sizeof(Tuple), 1, tupleIfaces, twoEach,
                               tupleTables);
}

static void SayRows(const char* when) {
  int32_t n = listCountGetter(gList, 0);
  SAY("%s: %d rows, column 1 sort direction %d\n", when, (int)n,
      (int)listColumnSortDirectionGetter(gList, 1));
  for (int32_t r = 0; r < n; ++r) {
    const QNString* a = listGetCell(gList, r, 0);
    const QNString* b = listGetCell(gList, r, 1);
    SAY("  %s | %s\n", a ? QN_TEXT(a) : "(nil)", b ? QN_TEXT(b) : "(nil)");
    if (a) RuntimeUnlockString(a);
    if (b) RuntimeUnlockString(b);
  }
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, RuntimeNewObject(RuntimeLookupClass(QN_STRING("Listbox"))));
  QNPropertyBounds(&p, 10, 10, 300, 160);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyString(&p, "ColumnWidths", "150, 150");
  QNPropertyInt(&p, "HeadingIndex", 1);
  gList = p.object;
  gSource = RuntimeNewObject(gSourceClass);
  listBind(gList, gSource);
  SAY("bound before its pane: told the source %d time(s), %d rows\n", (int)gNotified,
      (int)listCountGetter(gList, 0));
  QNPropertiesAddTo(&p, self, QN_STRING("Squares"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Bound early"));
  QNSizeWindow(self, 320, 180);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  (void)self;
  SayRows("window open");
  gCount = 4;
  if (gReceiver == gList) listListDataInsertedRow(gList, 3);
  SayRows("source inserted row 4");
}

static int32_t KeyDown(void* self, const QNString* key) {
  (void)key;
  RuntimeCloseWindow(self);
  return 1;
}

void AppMain(void) {
  QNStartApp();
  MakeClasses();
  RuntimeClass* c =
      QNWindowClass(QN_STRING("BoundWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNSetEventHandler(c, "KeyDown", (void*)KeyDown);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  listBind(gList, 0);
  SAY("unbound: the source %s its receiver\n", gReceiver ? "keeps" : "let go of");
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gSource);
  RuntimeUnlockObject(gWindow);
  SAY("ended\n");
  RuntimeExit();
}
