/* Variants in an application: values boxed through the runtime's entry
 * points, converted back to every type, compared, added and hashed; a
 * mismatch raised into the application's own protected region; the
 * Runtime module counting the live objects; and a cursor whose NextObject
 * handler hands out three objects. */
#include "QNRuntime.h"
#include "QNTry.h"
#include "objects/variants/VariantRecords.h"

QN_LIBC(int, printf, (const char*, ...));

void RuntimeLockObject(void* o);

void* intToVariant(int32_t v);
void* uintToVariant(uint32_t v);
void* doubleToVariant(double v);
void* stringToVariant(const QNString* s);
void* booleanToVariant(int32_t v);
void* colorToVariant(uint32_t v);
int32_t variantToInt(void* v);
uint32_t variantToColor(void* v);
double variantToDouble(void* v);
int32_t variantToBoolean(void* v);
const QNString* variantToString(void* v);
int32_t VarType(void* v);
int32_t VariantCompare(void* a, void* b);
void* VariantAdd(void* a, void* b);
void* VariantSubtract(void* a, void* b);
void* VariantIntegerDivide(void* a, void* b);
void* VariantModulo(void* a, void* b);
uint32_t VariantHash(void* v);

void* RuntimeDebugInstance(void);
int32_t RuntimeDebugObjectCount(void* self);
const QNString* RuntimeDebugObjectClass(void* self, int32_t index);
int32_t RuntimeDebugObjectID(void* self, int32_t index);
int32_t objectCursorCountGetter(void* self);
void* objectCursorGetItem(void* self, int32_t index);

/* The string that variantToString returns is released here once printed, while v stays with the
   caller. A null string prints as empty quotes. */
