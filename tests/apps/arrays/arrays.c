/* The dialect's arrays as compiled code uses them: created through
 * CreateArray, then every element operation through the slots of the
 * array's own table. Prints a String element of a 2-D array with its flat
 * place, a 2-D Redim, the growth of repeated appends, the Sort order of
 * signed and unsigned 32-bit arrays, IndexOf in an Int16 array, a store of
 * an unrelated object through a typed view, and a Redim too large for
 * memory; the last two raise exceptions that the application catches. */
#include "QNTry.h"
#include "QNRuntime.h"
#include "objects/core/RuntimeArray.h"

/* Exercises the runtime's arrays through the function table each array carries, printing results
   as text. Each step creates its own arrays, works on them through SLOT with a cast to the
   matching signature, prints what it reads back and unlocks what it holds. No state is shared
   between the steps, so they depend only on the runtime being initialised first. Operations that
   may raise go through TryCall, which hands back the exception object, or null, for the step to
   print and unlock. */
QN_LIBC(int, printf, (const char*, ...));

/* The slots, with the argument types compiled code passes. */
#define SLOT(a, n, type) ((type)(a)->descriptor->slot[n])
/* The casts in SLOT are unchecked, so these signatures must agree with the slot they are used on.
   Setters take the value first and the indices after it. */
typedef void (*SetPointer2)(RuntimeArray*, const void*, int32_t, int32_t);
typedef const QNString* (*GetString2)(RuntimeArray*, int32_t, int32_t);
typedef void (*SetInt2)(RuntimeArray*, int32_t, int32_t, int32_t);
typedef int32_t (*GetInt2)(RuntimeArray*, int32_t, int32_t);
typedef void (*Redim2)(RuntimeArray*, int32_t, int32_t);
typedef void (*SetInt1)(RuntimeArray*, int32_t, int32_t);
typedef int32_t (*GetInt1)(RuntimeArray*, int32_t);
/* Index first, then value: the reverse of SetInt1, though the C types are identical, so the
   compiler won't notice a swap. */
typedef void (*InsertInt)(RuntimeArray*, int32_t, int32_t);
typedef void (*Sort)(RuntimeArray*);
typedef int32_t (*IndexOfInt)(RuntimeArray*, int32_t, int32_t);
typedef void (*SetPointer1)(RuntimeArray*, void*, int32_t);
typedef void* (*GetPointer1)(RuntimeArray*, int32_t);

static const char* ClassName(void* o) {
  return o ? QN_TEXT(((RuntimeObject*)o)->runtimeClass->className) : "nil";
}

static void StringElement(void) {
  RuntimeArray* a = CreateArray(2, 3, 2, 1);
  const QNString* names[6] = {QN_STRING("(0,0)"), QN_STRING("(1,0)"), QN_STRING("(2,0)"),
                              QN_STRING("(0,1)"), QN_STRING("(1,1)"), QN_STRING("(2,1)")};
  /* The first index runs fastest in names: (2,1) takes names[2 + 3 * 1], the sixth text. */
  for (int32_t j = 0; j <= 1; ++j)
    for (int32_t i = 0; i <= 2; ++i) SLOT(a, 1, SetPointer2)(a, names[i + 3 * j], i, j);
  const QNString* got = SLOT(a, 0, GetString2)(a, 2, 1);
  /* Searches the raw storage for the very pointer the getter returned, comparing identity and not
     text; -1 means no element holds it. */
  int32_t flat = -1;
  for (int32_t k = 0; k < 6; ++k)
    if (((const QNString**)a->data)[k] == got) flat = k;
  lib_printf("string array %d x (%d,%d): element (2,1) is %s at flat index %d\n",
             (int)a->dimensions, (int)a->ubound[0], (int)a->ubound[1], QN_TEXT(got), (int)flat);
  RuntimeUnlockString(got);
  RuntimeUnlockArray(a);
}

