/* Dictionary, Collection and Date in an application: a Dictionary filled
 * with String and Integer keys, one removed (the last entry takes its
 * place) and one missing key caught in the application's own handler; a
 * Collection with keys and positions; Dates parsed, set and printed; and
 * the live objects counted before and after. */
#include "QNRuntime.h"
#include "QNTry.h"

QN_LIBC(int, printf, (const char*, ...));

void* intToVariant(int32_t v);
void* stringToVariant(const QNString* s);
const QNString* variantToString(void* v);

RuntimeClass* RuntimeLookupDictionaryClass(void);
void dictionaryValueSetter(void* d, void* key, void* value);
void* dictionaryValueGetter(void* d, void* key);
void* dictionaryKey(void* d, int32_t index);
void* dictionaryValueByIndex(void* d, int32_t index);
void dictionaryRemove(void* d, void* key);
int32_t dictionaryCount(void* d, int32_t unused);
int32_t dictionaryGetBins(void* d, int32_t unused);
int32_t dictionaryHasKey(void* d, void* key);
void* DictionaryLookup(void* d, void* key, void* defaultValue);

RuntimeClass* RuntimeLookupCollectionClass(void);
void collectionAdd(void* c, void* value, const QNString* key);
void* collectionIdxItem(void* c, int32_t index);
void* collectionItem(void* c, const QNString* key);
void collectionKeyRemove(void* c, const QNString* key);
int32_t collectionCount(void* c, int32_t unused);

int32_t parseDate(const QNString* text, void** date);
const QNString* dateSQLDateTimeGetter(void* date, int32_t unused);
const QNString* dateStringGetter(void* date, int32_t kind);
void dateFieldSetter(void* date, int32_t field, int32_t value);
int32_t dateFieldGetter(void* date, int32_t field);
double dateTotalSecondsGetter(void* date, int32_t unused);
int32_t DateCompare(void* a, void* b);

void* RuntimeDebugInstance(void);
int32_t RuntimeDebugObjectCount(void* self);

/* Prints a variant's text and lets the reference go. */
static void PrintVariant(const char* what, void* v) {
  /* The text is a reference separate from the variant, so both are released below. A null variant
     prints as "nil". No newline is added, which lets callers build one line from several calls. */
  const QNString* s = v ? variantToString(v) : 0;
  lib_printf("%s%s", what, s ? QN_TEXT(s) : "nil");
  RuntimeUnlockString(s);
  RuntimeUnlockObject(v);
}

/* Releases the string it prints, so a getter's result can be passed straight in. Unlike
   PrintVariant, it ends the line and shows null as empty text. */
