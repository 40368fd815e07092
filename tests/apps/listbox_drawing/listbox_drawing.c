/* List boxes as the user sees them (listbox_drawing.actions clicks and
 * probes their pixels):
 *
 *   People   at 10,10, 200 x 100: two columns of 100, a heading from the
 *            InitialValue's first line ("Name", "Age") and one row "Ann",
 *            "31"; Change prints ListIndex, the key q closes the window
 *   Grid     at 220,10: three columns of 60, solid grid lines both ways,
 *            column 1 of check boxes, row 0's checked
 *   Striped  at 10,130: rows painted by CellBackgroundPaint, red and green
 *            by turns; CellTextPaint takes row 0's text (nothing shows)
 *   Tree     at 220,130: hierarchical, a folder and a row; its
 *            CellBackgroundPaint paints blue and declines, and row 0 is
 *            selected: from application version 4144 on, the selected row
 *            is painted again over the blue
 *   Probe    at 430,10: the design values read back before and after
 *            the pane exists
 *
 * listbox_drawing_old is the same application with version 4143 in its
 * version record. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void graphicsForeColorSetter(void* g, int32_t parameter, int32_t colour);
void RuntimeGraphicsFillRect(void* g, int32_t x, int32_t y, int32_t w, int32_t h);
void listColumnCountSetter(void* list, int32_t parameter, int32_t count);
int32_t listColumnCountGetter(void* list, int32_t parameter);
void listColumnWidthsSetter(void* list, int32_t parameter, const QNString* widths);
const QNString* listColumnWidthsGetter(void* list, int32_t parameter);
int32_t listSelectionGetter(void* list, int32_t parameter);
void listSelectionSetter(void* list, int32_t parameter, int32_t row);
void listColumnTypeSetter(void* list, int32_t column, int32_t type);
void listCellCheckSetter(void* list, int32_t row, int32_t column, int32_t value);
const QNString* listGetCell(void* list, int32_t row, int32_t column);
void RuntimeListAddRow(void* list, const QNString* text);
void RuntimeListAddParent(void* list, const QNString* text);

static RuntimeClass *gPeopleClass, *gStripedClass, *gTreeClass, *gPlainClass;
static void *gWindow, *gPeople, *gGrid, *gStriped, *gTree, *gProbe;

static void SayString(const char* what, const QNString* s) {
  lib_printf("%s \"%s\"\n", what, s ? QN_TEXT(s) : "");
  lib_fflush(0);
  if (s) RuntimeUnlockString(s);
}

static void PeopleChange(void* self) {
  lib_printf("People Change ListIndex %d\n", listSelectionGetter(self, 0));
  lib_fflush(0);
}

/* q closes the window. */
static int PeopleKeyDown(void* self, const QNString* key) {
  if (!key || QN_TEXT(key)[0] != 'q') return 0;
  QNSay("People KeyDown q");
  RuntimeCloseWindow(gWindow);
  return 1;
}

static int StripedBackground(void* self, void* g, int32_t row, int32_t column) {
  graphicsForeColorSetter(g, 0, row % 2 ? 0x00C000 : 0xE00000);
  RuntimeGraphicsFillRect(g, 0, 0, 400, 100);
  return 1;
}

static int StripedText(void* self, void* g, int32_t row, int32_t column, int32_t x, int32_t y) {
  return row == 0;
}

static int TreeBackground(void* self, void* g, int32_t row, int32_t column) {
  graphicsForeColorSetter(g, 0, 0x0000FF);
  RuntimeGraphicsFillRect(g, 0, 0, 400, 100);
  return 0;
}