static void PrintGrid(const char* what, RuntimeArray* a) {
  lib_printf("%s (%d,%d):", what, (int)a->ubound[0], (int)a->ubound[1]);
  for (int32_t j = 0; j <= a->ubound[1]; ++j)
    for (int32_t i = 0; i <= a->ubound[0]; ++i)
      lib_printf(" (%d,%d)=%d", (int)i, (int)j, (int)SLOT(a, 0, GetInt2)(a, i, j));
  lib_printf("\n");
}

static void RedimTwoDimensions(void) {
  /* Bounds are inclusive, so (1,2) is 2 x 3 elements and the later (2,1) is 3 x 2. The total stays
     6 while the shape changes, so keeping elements in place by count alone would not be enough. */
  RuntimeArray* a = CreateArray(2, 0, 1, 2);
  /* Each value encodes its indices, e.g. (1,2) holds 13, so a misplaced element shows in the
     output. */
  for (int32_t j = 0; j <= 2; ++j)
    for (int32_t i = 0; i <= 1; ++i) SLOT(a, 1, SetInt2)(a, 10 * i + j + 1, i, j);
  PrintGrid("before redim", a);
  SLOT(a, 4, Redim2)(a, 2, 1);
  PrintGrid("after redim", a);
  RuntimeUnlockArray(a);
}

static void Appends(void) {
  /* An upper bound of -1 makes an empty array, so the first append inserts at index 0. */
  RuntimeArray* a = CreateArray(1, 0, -1);
  void* data = a->data;
  for (int32_t n = 1; n <= 300; ++n) {
    SLOT(a, 5, InsertInt)(a, RuntimeUBound(a) + 1, n);
    /* Only a changed data address is reported; growth in place prints nothing. bufferLength is in
       bytes, hence the division by the 4-byte element size. */
    if (a->data != data)
      lib_printf("append %d: new buffer for %d elements, next step %d\n", (int)n,
                 (int)(a->bufferLength / 4), (int)a->growthStep);
    data = a->data;
  }
  /* Adding up 1 to 300 gives 45150, so a lost or repeated element would alter the sum. */
  int32_t sum = 0;
  for (int32_t i = 0; i <= RuntimeUBound(a); ++i) sum += SLOT(a, 0, GetInt1)(a, i);
  lib_printf("appended %d elements, sum %d\n", (int)(RuntimeUBound(a) + 1), (int)sum);
  RuntimeUnlockArray(a);
}

static void SortBothWays(void) {
  /* Both kinds get the same bits. Unsigned order is 0, 1, 0xFFFFFFFF; signed order is -1, 0, 1. */
  int32_t kinds[2] = {9, 0};
  for (int32_t k = 0; k < 2; ++k) {
    RuntimeArray* a = CreateArray(1, kinds[k], 2);
    SLOT(a, 1, SetInt1)(a, (int32_t)0xFFFFFFFF, 0);
    SLOT(a, 1, SetInt1)(a, 1, 1);
    SLOT(a, 1, SetInt1)(a, 0, 2);
    SLOT(a, 7, Sort)(a);
    lib_printf("kind %d sorted:", (int)kinds[k]);
    for (int32_t i = 0; i <= 2; ++i) {
      int32_t v = SLOT(a, 0, GetInt1)(a, i);
      if (kinds[k] == 9)
        lib_printf(" 0x%X", (unsigned)v);
      else
        lib_printf(" %d", (int)v);
    }
    lib_printf("\n");
    RuntimeUnlockArray(a);
  }
}

static void IndexOfInt16(void) {
  RuntimeArray* a = CreateArray(1, 8, 3);
  int32_t values[4] = {5, -300, 1200, -300};
  for (int32_t i = 0; i < 4; ++i) SLOT(a, 1, SetInt1)(a, values[i], i);
  IndexOfInt indexOf = SLOT(a, 8, IndexOfInt);
  /* 65236 is 65536 - 300, so it shares its low 16 bits with -300 and shows how a value outside the
     Int16 range is compared. The start index is inclusive: from 2, the match at 3 is next. */
  lib_printf("Int16 IndexOf -300: from 0 %d, from 2 %d; 65236 from 0 %d; 7 from 0 %d\n",
             (int)indexOf(a, -300, 0), (int)indexOf(a, -300, 2), (int)indexOf(a, 65236, 0),
             (int)indexOf(a, 7, 0));
  RuntimeUnlockArray(a);
}

