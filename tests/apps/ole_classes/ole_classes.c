/* The OLE classes, inert here: an OLEObject raises OLEException 1 for
 * every call that would reach an object, an OLEParameter keeps what it is
 * given (a value, or an array of one or two dimensions, each reached
 * through the member signature compiled code links by), and an
 * OLEContainer on a window never creates its object. */
#include "QNControls.h"
#include "QNTry.h"
#include "objects/core/RuntimeArray.h"

/* AppMain works in two stages. Without a window, it sends three calls on an OLEObject through
   TryCall and takes one OLEParameter from a single value through two arrays and back to a value.
   Then it opens a window whose CreateControls event makes the container and whose Open event
   prints the container's answers and closes the window, so that RuntimeRun returns. The container
   passes between those events in gContainer, and AppMain releases what it holds afterwards. */
QN_LIBC(int, fflush, (void*));

void windowTitleSetter(void* window, int32_t parameter, const QNString* title);
void* intToVariant(int32_t value);
int32_t variantToInt(void* variant);
void* OLEObjectInvoke(void* object, const QNString* name);
void* OLEObjectPropertyGetter(void* object, const QNString* name);
void* OLEObjectOperatorLookup(void* object, const QNString* name, void* parameters);
void* OLEObjectOperatorConvert(void* object);
void OLEParameterValueSetter(void* parameter, void* value);
void* OLEParameterValueGetter(void* parameter);
int32_t OLEContainerCreateObject(void* container);
void* OLEContainerContentGetter(void* container, int32_t parameter);
int32_t intGetter(void* o, int32_t offset);
const QNString* stringGetter(void* o, int32_t offset);
void stringSetter(void* o, int32_t offset, const QNString* value);

static void *gObject, *gContainer;

/* The setter of the class's member whose signature text is text, as
 * compiled code finds a member by its signature; 0 when none. */
static void* MemberSetter(RuntimeClass* c, const char* text) {
  /* Members without signature text are skipped, and the first exact match wins. A signature
     differing in one character counts as missing. */
  for (int32_t i = 0; i < c->memberCount; ++i)
    if (c->memberTable[i].text && QNTextEquals(QN_TEXT(c->memberTable[i].text), text))
      return c->memberTable[i].routine;
  return 0;
}

typedef void (*ArraySetter)(void* parameter, RuntimeArray* values);

/* ValueArray given an array through the member of that signature: the
 * array flag, and the dimensions and bounds of the array kept. */
static void SetValueArray(void* parameter, const char* signature, RuntimeArray* values) {
  /* The lookup starts from the object's own class. When it finds nothing, the line says "missing"
     and the parameter is left as it was. */
  ArraySetter set = (ArraySetter)MemberSetter(QNClassOf(parameter), signature);
  lib_printf("%s: %s", signature, set ? "found" : "missing");
  if (set) {
    set(parameter, values);
    /* Read straight from the object's memory: the array pointer at byte 40, the flag at byte 25.
       Comparing pointers tells whether the setter kept the very array it was given or a different
       one. A change to the object's layout must be followed here. */
    RuntimeArray* kept = *(RuntimeArray**)((unsigned char*)parameter + 40);
    lib_printf(", array flag %d, kept %s", ((unsigned char*)parameter)[25],
               kept == values ? "the array" : "another");
    if (kept) {
      lib_printf(" of %d dimensions (", kept->dimensions);
      /* Prints the bounds in order, so the table made with bounds 1 and 2 should show as "of 2
         dimensions (1, 2)". */
      for (int32_t d = 0; d < kept->dimensions; ++d)
        lib_printf("%s%d", d ? ", " : "", kept->ubound[d]);
      lib_printf(")");
    }
  }
  lib_printf("\n");
}

/* Takes over the caller's reference to e and releases it. A null e means the call raised nothing,
   and then just "nothing" is printed. */
static void Report(const char* what, void* e) {
  lib_printf("%s: %s", what,
             e ? QN_TEXT(((RuntimeExceptionObject*)e)->header.runtimeClass->className) : "nothing");
  if (e) {
    const QNString* message = stringGetter(e, 28);
    /* The number sits at offset 24 of the exception and the message at 28. The message may be null
       and is then printed as empty text. */
    lib_printf(" %d \"%s\"", intGetter(e, 24), message ? QN_TEXT(message) : "");
    RuntimeUnlockString(message);
    RuntimeUnlockObject(e);
  }
  QNSay("");
}

/* This and the next two fit calls with different arguments into the one-pointer form TryCall
   takes. Results are dropped, since each call is expected to raise instead of returning. */
static void Invoke(void* o) { OLEObjectInvoke(o, QN_STRING("Navigate")); }
static void Value(void* o) { OLEObjectPropertyGetter(o, QN_STRING("Visible")); }
static void Lookup(void* o) { OLEObjectOperatorLookup(o, QN_STRING("Document"), 0); }

