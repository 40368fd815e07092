/* Styled edit fields as a program uses them: a window with three styled
 * multi-line fields (A, B, C), and on Open:
 *
 *   SelBold over characters 2-3 of "abcdef" in A, then the runs of A's
 *   StyledText; SelTextColor red over the same characters;
 *   A's TextStyleData given to B with SetTextAndStyle: every character of
 *   B has A's bold, italic, underline, font, size and colour;
 *   a font name of 300 bytes in A: its style data carries the first 255,
 *   and C reads them back;
 *   A's style data cut at every length: C reads the whole records of each
 *   (its caret after the last of them);
 *   A saved through a FolderItem and read back into C: the same text and
 *   runs, and the file holds the text alone;
 *   a StyledText made by the program assigned to C: C copies its runs.
 *
 * Then it says "ready"; Escape closes the window (styled_text.actions looks
 * at it first). */
#include "QNControls.h"
#include "QNWindows.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(void*, fopen, (const char*, const char*));
QN_LIBC(int, fread, (void*, int, int, void*));
QN_LIBC(int, fclose, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
QNString* editTextGetter(void* field, int32_t parameter);
void editTextSetter(void* field, int32_t parameter, const QNString* text);
void editSelStartSetter(void* field, int32_t parameter, int32_t position);
int32_t editSelStartGetter(void* field, int32_t parameter);
void editSelLengthSetter(void* field, int32_t parameter, int32_t length);
void editSelBoldSetter(void* field, int32_t parameter, int32_t on);
void editSelTextColorSetter(void* field, int32_t parameter, int32_t colour);
int32_t editSelTextColorGetter(void* field, int32_t parameter);
QNString* editTextStyleDataGetter(void* field, int32_t parameter);
void editSetTextAndStyle(void* field, const QNString* text, const QNString* style);
void StyledTextObjectSetter(void* field, int32_t parameter, void* styledText);
QNString* StyledTextGetter(void* st, int32_t parameter);
void StyledTextSetter(void* st, int32_t parameter, const QNString* text);
int32_t StyledTextRunCountGetter(void* st, int32_t parameter);
int32_t StyledTextGetBold(void* st, int32_t start, int32_t length);
void StyledTextSetBold(void* st, int32_t start, int32_t length, int32_t on);
int32_t StyledTextGetItalic(void* st, int32_t start, int32_t length);
void StyledTextSetItalic(void* st, int32_t start, int32_t length, int32_t on);
int32_t StyledTextGetUnderline(void* st, int32_t start, int32_t length);
void StyledTextSetUnderline(void* st, int32_t start, int32_t length, int32_t on);
QNString* StyledTextGetFont(void* st, int32_t start, int32_t length);
void StyledTextSetFont(void* st, int32_t start, int32_t length, const QNString* name);
int32_t StyledTextGetSize(void* st, int32_t start, int32_t length);
void StyledTextSetSize(void* st, int32_t start, int32_t length, int32_t size);
int32_t StyledTextGetColor(void* st, int32_t start, int32_t length);
void StyledTextSetColor(void* st, int32_t start, int32_t length, int32_t colour);
void* TextRangeGetter(void* st, int32_t index);
QNString* StringLeft(const QNString* s, int32_t n);
void* RuntimeGetFolderItem(const QNString* path, int32_t pathMode);
void FolderItemSaveStyledEditField(void* item, void* field);
void FolderItemOpenStyledEditField(void* item, void* field);
void RuntimeUnlockString(const QNString* s);
void FolderItemDelete(void* item);
int32_t FolderItemGetPathCString(char* buffer, void* item, int32_t size);

static RuntimeClass* gFieldClass;
static void *gWindow, *gA, *gB, *gC;

static const char* Text(const QNString* s) { return s && s->mLength ? QN_TEXT(s) : ""; }
static int Length(const QNString* s) { return s ? s->mLength : 0; }
static int Same(const QNString* a, const QNString* b) {
  int n = Length(a);
  if (n != Length(b)) return 0;
  for (int i = 0; i < n; ++i)
    if (Text(a)[i] != Text(b)[i]) return 0;
  return 1;
}

/* A field's StyledText (a reference the caller lets go). */
static void* Styled(void* field) { return QNGetObjectProperty(field, "StyledText"); }

/* The runs of a field: "text" with * bold, / italic, _ underline, then
 * {size,#colour}. */
static void PrintRuns(const char* what, void* field) {
  void* st = Styled(field);
  int32_t count = StyledTextRunCountGetter(st, 0);
  lib_printf("%s: %d runs:", what, count);
  for (int32_t i = 0; i < count; ++i) {
    void* range = TextRangeGetter(st, i);
    int32_t start = QNGetIntProperty(range, "StartPos");
    int32_t length = QNGetIntProperty(range, "Length");
    RuntimeUnlockObject(range);
    QNString* all = StyledTextGetter(st, 0);
    lib_printf(" \"%.*s\"%s%s%s{%d,#%06X}", length, Text(all) + start,
               StyledTextGetBold(st, start, length) ? "*" : "",
               StyledTextGetItalic(st, start, length) ? "/" : "",
               StyledTextGetUnderline(st, start, length) ? "_" : "",
               StyledTextGetSize(st, start, length), StyledTextGetColor(st, start, length));
    RuntimeUnlockString(all);
  }
  QNSay("");
  RuntimeUnlockObject(st);
}

/* Whether every character of the two fields has the same six styles. */
static int SameStyles(void* x, void* y, int32_t characters) {
  void* a = Styled(x);
  void* b = Styled(y);
  int same = 1;
  for (int32_t i = 0; i < characters; ++i) {
    QNString* fa = StyledTextGetFont(a, i, 1);
    QNString* fb = StyledTextGetFont(b, i, 1);
    same = same && Same(fa, fb) && StyledTextGetBold(a, i, 1) == StyledTextGetBold(b, i, 1) &&
           StyledTextGetItalic(a, i, 1) == StyledTextGetItalic(b, i, 1) &&
           StyledTextGetUnderline(a, i, 1) == StyledTextGetUnderline(b, i, 1) &&
           StyledTextGetSize(a, i, 1) == StyledTextGetSize(b, i, 1) &&
           StyledTextGetColor(a, i, 1) == StyledTextGetColor(b, i, 1);
    RuntimeUnlockString(fa);
    RuntimeUnlockString(fb);
  }
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
  return same;
}

#define F10 "FFFFFFFFFF"
#define F100 F10 F10 F10 F10 F10 F10 F10 F10 F10 F10

static void Open(void* self) {
  editTextSetter(gA, 0, QN_STRING("abcdef"));
  editSelStartSetter(gA, 0, 2);
  editSelLengthSetter(gA, 0, 2);
  editSelBoldSetter(gA, 0, 1);
  PrintRuns("SelBold 2-3", gA);
  editSelTextColorSetter(gA, 0, 0xFF0000);
  lib_printf("SelTextColor reads #%06X\n", editSelTextColorGetter(gA, 0));
  PrintRuns("red", gA);

  /* More styles, then the style data into B. */
  void* st = Styled(gA);
  StyledTextSetItalic(st, 1, 3, 1);
  StyledTextSetUnderline(st, 4, 2, 1);
  StyledTextSetFont(st, 0, 2, QN_STRING("Monospace"));
  StyledTextSetSize(st, 5, 1, 20);
  StyledTextSetColor(st, 0, 1, 0x0000FF);
  QNString* text = editTextGetter(gA, 0);
  QNString* data = editTextStyleDataGetter(gA, 0);
  editSetTextAndStyle(gB, text, data);
  PrintRuns("A", gA);
  PrintRuns("B", gB);
  lib_printf("B has A's styles: %s\n", SameStyles(gA, gB, 6) ? "every character" : "NO");

  /* A font name of 300 bytes. */
  const QNString* longName = QN_STRING(F100 F100 F100);
  StyledTextSetFont(st, 0, 1, longName);
  QNString* longData = editTextStyleDataGetter(gA, 0);
  lib_printf("style data: flag %d, name length byte %d\n", (uint8_t)Text(longData)[0],
             (uint8_t)Text(longData)[1]);
  editSetTextAndStyle(gC, text, longData);
  void* c = Styled(gC);
  QNString* font = StyledTextGetFont(c, 0, 1);
  lib_printf("C's first font: %d bytes\n", Length(font));
  RuntimeUnlockString(font);

  /* Cut anywhere. */
  lib_printf("cut at 0..%d, carets:", Length(data));
  for (int32_t n = 0; n <= Length(data); ++n) {
    QNString* cut = StringLeft(data, n);
    editSetTextAndStyle(gC, text, cut);
    RuntimeUnlockString(cut);
    lib_printf(" %d", editSelStartGetter(gC, 0));
  }
  lib_printf("\n");

  /* Through a file, into another field. */
  StyledTextSetFont(st, 0, 1, QN_STRING("Monospace"));
  void* item = RuntimeGetFolderItem(QN_STRING("styled.txt"), 0);
  FolderItemSaveStyledEditField(item, gA);
  editTextSetter(gC, 0, QN_STRING(""));
  FolderItemOpenStyledEditField(item, gC);
  PrintRuns("C from the file", gC);
  lib_printf("C has A's styles: %s\n", SameStyles(gA, gC, 6) ? "every character" : "NO");
  char bytes[32] = {0};
  char path[1024];
  FolderItemGetPathCString(path, item, sizeof path);
  void* f = lib_fopen(path, "rb");
  int got = f ? lib_fread(bytes, 1, 31, f) : -1;
  if (f) lib_fclose(f);
  lib_printf("the file holds %d bytes: \"%s\"\n", got, bytes);
  FolderItemDelete(item);
  RuntimeUnlockObject(item);

  /* A StyledText of the program's own, assigned to C. */
  void* mine = RuntimeNewObject(RuntimeLookupClass(QN_STRING("StyledText")));
  StyledTextSetter(mine, 0, QN_STRING("Hello"));
  StyledTextSetBold(mine, 0, 2, 1);
  StyledTextObjectSetter(gC, 0, mine);
  RuntimeUnlockObject(mine);
  PrintRuns("C given a StyledText", gC);

  RuntimeUnlockObject(c);
  RuntimeUnlockObject(st);
  RuntimeUnlockString(text);
  RuntimeUnlockString(data);
  RuntimeUnlockString(longData);
  QNSay("ready");
}

static int FieldKeyDown(void* self, const QNString* key) {
  if (Text(key)[0] != 27) return 0;
  QNSay("Escape closes the window");
  RuntimeCloseWindow(gWindow);
  return 1;
}

static void* Field(void* window, const QNString* name, int32_t top) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(gFieldClass));
  QNPropertyBounds(&p, 20, top, 300, 60);
  QNPropertyBool(&p, "Border", 1);
  QNPropertyBool(&p, "MultiLine", 1);
  QNPropertyBool(&p, "Styled", 1);
  QNPropertyColor(&p, "BackColor", 0xFFFFFF);
  return QNPropertiesAddTo(&p, window, name);
}

static void CreateControls(void* self) {
  gA = Field(self, QN_STRING("A"), 20);
  gB = Field(self, QN_STRING("B"), 90);
  gC = Field(self, QN_STRING("C"), 160);
}

static void Layout(void* self) {
  QNPlaceWindow(self, QN_STRING("Styled Text"), 100, 100, 340, 240);
  QNSetIntProperty(self, "Visible", 1);
}

void AppMain(void) {
  QNStartApp();
  gFieldClass = QNSubclass(RuntimeLookupClass(QN_STRING("EditField")), QN_STRING("StyledField"));
  QNSetEventHandler(gFieldClass, "KeyDown", (void*)FieldKeyDown);
  RuntimeClass* c =
      QNWindowClass(QN_STRING("StyledWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  QNOpenWindow(c, &gWindow);
  RuntimeRun();
  RuntimeUnlockObject(gA);
  RuntimeUnlockObject(gB);
  RuntimeUnlockObject(gC);
  RuntimeUnlockObject(gWindow);
  QNSay("ended");
  RuntimeExit();
}
