/* Sorting list boxes by clicking their headings (listbox_sort.actions).
 *
 * Big, 300 x 200 at 20,20 with the headings Name and City, holds 20,000
 * rows: "Row N" and one of seven city names in mixed case, so that most
 * compares of the City column are ties. A click on City sorts ascending,
 * a second one descending, then a click on Name sorts by name. Each sort
 * is timed, in the program's processor time, from its SortColumn event to
 * a timer that fires once the click has been handled: a quick machine
 * sorts this in a small part of a second even under an emulator, and the
 * bound is ten times that. After
 * each sort the rows are read back: neighbours in order by the runtime's
 * comparison (without regard to case), and rows of one city in the order
 * they were added (N rising), since the sort keeps ties in their order.
 *
 * Tree, 200 x 200 at 340,20, is hierarchical with the heading Item; its
 * CompareRows compares two numbers by value and answers False for any
 * other pair, which the texts then decide. A click on its heading sorts
 * each level on its own, descendants staying with their rows; a second
 * click reverses it. Its rows are printed after each sort. q in Big
 * closes the window. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, atoi, (const char*));
/* The processor time the process has used, in microseconds: a loaded
 * machine does not stretch it as it stretches the time on the clock. */
QN_LIBC(long, clock, (void));

QNString* StringStr(double value);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
int32_t RuntimeStringCompare(const QNString* a, const QNString* b);
void RuntimeListAddRow(void* list, const QNString* text);
void RuntimeListInsertRow(void* list, int32_t row, const QNString* text, int32_t indent);
const QNString* listGetCell(void* list, int32_t row, int32_t column);
void listSetCell(void* list, int32_t row, int32_t column, const QNString* text);
void listSetHeading(void* list, int32_t column, const QNString* text);
int32_t listCountGetter(void* list, int32_t parameter);
int32_t listColumnSortDirectionGetter(void* list, int32_t column);

enum { kRows = 20000, kBoundSeconds = 5 };

#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

static RuntimeClass *gBigClass, *gTreeClass;
static void *gWindow, *gBig, *gTree, *gTimer;
static void* gSorted;         /* the list the timer reports on */
static int32_t gSortedColumn;
static long gStarted;

static const QNString* City(int32_t i) {
  switch (((uint32_t)i * 2654435761u >> 13) % 7) {
    case 0: return QN_STRING("Lisbon");
    case 1: return QN_STRING("porto");
    case 2: return QN_STRING("Braga");
    case 3: return QN_STRING("coimbra");
    case 4: return QN_STRING("Faro");
    case 5: return QN_STRING("evora");
    default: return QN_STRING("Aveiro");
  }
}

/* N of "Row N". */
static int32_t RowNumber(int32_t row) {
  const QNString* name = listGetCell(gBig, row, 0);
  int32_t n = name ? lib_atoi(QN_TEXT(name) + 4) : -1;
  if (name) RuntimeUnlockString(name);
  return n;
}

/* Big read back after a sort by the column in the direction. */
static void CheckBig(int32_t column, int32_t direction) {
  int32_t count = listCountGetter(gBig, 0), wrong = 0, ties = 0;
  const QNString* previous = listGetCell(gBig, 0, column);
  int32_t previousNumber = RowNumber(0);
  for (int32_t r = 1; r < count; ++r) {
    const QNString* text = listGetCell(gBig, r, column);
    int32_t number = RowNumber(r);
    int32_t order = RuntimeStringCompare(previous, text) * direction;
    if (order > 0) wrong++;
    if (order == 0 && number < previousNumber) ties++;
    if (previous) RuntimeUnlockString(previous);
    previous = text;
    previousNumber = number;
  }
  if (previous) RuntimeUnlockString(previous);
  SAY("%s %s: %d rows, out of order %d, ties out of order %d\n", column ? "City" : "Name",
      direction == 1 ? "ascending" : "descending", (int)count, (int)wrong, (int)ties);
}

static void PrintTree(const char* label) {
  char line[200];
  int32_t used = 0;
  for (int32_t r = 0; r < listCountGetter(gTree, 0); ++r) {
    const QNString* text = listGetCell(gTree, r, 0);
    for (const char* c = r ? " " : ""; *c && used < 190; ++c) line[used++] = *c;
    for (const char* c = text ? QN_TEXT(text) : ""; *c && used < 190; ++c) line[used++] = *c;
    if (text) RuntimeUnlockString(text);
  }
  line[used] = 0;
  SAY("Tree %s: %s\n", label, line);
}

