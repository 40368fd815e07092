/* A list box of 10,000 rows as an application fills and reads it: two
 * columns, each row a key "k1NNNN" in column 0 and "1MMMMM" (three times
 * the key) in column 1, added in a scrambled order. The list is sorted
 * (ascending, then descending, then by column 1 through PressHeader),
 * every row is selected in turn and both its cells read back and
 * compared; rows are inserted and removed at the ends, and indices out of
 * range raise OutOfBoundsException; the cells under a few points are
 * asked for. The window then closes and the
 * application ends with status 0. The design HeadingIndex 0 sorts the
 * empty list as its pane is made, which HeaderPressed reports. */
#include "QNControls.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, snprintf, (char*, unsigned, const char*, ...));
QN_LIBC(int, strcmp, (const char*, const char*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
QNString* StringStr(double value);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
void RuntimeListAddRow(void* list, const QNString* text);
void RuntimeListInsertRow(void* list, int32_t row, const QNString* text, int32_t indent);
void RuntimeRemoveRow(void* list, int32_t row);
const QNString* RuntimeGetRow(void* list, int32_t row);
void RuntimeListResort(void* list);
int32_t listCountGetter(void* list, int32_t parameter);
int32_t listLastIndexGetter(void* list, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
void listSelectionSetter(void* list, int32_t parameter, int32_t row);
const QNString* listTextGetter(void* list, int32_t parameter);
const QNString* listGetCell(void* list, int32_t row, int32_t column);
void listSetCell(void* list, int32_t row, int32_t column, const QNString* text);
int32_t listGetSelected(void* list, int32_t row);
int32_t listSelCountGetter(void* list, int32_t parameter);
void listColumnSortDirectionSetter(void* list, int32_t column, int32_t direction);
void listColumnPressHeader(void* list, int32_t column);
const QNString* listGetHeading(void* list, int32_t column);
void listScrollPositionSetter(void* list, int32_t parameter, int32_t row);
int32_t listRowFromXY(void* list, int32_t x, int32_t y);
int32_t listColFromXY(void* list, int32_t x, int32_t y);

enum { kRows = 10000 };

/* Printed at once, so that a run that stops shows how far it came. */
#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

static void *gWindow, *gList;
static RuntimeClass* gRowsClass;

/* Key k's texts, as compiled code makes them: "k" + Str(10000 + k) and
 * Str(100000 + 3 k). */
static QNString* KeyText(int32_t k) {
  QNString* digits = StringStr(10000 + k);
  QNString* text = RuntimeAddString(QN_STRING("k"), digits);
  RuntimeUnlockString(digits);
  return text;
}

/* Whether row r holds key k in both columns. */
static int RowHolds(int32_t r, int32_t k) {
  char want0[16], want1[16];
  lib_snprintf(want0, sizeof want0, "k%d", (int)(10000 + k));
  lib_snprintf(want1, sizeof want1, "%d", (int)(100000 + 3 * k));
  const QNString* c0 = listGetCell(gList, r, 0);
  const QNString* c1 = listGetCell(gList, r, 1);
  int same = c0 && c1 && !lib_strcmp(QN_TEXT(c0), want0) && !lib_strcmp(QN_TEXT(c1), want1);
  if (c0) RuntimeUnlockString(c0);
  if (c1) RuntimeUnlockString(c1);
  return same;
}

/* The rows that do not hold the key that order gives them. */
static int32_t Misplaced(int descending) {
  int32_t wrong = 0;
  for (int32_t r = 0; r < kRows; ++r)
    if (!RowHolds(r, descending ? kRows - 1 - r : r)) wrong++;
  return wrong;
}

/* Each row selected alone: ListIndex, Selected, SelCount, Text and the
 * second cell read back. */
static int32_t BadSelections(void) {
  int32_t bad = 0;
  for (int32_t r = 0; r < kRows; ++r) {
    listSelectionSetter(gList, 0, r);
    const QNString* text = listTextGetter(gList, 0);
    const QNString* row = RuntimeGetRow(gList, r);
    int ok = listSelectionGetter(gList, 0) == r && listGetSelected(gList, r) &&
             !listGetSelected(gList, r == 0 ? 1 : r - 1) && listSelCountGetter(gList, 0) == 1 &&
             text && row && !lib_strcmp(QN_TEXT(text), QN_TEXT(row)) && RowHolds(r, r);
    if (text) RuntimeUnlockString(text);
    if (row) RuntimeUnlockString(row);
    if (!ok) bad++;
  }
  return bad;
}

static void ReadPastTheEnd(void* list) { RuntimeUnlockString(listGetCell(list, kRows, 0)); }
static void HeadingPastTheSlots(void* list) { RuntimeUnlockString(listGetHeading(list, 64)); }
static void RemovePastTheEnd(void* list) { RuntimeRemoveRow(list, kRows); }

static void Raises(const char* what, void (*fn)(void*)) {
  void* raised = TryCall(fn, gList);
  SAY("%s raises %s\n", what, raised ? QN_TEXT(QNClassOf(raised)->className) : "nothing");
  if (raised) RuntimeUnlockObject(raised);
}

static int RowsHeaderPressed(void* self, int32_t column) {
  SAY("HeaderPressed %d with %d rows\n", (int)column, (int)listCountGetter(self, 0));
  return 0;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gRowsClass));
  QNPropertyBounds(&p, 10, 10, 300, 200);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyString(&p, "ColumnWidths", "150, 150");
  QNPropertyInt(&p, "HeadingIndex", 0);
  gList = QNPropertiesAddTo(&p, self, QN_STRING("Rows"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("Rows"));
  QNSizeWindow(self, 320, 220);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  /* 7919 is prime to 10,000: the keys come in a scrambled order. */
  for (int32_t i = 0; i < kRows; ++i) {
    int32_t k = (int32_t)((i * 7919) % kRows);
    QNString* key = KeyText(k);
    QNString* value = StringStr(100000 + 3 * k);
    RuntimeListAddRow(gList, key);
    listSetCell(gList, listLastIndexGetter(gList, 0), 1, value);
    RuntimeUnlockString(key);
    RuntimeUnlockString(value);
  }
  SAY("added %d rows, LastIndex %d, rows out of order %d\n", (int)listCountGetter(gList, 0),
             (int)listLastIndexGetter(gList, 0), (int)Misplaced(0));
  RuntimeListResort(gList);
  SAY("sorted ascending: rows out of order %d\n", (int)Misplaced(0));
  listColumnSortDirectionSetter(gList, 0, -1);
  RuntimeListResort(gList);
  SAY("sorted descending: rows out of order %d\n", (int)Misplaced(1));
  listColumnPressHeader(gList, 1);
  SAY("sorted by column 1: rows out of order %d\n", (int)Misplaced(0));
  SAY("selected and read back every row: %d wrong\n", (int)BadSelections());
  RuntimeListInsertRow(gList, -5, QN_STRING("first"), 0);
  RuntimeListInsertRow(gList, kRows + 100, QN_STRING("last"), 0);
  SAY("inserted at -5 and %d: LastIndex %d, %d rows\n", kRows + 100,
             (int)listLastIndexGetter(gList, 0), (int)listCountGetter(gList, 0));
  RuntimeRemoveRow(gList, kRows + 1);
  RuntimeRemoveRow(gList, 0);
  SAY("removed both: %d rows, rows out of order %d\n", (int)listCountGetter(gList, 0),
             (int)Misplaced(0));
  listScrollPositionSetter(gList, 0, 0);
  SAY("at 5,5 row %d column %d; at 200,5 column %d; at 5,500 row %d\n",
      (int)listRowFromXY(gList, 5, 5), (int)listColFromXY(gList, 5, 5),
      (int)listColFromXY(gList, 200, 5), (int)listRowFromXY(gList, 5, 500));
  Raises("Cell(10000, 0)", ReadPastTheEnd);
  Raises("Heading(64)", HeadingPastTheSlots);
  Raises("RemoveRow(10000)", RemovePastTheEnd);
  RuntimeCloseWindow(gWindow);
}

void AppMain(void) {
  QNStartApp();
  gRowsClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("RowsList"));
  QNSetEventHandler(gRowsClass, "HeaderPressed", (void*)RowsHeaderPressed);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("RowsWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gWindow);
  SAY("ended\n");
  RuntimeExit();
}