static void PrintText(const char* what, void* v) {
  const QNString* s = variantToString(v);
  lib_printf("%s: '%s'\n", what, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

static void Release2(void* a, void* b) {
  RuntimeUnlockObject(a);
  RuntimeUnlockObject(b);
}

/* Operands and result travel through globals because a function run by TryCall has the one pointer
   parameter, and both callers pass 0 for it. */
static void* gOperands[2];
static void* gResult;
/* Goes up only when a protected body gets past its runtime call, so 0 after TryCall means the
   raise left the body at that call. */
static int32_t gWentOn;

static void AddOperands(void* unused) {
  gResult = VariantAdd(gOperands[0], gOperands[1]);
  ++gWentOn;
}

/* The conversion is an argument of the print, so a raise inside it leaves before anything is
   printed. */
static void IntegerOfOperand(void* unused) {
  lib_printf("integer of an object: %d\n", (int)variantToInt(gOperands[0]));
  ++gWentOn;
}

/* The text belongs to the object's class and is not the caller's to release. A null object reads
   "nil", which also covers a TryCall that returned no exception. */
static const char* ClassName(void* o) {
  return o ? QN_TEXT(QNClassOf(o)->className) : "nil";
}

static void Conversions(void) {
  void* one = doubleToVariant(1.0);
  void* big = doubleToVariant(1234.5);
  void* small = doubleToVariant(0.001);
  void* color = colorToVariant(0xFF);
  void* yes = booleanToVariant(1);
  void* no = booleanToVariant(0);
  void* text = stringToVariant(QN_STRING("&cFF0000"));
  /* 4000000000 is above the int32_t maximum of 2147483647; boxed as a signed value, the same bits
     would read -294967296. */
  void* huge = uintToVariant(4000000000u);
  PrintText("Double 1", one);
  PrintText("Double 1234.5", big);
  PrintText("Double 0.001", small);
  PrintText("Color 0xFF", color);
  PrintText("Boolean True", yes);
  PrintText("UInteger 4000000000", huge);
  /* The mask pads to six digits, so a colour of 0xFF would show as 0000FF. */
  lib_printf("True as colour: %06X\n", (unsigned)variantToColor(yes));
  lib_printf("'&cFF0000' as colour: %06X\n", (unsigned)variantToColor(text));
  lib_printf("1234.5 as Integer: %d\n", (int)variantToInt(big));
  lib_printf("kinds: %d %d %d %d %d %d\n", (int)VarType(one), (int)VarType(color),
             (int)VarType(yes), (int)VarType(text), (int)VarType(huge), (int)VarType(0));
  lib_printf("Compare(True, False): %d\n", (int)VariantCompare(yes, no));
  lib_printf("Compare(Nil, 1.0): %d\n", (int)VariantCompare(0, one));
  /* Boxed by two separate calls, so the hashes compared below are not taken from one pointer
     passed twice. */
  void* two = intToVariant(2);
  void* twoAgain = intToVariant(2);
  lib_printf("hash of two boxes of 2 equal: %s\n",
             VariantHash(two) == VariantHash(twoAgain) ? "yes" : "no");
  RuntimeUnlockObject(twoAgain);
  Release2(one, big);
  Release2(small, color);
  Release2(yes, no);
  Release2(text, huge);
  RuntimeUnlockObject(two);
}

static void Arithmetic(void) {
  void* two = intToVariant(2);
  void* three = stringToVariant(QN_STRING("3"));
  void* half = doubleToVariant(0.5);
  void* sum = VariantAdd(two, three);
  lib_printf("2 + '3': kind %d ", (int)VarType(sum));
  PrintText("text", sum);
  RuntimeUnlockObject(sum);
  sum = VariantAdd(two, half);
  lib_printf("2 + 0.5: kind %d value %g\n", (int)VarType(sum), variantToDouble(sum));
  RuntimeUnlockObject(sum);

  /* The smallest int32_t. Divided by -1 it would give 2147483648, one more than the type holds,
     and plain C division leaves that case undefined. */
  void* minimum = intToVariant((int32_t)0x80000000u);
  void* minusOne = intToVariant(-1);
  void* zero = intToVariant(0);
  void* q = VariantIntegerDivide(minimum, minusOne);
  void* r = VariantModulo(minimum, minusOne);
  lib_printf("-2147483648 \\ -1 = %d, Mod %d\n", (int)variantToInt(q), (int)variantToInt(r));
  Release2(q, r);
  /* Division by zero, also undefined for plain C integers. These calls run outside TryCall, so the
     code counts on getting results back, not on a raise. */
  q = VariantIntegerDivide(two, zero);
  r = VariantModulo(two, zero);
  lib_printf("2 \\ 0 = %d, Mod %d\n", (int)variantToInt(q), (int)variantToInt(r));
  Release2(q, r);
  Release2(minimum, minusOne);
  RuntimeUnlockObject(zero);

  /* Colour + Boolean has no sum: the mismatch lands in the handler. */
  gOperands[0] = colorToVariant(0xFF);
  gOperands[1] = booleanToVariant(1);
  /* Cleared first, so that "nil" in the line printed below shows that the assignment in
     AddOperands never took place. */
  gResult = 0;
  void* e = TryCall(AddOperands, 0);
  lib_printf("Color + Boolean: %s, result %s (went on %d)\n", ClassName(e), ClassName(gResult),
             (int)gWentOn);
  RuntimeUnlockObject(e);
  Release2(gOperands[0], gOperands[1]);

  /* An object without a conversion to Integer. */
  RuntimeClass* plain = RuntimeNewClass(0, 0, 0, 0, 0, 0);
  /* RuntimeNewClass is given only zeros, so the name and instance size are filled in by hand,
     before the first instance is made. */
  plain->className = (QNString*)QN_STRING("Plain");
  plain->instanceSize = 24;
  gOperands[0] = RuntimeNewObject(plain);
  /* Starts again from 0, so a count left by AddOperands cannot be taken for this call's. */
  gWentOn = 0;
  e = TryCall(IntegerOfOperand, 0);
  lib_printf("Integer of Plain: %s (went on %d)\n", ClassName(e), (int)gWentOn);
  RuntimeUnlockObject(e);
  RuntimeUnlockObject(gOperands[0]);
  Release2(two, three);
  RuntimeUnlockObject(half);
}

static RuntimeClass* gThing;
static void* gThings[3];
/* Index of the next thing to hand out. It is never set back, so the three things are handed out
   once per run. */
static int32_t gHanded;
static int32_t gEventCalls;

/* Hands out gThings in order, then 0 on every later call, which marks the end. The call is counted
   before that test, so a full pass makes four events: three things and the closing nil. */
static void* NextThing(void* cursor) {
  ++gEventCalls;
  if (gHanded >= 3) return 0;
  void* next = gThings[gHanded++];
  RuntimeLockObject(next); /* the caller's reference */
  return next;
}

static void RuntimeModule(void) {
  void* runtime = RuntimeDebugInstance();
  /* The later counts are read as differences from this one, so objects already alive, the runtime
     instance among them, do not matter. That instance is kept until the last count has been taken. */
  int32_t before = RuntimeDebugObjectCount(runtime);
  gThing = RuntimeNewClass(0, 0, 0, 0, 0, 0);
  gThing->className = (QNString*)QN_STRING("Thing");
  gThing->instanceSize = 24;
  for (int i = 0; i < 3; ++i) gThings[i] = RuntimeNewObject(gThing);
  lib_printf("objects made: %d\n", (int)(RuntimeDebugObjectCount(runtime) - before));
  /* Index 0 is read as the latest object made, here gThings[2]. */
  const QNString* newest = RuntimeDebugObjectClass(runtime, 0);
  lib_printf("newest object: %s\n", newest ? QN_TEXT(newest) : "");
  RuntimeUnlockString(newest);
  /* No object is made or released between these calls, so an index means the same object each
     time. */
  lib_printf("IDs stable: %s, distinct: %s\n",
             RuntimeDebugObjectID(runtime, 0) == RuntimeDebugObjectID(runtime, 0) ? "yes" : "no",
             RuntimeDebugObjectID(runtime, 0) != RuntimeDebugObjectID(runtime, 1) ? "yes" : "no");

  RuntimeClass* base = RuntimeLookupClass(QN_STRING("ObjectCursor"));
  if (!base) {
    lib_printf("no ObjectCursor class\n");
  } else {
    RuntimeClass* cursorClass = QNSubclass(base, QN_STRING("ThingCursor"));
    QNSetEventHandler(cursorClass, "NextObject", (void*)NextThing);
    void* cursor = RuntimeNewObject(cursorClass);
    /* Item 2 is asked for first on purpose. NextThing gives things only in order, so the cursor
       has to take gThings[0] before it can return gThings[1], and has to keep it for the loop
       below to find item 1. */
    void* second = objectCursorGetItem(cursor, 2);
    lib_printf("item 2 is the second: %s (events %d)\n", second == gThings[1] ? "yes" : "no",
               (int)gEventCalls);
    RuntimeUnlockObject(second);
    /* The handler tells the end only by returning 0, so a count needs the enumeration run to its
       end: after two events for item 2, one more for the third thing and one for the nil. */
    int32_t count = objectCursorCountGetter(cursor);
    lib_printf("count: %d (events %d)\n", (int)count, (int)gEventCalls);
    /* Items count from 1, so item i is compared with gThings[i - 1]. The loop goes one past the
       three things to ask for an item that does not exist. */
    for (int i = 1; i <= 4; ++i) {
      void* item = objectCursorGetItem(cursor, i);
      lib_printf("item %d: %s\n", i,
                 !item ? "nil" : item == gThings[i - 1] ? "in order" : "WRONG");
      RuntimeUnlockObject(item);
    }
    /* The same number as after the count means that the loop was served from kept items and raised
       no further events. */
    lib_printf("events in all: %d\n", (int)gEventCalls);
    /* The cursor goes before the final count, since it and any references it still holds would
       keep objects alive. */
    RuntimeUnlockObject(cursor);
  }
  /* Gives up the references that RuntimeNewObject returned; those that NextThing added belong to
     whoever received them. */
  for (int i = 0; i < 3; ++i) RuntimeUnlockObject(gThings[i]);
  lib_printf("objects left after release: %d\n",
             (int)(RuntimeDebugObjectCount(runtime) - before));
  RuntimeUnlockObject(runtime);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  Conversions();
  Arithmetic();
  RuntimeModule();
  RuntimeExit();
}