static void* List(void* window, RuntimeClass* c, const QNString* name, int32_t left, int32_t top,
                  int32_t columns, int heading, const char* initial, int grid, int hierarchical) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, top, 200, 100);
  QNPropertyInt(&p, "ColumnCount", columns);
  QNPropertyBool(&p, "HasHeading", heading);
  QNPropertyInt(&p, "HeadingIndex", -1);
  QNPropertyString(&p, "InitialValue", initial);
  QNPropertyString(&p, "ColumnWidths", columns == 2 ? "100, 100" : columns == 3 ? "60, 60, 60" : "");
  QNPropertyInt(&p, "GridLinesHorizontal", grid);
  QNPropertyInt(&p, "GridLinesVertical", grid);
  QNPropertyBool(&p, "Hierarchical", hierarchical);
  QNPropertyInt(&p, "DefaultRowHeight", 20);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gPeople = List(self, gPeopleClass, QN_STRING("People"), 10, 10, 2, 1, "Name\tAge\nAnn\t31", 0, 0);
  gGrid = List(self, gPlainClass, QN_STRING("Grid"), 220, 10, 3, 0, "a\tb\tc\nd\te\tf", 3, 0);
  gStriped = List(self, gStripedClass, QN_STRING("Striped"), 10, 130, 1, 0, "one\ntwo\nthree", 0, 0);
  gTree = List(self, gTreeClass, QN_STRING("Tree"), 220, 130, 1, 0, "", 0, 1);
  /* Before its pane exists the object keeps what it is given. */
  gProbe = QNNewObjectOf(gPlainClass);
  listColumnCountSetter(gProbe, 0, 0);
  lib_printf("Probe without a pane: ColumnCount 0 reads %d\n", listColumnCountGetter(gProbe, 0));
  listColumnCountSetter(gProbe, 0, 3);
  listColumnWidthsSetter(gProbe, 0, QN_STRING("50, 100"));
  SayString("Probe without a pane: ColumnWidths reads", listColumnWidthsGetter(gProbe, 0));
  QNProperties p;
  QNPropertiesBegin(&p, gProbe);
  QNPropertyBounds(&p, 430, 10, 80, 100);
  QNPropertiesAddTo(&p, self, QN_STRING("Probe"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("List Boxes"), 100, 100, 520, 250);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  SayString("Probe: ColumnWidths reads", listColumnWidthsGetter(gProbe, 0));
  listColumnCountSetter(gProbe, 0, -1);
  lib_printf("Probe: ColumnCount -1 reads %d\n", listColumnCountGetter(gProbe, 0));
  listColumnCountSetter(gProbe, 0, 65);
  lib_printf("Probe: ColumnCount 65 reads %d\n", listColumnCountGetter(gProbe, 0));
  listColumnCountSetter(gProbe, 0, 3);
  listColumnWidthsSetter(gProbe, 0, QN_STRING("50, 100"));
  SayString("Probe: ColumnWidths 50, 100 reads", listColumnWidthsGetter(gProbe, 0));
  SayString("People: cell 0, 1 is", listGetCell(gPeople, 0, 1));
  lib_printf("People: ListCount %d, ListIndex %d\n", QNGetIntProperty(gPeople, "ListCount"),
             listSelectionGetter(gPeople, 0));
  listColumnTypeSetter(gGrid, 1, 2);
  listCellCheckSetter(gGrid, 0, 1, 1);
  RuntimeListAddParent(gTree, QN_STRING("folder"));
  RuntimeListAddRow(gTree, QN_STRING("leaf"));
  listSelectionSetter(gTree, 0, 0);
  QNSay("ready");
}

void AppMain(void) {
  QNStartApp();
  RuntimeClass* listbox = RuntimeLookupClass(QN_STRING("Listbox"));
  gPeopleClass = QNSubclass(listbox, QN_STRING("PeopleList"));
  QNSetEventHandler(gPeopleClass, "Change", (void*)PeopleChange);
  QNSetEventHandler(gPeopleClass, "KeyDown", (void*)PeopleKeyDown);
  gStripedClass = QNSubclass(listbox, QN_STRING("StripedList"));
  QNSetEventHandler(gStripedClass, "CellBackgroundPaint", (void*)StripedBackground);
  QNSetEventHandler(gStripedClass, "CellTextPaint", (void*)StripedText);
  gTreeClass = QNSubclass(listbox, QN_STRING("TreeList"));
  QNSetEventHandler(gTreeClass, "CellBackgroundPaint", (void*)TreeBackground);
  gPlainClass = QNSubclass(listbox, QN_STRING("PlainList"));

  RuntimeClass* c =
      QNWindowClass(QN_STRING("ListWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gPeople);
  RuntimeUnlockObject(gGrid);
  RuntimeUnlockObject(gStriped);
  RuntimeUnlockObject(gTree);
  RuntimeUnlockObject(gProbe);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