/* Fires once the click that sorted has been handled. */
static void SortedAction(void* timer) {
  void* list = gSorted;
  gSorted = 0;
  if (!list) return;
  int32_t direction = listColumnSortDirectionGetter(list, gSortedColumn);
  if (list == gBig) {
    long took = lib_clock() - gStarted;
    if (took < kBoundSeconds * 1000000LL)
      SAY("Big sorted within %d s\n", kBoundSeconds);
    else
      SAY("Big sorted in %d ms\n", (int)took / 1000);
    CheckBig(gSortedColumn, direction);
  } else {
    PrintTree(direction == 1 ? "ascending" : "descending");
  }
}

static int SortColumn(void* self, int32_t column) {
  gSorted = self;
  gSortedColumn = column;
  gStarted = lib_clock();
  QNSetIntProperty(gTimer, "Mode", 1);
  return 0;
}

/* Two numbers by value; anything else is left to the texts. */
static int CompareRows(void* self, int32_t row1, int32_t row2, int32_t column, int32_t* result) {
  const QNString* a = listGetCell(self, row1, column);
  const QNString* b = listGetCell(self, row2, column);
  int numbers = a && b && QN_TEXT(a)[0] >= '0' && QN_TEXT(a)[0] <= '9' && QN_TEXT(b)[0] >= '0' &&
                QN_TEXT(b)[0] <= '9';
  if (numbers) {
    int d = lib_atoi(QN_TEXT(a)) - lib_atoi(QN_TEXT(b));
    *result = d < 0 ? -1 : d > 0 ? 1 : 0;
  }
  if (a) RuntimeUnlockString(a);
  if (b) RuntimeUnlockString(b);
  return numbers;
}

static int BigKeyDown(void* self, const QNString* key) {
  if (!key || QN_TEXT(key)[0] != 'q') return 0;
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gBigClass));
  QNPropertyBounds(&p, 20, 20, 300, 200);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyBool(&p, "HasHeading", 1);
  QNPropertyString(&p, "ColumnWidths", "120, 160");
  gBig = QNPropertiesAddTo(&p, self, QN_STRING("Big"));
  QNPropertiesBegin(&p, QNNewObjectOf(gTreeClass));
  QNPropertyBounds(&p, 340, 20, 200, 200);
  QNPropertyBool(&p, "HasHeading", 1);
  QNPropertyBool(&p, "Hierarchical", 1);
  gTree = QNPropertiesAddTo(&p, self, QN_STRING("Tree"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("List Sort"), 100, 100, 560, 240);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  listSetHeading(gBig, 0, QN_STRING("Name"));
  listSetHeading(gBig, 1, QN_STRING("City"));
  for (int32_t i = 0; i < kRows; ++i) {
    QNString* digits = StringStr(i);
    QNString* name = RuntimeAddString(QN_STRING("Row "), digits);
    RuntimeListAddRow(gBig, name);
    listSetCell(gBig, i, 1, City(i));
    RuntimeUnlockString(name);
    RuntimeUnlockString(digits);
  }
  listSetHeading(gTree, 0, QN_STRING("Item"));
  static const char* const kTree[] = {"10", ".b", ".a", "9", ".30", "..40", "...z", "...y",
                                      ".4", "fruit", "100"};
  static const QNString* texts[11];
  texts[0] = QN_STRING("10");
  texts[1] = QN_STRING("b");
  texts[2] = QN_STRING("a");
  texts[3] = QN_STRING("9");
  texts[4] = QN_STRING("30");
  texts[5] = QN_STRING("40");
  texts[6] = QN_STRING("z");
  texts[7] = QN_STRING("y");
  texts[8] = QN_STRING("4");
  texts[9] = QN_STRING("fruit");
  texts[10] = QN_STRING("100");
  for (int32_t i = 0; i < 11; ++i) {
    int32_t depth = 0;
    while (kTree[i][depth] == '.') depth++;
    RuntimeListInsertRow(gTree, i, texts[i], depth);
  }
  PrintTree("as added");
  SAY("ready\n");
}

void AppMain(void) {
  QNStartApp();
  gBigClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("BigList"));
  QNSetEventHandler(gBigClass, "SortColumn", (void*)SortColumn);
  QNSetEventHandler(gBigClass, "KeyDown", (void*)BigKeyDown);
  gTreeClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("TreeList"));
  QNSetEventHandler(gTreeClass, "SortColumn", (void*)SortColumn);
  QNSetEventHandler(gTreeClass, "CompareRows", (void*)CompareRows);
  gTimer = QNStartTimer(QN_STRING("SortedTimer"), SortedAction, 1, 0);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("SortWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gBig);
  RuntimeUnlockObject(gTree);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gTimer);
  SAY("ended\n");
  RuntimeExit();
}
