/* A list box whose cells and heading hold texts of 10 MB (listbox_long_cell
 * .actions): the window's first painting costs what the cells show, not
 * what they hold. The list, 320 x 100 at 20,20, has two columns of 160
 * pixels with headings; row 0 holds the long text in both cells (column 1
 * aligned right), and so does heading 0; row 1 holds "end". Drawing row
 * 1's first cell tells how much processor time the painting took from
 * the end of Open: a quick machine paints this in well under a second
 * even under an emulator, and the bound is ten times that. q closes the
 * window. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
/* The processor time the process has used, in microseconds: a loaded
 * machine does not stretch it as it stretches the time on the clock. */
QN_LIBC(long, clock, (void));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
void RuntimeListAddRow(void* list, const QNString* text);
void listSetCell(void* list, int32_t row, int32_t column, const QNString* text);
void listSetHeading(void* list, int32_t column, const QNString* text);
void listColumnAlignmentSetter(void* list, int32_t column, int32_t alignment);

enum { kBoundSeconds = 10 };

static RuntimeClass* gListClass;
static void *gWindow, *gList;
static long gOpened;
static int gPainted;

static int CellText(void* self, void* g, int32_t row, int32_t column, int32_t x, int32_t y) {
  if (row == 1 && column == 0 && !gPainted) {
    gPainted = 1;
    long took = lib_clock() - gOpened;
    if (took < kBoundSeconds * 1000000LL)
      lib_printf("first painting within %d s\n", kBoundSeconds);
    else
      lib_printf("first painting took %d ms\n", (int)took / 1000);
    lib_fflush(0);
  }
  return 0;
}

/* q closes the window. */
static int ListKeyDown(void* self, const QNString* key) {
  if (!key || QN_TEXT(key)[0] != 'q') return 0;
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gListClass));
  QNPropertyBounds(&p, 20, 20, 320, 100);
  QNPropertyInt(&p, "ColumnCount", 2);
  QNPropertyBool(&p, "HasHeading", 1);
  QNPropertyString(&p, "ColumnWidths", "160, 160");
  gList = QNPropertiesAddTo(&p, self, QN_STRING("Long"));
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Long Cell"), 100, 100, 360, 140);
  QNSetIntProperty(self, "Visible", 1);
}

/* 11 bytes doubled 20 times: 11.5 MB, a line without an end. */
static void Open(void* self) {
  QNString* text = RuntimeAddString(QN_STRING("wide words "), QN_STRING(""));
  for (int i = 0; i < 20; ++i) {
    QNString* twice = RuntimeAddString(text, text);
    RuntimeUnlockString(text);
    text = twice;
  }
  RuntimeListAddRow(gList, text);
  listSetCell(gList, 0, 1, text);
  listColumnAlignmentSetter(gList, 1, 3);
  listSetHeading(gList, 0, text);
  RuntimeListAddRow(gList, QN_STRING("end"));
  RuntimeUnlockString(text);
  QNSay("ready");
  gOpened = lib_clock();
}

void AppMain(void) {
  QNStartApp();
  gListClass = QNSubclass(RuntimeLookupClass(QN_STRING("Listbox")), QN_STRING("LongList"));
  QNSetEventHandler(gListClass, "CellTextPaint", (void*)CellText);
  QNSetEventHandler(gListClass, "KeyDown", (void*)ListKeyDown);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("LongWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gList);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
