/* Popup menus whose rows repeat and whose list is long, chosen with the
 * real pointer and keyboard (popup_rows.actions).
 *
 *   Fruit  a PopupMenu at 20,20, 150 x 28, rows Apple, Pear, Apple, Plum,
 *          Pear, Apple added by AddRow, row i tagged with the Variant
 *          "tag i". Its Change prints ListIndex, Text and the tag its
 *          row-tag provider gives. Open sets ListIndex 0 to 5 in turn,
 *          then 0: each row is chosen by its index, also where its text is
 *          an earlier row's. The user then picks the third and the sixth
 *          row from the list, and steps up and down with the arrow keys.
 *   Many   a PopupMenu at 200,20, 150 x 28, given 1,000 rows "Row 0" ...
 *          "Row 999" one AddRow at a time in Open (timed in the program's
 *          own processor time, which a loaded machine does not stretch: a
 *          quick machine adds them in a small part of a second even under
 *          an emulator; the bound is ten times that). The user opens its
 *          list, scrolls it down with the wheel and picks a row: its
 *          Change says whether ListIndex and Text name the same row and
 *          whether the row lies below the list's first page (60 rows),
 *          then removes the chosen row (the same number is chosen: the row
 *          after it), empties the popup (nothing chosen) and closes the
 *          window. */
#include "QNControls.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, atoi, (const char*));
/* The processor time the process has used, in microseconds. */
QN_LIBC(long, clock, (void));

QNString* StringStr(double value);
QNString* RuntimeAddString(const QNString* a, const QNString* b);
void RuntimeComboBoxAddRow(void* popup, const QNString* text);
void RuntimeComboBoxRemoveRow(void* popup, int32_t index);
void RuntimeComboBoxEmpty(void* popup);
void setPopupRowTag(void* popup, int32_t index, void* tag);
void* popupGetBoundPart(void* popup, const QNString* name);
const QNString* popupRowTagGetString(void* provider);
void* stringToVariant(const QNString* text);

enum { kManyRows = 1000, kBoundSeconds = 5, kFirstPage = 60 };

#define SAY(...) (lib_printf(__VA_ARGS__), lib_fflush(0))

static RuntimeClass *gFruitClass, *gManyClass;
static void *gWindow, *gFruit, *gMany, *gProvider;

static char gBuffer[256], gTagBuffer[64];
static const char* Copy(const QNString* s, char* buffer, int32_t size) {
  return QNCopyText(s, buffer, size);
}
static const char* Text(void* popup) {
  return Copy((const QNString*)QNGetObjectProperty(popup, "Text"), gBuffer, sizeof gBuffer);
}

static void FruitChange(void* self) {
  int32_t index = QNGetIntProperty(self, "ListIndex");
  const char* text = Text(self);
  SAY("Fruit Change ListIndex %d Text \"%s\" tag \"%s\"\n", (int)index, text,
      Copy(popupRowTagGetString(gProvider), gTagBuffer, sizeof gTagBuffer));
}

static void ManyChange(void* self) {
  int32_t index = QNGetIntProperty(self, "ListIndex");
  const char* text = Text(self);
  int agree = text[0] == 'R' && lib_atoi(text + 4) == index;
  SAY("Many Change: ListIndex names its Text: %s; below the first page: %s\n",
      agree ? "yes" : "no", index >= kFirstPage ? "yes" : "no");
  QNSetEventHandler(gManyClass, "Change", 0);
  RuntimeComboBoxRemoveRow(self, index);
  int32_t after = QNGetIntProperty(self, "ListIndex");
  text = Text(self);
  SAY("Many after RemoveRow of the chosen row: same ListIndex %s, Text the next row %s\n",
      after == index ? "yes" : "no", lib_atoi(text + 4) == index + 1 ? "yes" : "no");
  RuntimeComboBoxEmpty(self);
  SAY("Many after DeleteAllRows: ListCount %d ListIndex %d Text \"%s\"\n",
      (int)QNGetIntProperty(self, "ListCount"), (int)QNGetIntProperty(self, "ListIndex"),
      Text(self));
  RuntimeCloseWindow(gWindow);
}

static void* Popup(void* window, RuntimeClass* c, const QNString* name, int32_t left) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(c));
  QNPropertyBounds(&p, left, 20, 150, 28);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gFruit = Popup(self, gFruitClass, QN_STRING("Fruit"), 20);
  gMany = Popup(self, gManyClass, QN_STRING("Many"), 200);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Popup Rows"), 100, 100, 380, 200);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  const QNString* fruit[] = {QN_STRING("Apple"), QN_STRING("Pear"), QN_STRING("Apple"),
                             QN_STRING("Plum"),  QN_STRING("Pear"), QN_STRING("Apple")};
  gProvider = popupGetBoundPart(gFruit, QN_STRING("RowTagProvider"));
  for (int32_t i = 0; i < 6; ++i) {
    RuntimeComboBoxAddRow(gFruit, fruit[i]);
    QNString* digits = StringStr(i);
    QNString* tagText = RuntimeAddString(QN_STRING("tag "), digits);
    void* tag = stringToVariant(tagText);
    setPopupRowTag(gFruit, i, tag);
    RuntimeUnlockObject(tag);
    RuntimeUnlockString(tagText);
    RuntimeUnlockString(digits);
  }
  SAY("Fruit ListCount %d ListIndex %d\n", (int)QNGetIntProperty(gFruit, "ListCount"),
      (int)QNGetIntProperty(gFruit, "ListIndex"));
  for (int32_t i = 0; i < 6; ++i) QNSetIntProperty(gFruit, "ListIndex", i);
  QNSetIntProperty(gFruit, "ListIndex", 0);

  long start = lib_clock();
  for (int32_t i = 0; i < kManyRows; ++i) {
    QNString* digits = StringStr(i);
    QNString* row = RuntimeAddString(QN_STRING("Row "), digits);
    RuntimeComboBoxAddRow(gMany, row);
    RuntimeUnlockString(row);
    RuntimeUnlockString(digits);
  }
  long took = lib_clock() - start;
  if (took < kBoundSeconds * 1000000LL)
    SAY("Many: %d rows added within %d s\n", (int)QNGetIntProperty(gMany, "ListCount"),
        kBoundSeconds);
  else
    SAY("Many: %d rows added in %d ms\n", (int)QNGetIntProperty(gMany, "ListCount"),
        (int)took / 1000);
  SAY("ready\n");
}

void AppMain(void) {
  QNStartApp();
  gFruitClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("FruitMenu"));
  QNSetEventHandler(gFruitClass, "Change", (void*)FruitChange);
  gManyClass = QNSubclass(RuntimeLookupClass(QN_STRING("PopupMenu")), QN_STRING("ManyMenu"));
  QNSetEventHandler(gManyClass, "Change", (void*)ManyChange);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("RowsWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gFruit);
  RuntimeUnlockObject(gMany);
  RuntimeUnlockObject(gWindow);
  RuntimeUnlockObject(gProvider);
  SAY("ended\n");
  RuntimeExit();
}