static void PrintText(const char* what, const QNString* s) {
  lib_printf("%s%s\n", what, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

/* Hands the dictionary to ReadMissingKey, which gets no useful argument from TryCall. It holds no
   reference of its own and is valid only until Dictionaries releases d. */
static void* gDictionary;

/* Runs under TryCall, so that an exception raised by the getter comes back to Dictionaries as an
   object. */
static void ReadMissingKey(void* unused) {
  void* key = stringToVariant(QN_STRING("missing"));
  void* value = dictionaryValueGetter(gDictionary, key);
  RuntimeUnlockObject(key);
  RuntimeUnlockObject(value);
}

/* Uses up the caller's references to key and value, which lets callers create both variants in the
   argument list. Don't use either afterwards. */
static void SetEntry(void* d, void* key, void* value) {
  dictionaryValueSetter(d, key, value);
  RuntimeUnlockObject(key);
  RuntimeUnlockObject(value);
}

static void Dictionaries(void) {
  void* d = RuntimeNewObject(RuntimeLookupDictionaryClass());
  gDictionary = d;
  SetEntry(d, stringToVariant(QN_STRING("apple")), intToVariant(3));
  SetEntry(d, stringToVariant(QN_STRING("pear")), intToVariant(5));
  SetEntry(d, intToVariant(42), stringToVariant(QN_STRING("answer")));
  SetEntry(d, stringToVariant(QN_STRING("plum")), intToVariant(7));
  SetEntry(d, stringToVariant(QN_STRING("PEAR")), intToVariant(6)); /* same key */
  void* apple = stringToVariant(QN_STRING("Apple"));
  /* Keys match regardless of case, so "Apple" removes "apple". The four entries were apple, pear,
     42, plum; plum, the last, moves to index 0, leaving plum = 7, pear = 6 and 42 = answer. */
  dictionaryRemove(d, apple);
  RuntimeUnlockObject(apple);
  int32_t count = dictionaryCount(d, 0);
  lib_printf("dictionary count: %d\n", (int)count);
  for (int32_t i = 0; i < count; ++i) {
    lib_printf("%d: ", (int)i);
    PrintVariant("", dictionaryKey(d, i));
    PrintVariant(" = ", dictionaryValueByIndex(d, i));
    lib_printf("\n");
  }
  void* answer = intToVariant(42);
  lib_printf("has 42: %s\n", dictionaryHasKey(d, answer) ? "yes" : "no");
  RuntimeUnlockObject(answer);
  void* fig = stringToVariant(QN_STRING("fig"));
  void* none = stringToVariant(QN_STRING("none"));
  /* "fig" was never added, so the default "none" comes back. PrintVariant releases the result and
     none is released again below, so the lookup has to return a reference of its own even for the
     default. */
  PrintVariant("lookup fig: ", DictionaryLookup(d, fig, none));
  lib_printf("\n");
  RuntimeUnlockObject(fig);
  RuntimeUnlockObject(none);
  /* Null means that nothing was raised; otherwise e is the exception, which must be released here. */
  void* e = TryCall(ReadMissingKey, 0);
  lib_printf("missing key: %s\n", e ? QN_TEXT(QNClassOf(e)->className) : "nothing raised");
  RuntimeUnlockObject(e);
  /* The keys 1000 to 1099 are all new, so the count goes from 3 to 103; the bins are printed to
     show how the table has grown. */
  for (int32_t i = 0; i < 100; ++i) SetEntry(d, intToVariant(1000 + i), intToVariant(i));
  lib_printf("after 100 more: count %d, bins %d\n", (int)dictionaryCount(d, 0),
             (int)dictionaryGetBins(d, 0));
  RuntimeUnlockObject(d);
}

static void Collections(void) {
  void* c = RuntimeNewObject(RuntimeLookupCollectionClass());
  void* v;
  /* Assigning v inside the call keeps hold of the new variant so that this function's reference
     can be released right after the add. */
  collectionAdd(c, v = stringToVariant(QN_STRING("first")), QN_STRING("x"));
  RuntimeUnlockObject(v);
  collectionAdd(c, v = stringToVariant(QN_STRING("second")), QN_STRING("y"));
  RuntimeUnlockObject(v);
  /* The key "x" is used a second time, and the next entry has no key at all. The lookups and the
     removal below show how the collection treats both. */
  collectionAdd(c, v = intToVariant(3), QN_STRING("x"));
  RuntimeUnlockObject(v);
  collectionAdd(c, v = intToVariant(4), 0);
  RuntimeUnlockObject(v);
  lib_printf("collection count: %d\n", (int)collectionCount(c, 0));
  PrintVariant("item x: ", collectionItem(c, QN_STRING("X")));
  lib_printf("\n");
  collectionKeyRemove(c, QN_STRING("x"));
  lib_printf("after removing x: count %d\n", (int)collectionCount(c, 0));
  /* Positions run from 1 to the count, unlike the dictionary's indexes, which start at 0. */
  for (int32_t i = 1; i <= collectionCount(c, 0); ++i) {
    lib_printf("item %d: ", (int)i);
    PrintVariant("", collectionIdxItem(c, i));
    lib_printf("\n");
  }
  /* One removal by "x" has been done, so this shows whether an entry is still found under that
     key; "z" was never added. */
  PrintVariant("item x: ", collectionItem(c, QN_STRING("x")));
  PrintVariant(", item z: ", collectionItem(c, QN_STRING("z")));
  lib_printf("\n");
  RuntimeUnlockObject(c);
}

static void Dates(void) {
  void* date = 0;
  int32_t ok = parseDate(QN_STRING("Dec 25, 2004"), &date);
  lib_printf("parsed: %s\n", ok ? "yes" : "no");
  PrintText("SQLDateTime: ", dateSQLDateTimeGetter(date, 0));
  PrintText("LongDate: ", dateStringGetter(date, 1));
  lib_printf("DayOfWeek: %d\n", (int)dateFieldGetter(date, 6));
  dateFieldSetter(date, 1, 13); /* Month 13: January of the next year */
  dateFieldSetter(date, 3, 25); /* Hour 25 stays 25 */
  PrintText("after Month 13, Hour 25: ", dateSQLDateTimeGetter(date, 0));
  lib_printf("ShortTime: ");
  PrintText("", dateStringGetter(date, 3));
  void* epoch = 0;
  parseDate(QN_STRING("01/01/1904"), &epoch);
  lib_printf("epoch seconds: %.0f\n", dateTotalSecondsGetter(epoch, 0));
  /* The first pair compares 1904 with a date in 2005; the second passes null in place of a date. */
  lib_printf("compare: %d %d\n", (int)DateCompare(epoch, date), (int)DateCompare(0, epoch));
  /* epoch already holds a date here. The release at the end relies on a failed parse leaving that
     reference in place. */
  lib_printf("unparsed: %s\n", parseDate(QN_STRING("soon"), &epoch) ? "yes" : "no");
  /* The calendar has no year 0: such a text is no date (and the variable
   * keeps its own). */
  void* none = 0;
  const QNString* zeros[] = {QN_STRING("10/25/000"), QN_STRING("Oct 25, 0000")};
  for (int i = 0; i < 2; i++) {
    int32_t parsed = parseDate(zeros[i], &none);
    lib_printf("year 0 (%s): %s", QN_TEXT(zeros[i]), parsed ? "parsed" : "no");
    /* Tests the variable rather than the return value, so a date stored in spite of a "no" would
       show up in the output. */
    if (none) lib_printf(", DayOfWeek %d", (int)dateFieldGetter(none, 6));
    lib_printf("\n");
    RuntimeUnlockObject(none);
    /* Cleared after the release so that the next pass can't mistake the old pointer for a new
       result. */
    none = 0;
  }
  RuntimeUnlockObject(epoch);
  RuntimeUnlockObject(date);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  /* Fetched before the first count and released after the last, so this object is in both counts
     and cancels out. The difference is then what the three sections left alive. */
  void* runtime = RuntimeDebugInstance();
  int32_t before = RuntimeDebugObjectCount(runtime);
  Dictionaries();
  Collections();
  Dates();
  lib_printf("objects left: %d\n", (int)(RuntimeDebugObjectCount(runtime) - before));
  RuntimeUnlockObject(runtime);
  RuntimeExit();
}