static void CreateControls(void* self) {
  QNProperties p;
  QNPropertiesBegin(&p, QNNewObjectOf(RuntimeLookupClass(QN_STRING("OLEContainer"))));
  QNPropertyBounds(&p, 10, 10, 100, 60);
  QNPropertyString(&p, "ProgramID", "Shell.Explorer");
  gContainer = QNPropertiesAddTo(&p, self, QN_STRING("Browser"));
}

static void Layout(void* self) {
  windowTitleSetter(self, 0, QN_STRING("OLE"));
  QNSizeWindow(self, 200, 100);
  QNSetIntProperty(self, "Visible", 1);
}

static void Open(void* self) {
  /* Fetched by offset rather than by property name, to show the ProgramID text as the container
     stores it. */
  const QNString* id = stringGetter(gContainer, 100);
  lib_printf("OLEContainer %s: Create %d, Content %s\n", id ? QN_TEXT(id) : "",
             OLEContainerCreateObject(gContainer),
             OLEContainerContentGetter(gContainer, 0) ? "an object" : "nil");
  RuntimeUnlockString(id);
  lib_fflush(0);
  /* Nothing else here closes the window, so this is what lets RuntimeRun come back to AppMain. */
  RuntimeCloseWindow(self);
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  lib_printf("classes: OLEObject %s, OLEParameter %s, OLEContainer %s\n",
             RuntimeLookupClass(QN_STRING("OLEObject")) ? "registered" : "missing",
             RuntimeLookupClass(QN_STRING("OLEParameter")) ? "registered" : "missing",
             RuntimeLookupClass(QN_STRING("OLEContainer")) ? "registered" : "missing");
  RuntimeRegisterAppObject(0);

  gObject = RuntimeNewObject(RuntimeLookupClass(QN_STRING("OLEObject")));
  Report("Invoke", TryCall(Invoke, gObject));
  Report("Value", TryCall(Value, gObject));
  Report("Operator_Lookup", TryCall(Lookup, gObject));
  void* converted = OLEObjectOperatorConvert(gObject);
  lib_printf("Operator_Convert: %s\n", converted == gObject ? "the object itself" : "another");
  /* The conversion hands out a reference of its own even when it returns the same object, so it is
     released here while gObject stays held until the end. */
  RuntimeUnlockObject(converted);

  void* parameter = RuntimeNewObject(RuntimeLookupClass(QN_STRING("OLEParameter")));
  /* Read before any setter has run, so these are the values a new parameter starts with. */
  lib_printf("OLEParameter: PassByref %d, Position %d, Type %d\n",
             QNGetIntProperty(parameter, "PassByref"), QNGetIntProperty(parameter, "Position"),
             QNGetIntProperty(parameter, "Type"));
  void* seven = intToVariant(7);
  OLEParameterValueSetter(parameter, seven);
  /* Dropped before the value is read back, so the 7 printed below shows that the parameter holds
     on to it by itself. */
  RuntimeUnlockObject(seven);
  void* value = OLEParameterValueGetter(parameter);
  lib_printf("OLEParameter Value %d, array flag %d\n", variantToInt(value),
             ((unsigned char*)parameter)[25]);
  RuntimeUnlockObject(value);
  /* Variant arrays of one and two dimensions (element kind 4, objects). */
  RuntimeArray* list = CreateArray(1, 4, 2);
  RuntimeArray* table = CreateArray(2, 4, 1, 2);
  /* The two signatures differ in a1 and a2, the number of dimensions, and so each reaches the
     member for its own array shape. */
  SetValueArray(parameter, "=ValueArray%%o<OLEParameter>a1o<Variant>", list);
  SetValueArray(parameter, "=ValueArray%%o<OLEParameter>a2o<Variant>", table);
  /* Both arrays stay referenced until the two calls are over, because SetValueArray compares
     against them and reads the bounds of the kept one. */
  RuntimeUnlockArray(list);
  RuntimeUnlockArray(table);
  seven = intToVariant(7);
  /* The parameter last held an array, so this checks that a plain value clears the array flag
     again. */
  OLEParameterValueSetter(parameter, seven);
  RuntimeUnlockObject(seven);
  lib_printf("Value again: array flag %d\n", ((unsigned char*)parameter)[25]);
  RuntimeUnlockObject(parameter);
  lib_fflush(0);

  RuntimeClass* c =
      QNWindowClass(QN_STRING("OLEWindow"), (void*)Layout, (void*)CreateControls, (void*)Open);
  void* window = QNOpenWindow(c, 0);
  RuntimeRun();
  RuntimeUnlockObject(gContainer);
  RuntimeUnlockObject(window);
  RuntimeUnlockObject(gObject);
  QNSay("ended");
  RuntimeExit();
}
