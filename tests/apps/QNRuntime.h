/* The runtime's records as compiled code reads them: the object header and
 * the run-time class with its tables (objects/core/ObjectRecords.h), and helpers
 * that use them as compiled code does. */
#ifndef QN_TESTS_APPS_QNRUNTIME_H
#define QN_TESTS_APPS_QNRUNTIME_H

#include "QNApp.h"
#include "objects/core/ObjectRecords.h"

RuntimeClass* RuntimeLookupClass(const QNString* name);
RuntimeClass* RuntimeNewClass(RuntimeClass* base, int32_t methods, int32_t interfaces,
                              int32_t events, int32_t members, int32_t properties);
void* RuntimeNewObject(RuntimeClass* c);
void RuntimeUnlockObject(void* o);
void RuntimeRegisterConsoleAppObject(void* app, int32_t service);
void RuntimeRun(void);

static inline int QNTextEquals(const char* a, const char* b) {
  while (*a && *a == *b) ++a, ++b;
  return *a == *b;
}

/* A subclass of base named name, as compiled code makes one for a class
 * of the application that extends a runtime class. */
static inline RuntimeClass* QNSubclass(RuntimeClass* base, const QNString* name) {
  RuntimeClass* c = RuntimeNewClass(base, base->methodCount, base->interfaceCount,
                                    base->eventCount, base->memberCount, base->propertyCount);
  c->className = (QNString*)name; /* constant records are never written */
  c->instanceSize = base->instanceSize;
  return c;
}

/* Installs handler for the class's event of that name, as compiled code
 * fills the event table of a class that handles the event. */
static inline void QNSetEventHandler(RuntimeClass* c, const char* event, void* handler) {
  for (int32_t i = 0; i < c->eventCount; ++i)
    if (c->eventTable[i].name && QNTextEquals(QN_TEXT(c->eventTable[i].name), event))
      c->eventTable[i].handler = handler;
}

/* Runs a console application to its end: a subclass of ConsoleApplication
 * named name whose Run event calls run (int32_t run(void* app, args array)),
 * registered as the application object, as compiled code starts one. */
static inline void QNRunConsoleApp(const QNString* name, void* run) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  RuntimeClass* mine = QNSubclass(RuntimeLookupClass(QN_STRING("ConsoleApplication")), name);
  QNSetEventHandler(mine, "Run", run);
  void* app = RuntimeNewObject(mine);
  RuntimeRegisterConsoleAppObject(app, 0);
  RuntimeUnlockObject(app);
  RuntimeRun();
  RuntimeExit();
}

static inline RuntimeClass* QNClassOf(void* object) {
  return ((RuntimeObject*)object)->runtimeClass;
}

/* The property-table row of the object's class whose name is name, or 0. */
static inline PropertyEntry* QNFindProperty(void* object, const char* name) {
  RuntimeClass* c = QNClassOf(object);
  for (int32_t i = 0; i < c->propertyCount; ++i) {
    const char* text = QN_TEXT(c->propertyTable[i].text);
    int32_t k = 0;
    while (name[k] && text[k] == name[k]) ++k;
    if (!name[k] && text[k] == '%') return &c->propertyTable[i];
  }
  return 0;
}

/* An Integer (or Boolean) property read through its getter row; -99 when
 * the class has no such property. */
static inline int32_t QNGetIntProperty(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  return p ? ((int32_t(*)(void*, int32_t))p->getter)(object, p->parameter) : -99;
}

/* An object property read through its getter row (the caller owns the
 * reference); 0 when the class has no such property. */
static inline void* QNGetObjectProperty(void* object, const char* name) {
  PropertyEntry* p = QNFindProperty(object, name);
  return p ? ((void* (*)(void*, int32_t))p->getter)(object, p->parameter) : 0;
}

/* An Integer (or Boolean) property set through its setter row, if any. */
static inline void QNSetIntProperty(void* object, const char* name, int32_t value) {
  PropertyEntry* p = QNFindProperty(object, name);
  if (p) ((void (*)(void*, int32_t, int32_t))p->setter)(object, p->parameter, value);
}

#endif