/* TryCall passes a single pointer, so the arguments of the store travel together in this struct. */
struct ViewStore {
  RuntimeArray* view;
  void* value;
  int32_t index;
};

static void StoreThroughView(void* arg) {
  struct ViewStore* s = (struct ViewStore*)arg;
  SLOT(s->view, 1, SetPointer1)(s->view, s->value, s->index);
}

static RuntimeClass* NewClass(RuntimeClass* base, const QNString* name) {
  RuntimeClass* c = RuntimeNewClass(base, 0, 0, 0, 0, 0);
  c->className = (QNString*)name; /* constant records are never written */
  c->instanceSize = 24;
  return c;
}

static void TypedView(void) {
  RuntimeClass* animal = NewClass(0, QN_STRING("Animal"));
  RuntimeClass* dog = NewClass(animal, QN_STRING("Dog"));
  RuntimeClass* stone = NewClass(0, QN_STRING("Stone"));
  RuntimeArray* objects = CreateArray(1, 4, 1);
  RuntimeArray* animals = RuntimeCreateArrayCastWrapper(objects, animal);
  /* Gives up this function's own reference; from here on the elements are reached only through the
     view. */
  RuntimeUnlockArray(objects);
  void* rex = RuntimeNewObject(dog);
  void* rock = RuntimeNewObject(stone);
  struct ViewStore store = {animals, rex, 0};
  void* caught = TryCall(StoreThroughView, &store);
  lib_printf("store a Dog through the Animal view: %s\n", caught ? ClassName(caught) : "stored");
  if (caught) RuntimeUnlockObject(caught);
  store.value = rock;
  store.index = 1;
  /* Stone has no base class and so is no Animal, whereas Dog derives from it. */
  caught = TryCall(StoreThroughView, &store);
  lib_printf("store a Stone through the Animal view: caught %s\n", ClassName(caught));
  if (caught) RuntimeUnlockObject(caught);
  /* Index 1 is read as well, to show what the refused store left there; ClassName prints nil for
     an empty element. */
  void* first = SLOT(animals, 0, GetPointer1)(animals, 0);
  void* second = SLOT(animals, 0, GetPointer1)(animals, 1);
  lib_printf("view holds %s and %s, upper bound %d\n", ClassName(first), ClassName(second),
             (int)RuntimeUBound(animals));
  RuntimeUnlockObject(first);
  RuntimeUnlockObject(second);
  RuntimeUnlockArray(animals);
  RuntimeUnlockObject(rex);
  RuntimeUnlockObject(rock);
}

static void RedimHuge(void* arg) {
  RuntimeArray* a = (RuntimeArray*)arg;
  /* 100000 x 100000 elements of 4 bytes come to 40,000,000,000 bytes, a size and an element count
     that both exceed 32 bits. */
  SLOT(a, 4, Redim2)(a, 99999, 99999);
}

static void RedimTooLarge(void) {
  RuntimeArray* a = CreateArray(2, 0, 2, 1);
  for (int32_t j = 0; j <= 1; ++j)
    for (int32_t i = 0; i <= 2; ++i) SLOT(a, 1, SetInt2)(a, 100 + 10 * i + j, i, j);
  void* caught = TryCall(RedimHuge, a);
  lib_printf("redim Int32 to (100000, 100000): caught %s\n", ClassName(caught));
  if (caught) RuntimeUnlockObject(caught);
  /* PrintGrid walks the array's current bounds, so this shows both bounds and values after the
     failed Redim; (2,1) was set to 121. */
  PrintGrid("kept", a);
  RuntimeUnlockArray(a);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  StringElement();
  RedimTwoDimensions();
  Appends();
  SortBothWays();
  IndexOfInt16();
  TypedView();
  RedimTooLarge();
  lib_printf("done\n");
  RuntimeExit();
}
