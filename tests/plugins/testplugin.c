/* The test plug-in: a class PluginCounter with a constructor, an automatic
 * Integer property, a String property with accessors of its own, methods
 * and an event; a module PluginMath; a global method. It reaches the
 * runtime only through the resolver its main entry receives. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "QNPluginSDK.h"

#define EXPORT __attribute__((visibility("default")))

typedef struct Counter {
  int32_t count;  /* the automatic property "Count" */
  QUILstringStruct* name;
} Counter;

static void (*pRegisterPluginVersion)(int32_t);
static void (*pPluginRegisterClass)(QUILclassDefinition*);
static void (*pPluginRegisterModule)(QUILmoduleDefinition*);
static void (*pPluginRegisterMethod)(QUILmethodDefinition*);
static QUILstringStruct* (*pQUILBuildString)(const char*, int32_t);
static void (*pQUILLockString)(QUILstringStruct*);
static void (*pQUILUnlockString)(QUILstringStruct*);
static void* (*pGetEventInstance)(void*, QUILevent*);

static char gPathSeen[4096];

static QUILclassDefinition gCounterClass;

static Counter* Data(void* instance) {
  return (Counter*)((char*)instance + gCounterClass.dataOffset);
}

static void CounterConstructor(void* self) {
  Data(self)->count = 1;
  Data(self)->name = 0;
  printf("plugin: constructor (data at %d)\n", (int)gCounterClass.dataOffset);
}

static void CounterDestructor(void* self) {
  pQUILUnlockString(Data(self)->name);
  printf("plugin: destructor\n");
}

static QUILstringStruct* NameGetter(void* self, int32_t param) {
  QUILstringStruct* name = Data(self)->name;
  pQUILLockString(name);
  return name;
}

static void NameSetter(void* self, int32_t param, QUILstringStruct* value) {
  pQUILLockString(value);
  pQUILUnlockString(Data(self)->name);
  Data(self)->name = value;
}

static int32_t CounterAdd(void* self, int32_t a, int32_t b) { return Data(self)->count + a + b; }

static QUILevent gCounterEvents[] = {{"Changed(newValue As Integer)", 0}};

static void CounterBump(void* self, int32_t by) {
  Data(self)->count += by;
  void (*handler)(void*, int32_t) = (void (*)(void*, int32_t))pGetEventInstance(
      self, &gCounterEvents[0]);
  if (handler) handler(self, Data(self)->count);
}

static QUILstringStruct* CounterPathSeen(void* self) {
  return pQUILBuildString(gPathSeen, (int32_t)strlen(gPathSeen));
}

static QUILproperty gCounterProperties[] = {
    {"Behavior", "Count", "Integer", 0, QUILautomaticAccessor, QUILautomaticAccessor, 0, {0, 0, 0}},
    {"Behavior", "Name", "String", 0, (void*)NameGetter, (void*)NameSetter, 0, {0, 0, 0}},
};

static QUILmethodDefinition gCounterMethods[] = {
    {(QUILproc)CounterAdd, 0, "Add(a As Integer, b As Integer) As Integer", 0},
    {(QUILproc)CounterBump, 0, "Sub Bump(by As Integer)", 0},
    {(QUILproc)CounterPathSeen, 0, "Function PathSeen() As String", 0},
};

static QUILclassDefinition gCounterClass = {
    7, "PluginCounter", 0, sizeof(Counter), 0, CounterConstructor, CounterDestructor,
    gCounterProperties, 2, gCounterMethods, 3, gCounterEvents, 1, 0, 0, 0, {0}};

static int32_t Twice(int32_t x) { return 2 * x; }

static QUILmethodDefinition gMathMethods[] = {
    {(QUILproc)Twice, 0, "Function Twice(x As Integer) As Integer", 0},
};
static QUILmoduleDefinition gMathModule = {7, "PluginMath", gMathMethods, 1};

static QUILstringStruct* Greeting(void) {
  static const char text[] = "hello from the plug-in";
  return pQUILBuildString(text, (int32_t)sizeof text - 1);
}

static QUILmethodDefinition gGreeting = {(QUILproc)Greeting, 0, "PluginGreeting() As String", 0};

/* Runs when the runtime closes the library at quit. */
__attribute__((destructor)) static void Unloaded(void) {
  const char* slash = strrchr(gPathSeen, '/');
  printf("plugin: closed %s\n", slash ? slash + 1 : gPathSeen);
}

EXPORT void QUILPluginMain(QUILresolver resolve) {
  const char* path = getenv("QNPLUGINPATH");
  snprintf(gPathSeen, sizeof gPathSeen, "%s", path ? path : "");
  printf("plugin: main sees QNPLUGINPATH=%s\n", gPathSeen);
  pRegisterPluginVersion = (void (*)(int32_t))resolve("RegisterPluginVersion");
  pPluginRegisterClass = (void (*)(QUILclassDefinition*))resolve("PluginRegisterClass");
  /* The resolver does not mind the case of a name. */
  pPluginRegisterModule = (void (*)(QUILmoduleDefinition*))resolve("pluginregistermodule");
  pPluginRegisterMethod = (void (*)(QUILmethodDefinition*))resolve("PluginRegisterMethod");
  pQUILBuildString = (QUILstringStruct * (*)(const char*, int32_t)) resolve("QUILBuildString");
  pQUILLockString = (void (*)(QUILstringStruct*))resolve("QUILLockString");
  pQUILUnlockString = (void (*)(QUILstringStruct*))resolve("QUILUnlockString");
  pGetEventInstance = (void* (*)(void*, QUILevent*))resolve("GetEventInstance");
  if (!pRegisterPluginVersion || !pPluginRegisterClass || !pPluginRegisterModule ||
      !pPluginRegisterMethod || !pQUILBuildString || !pQUILLockString || !pQUILUnlockString ||
      !pGetEventInstance) {
    printf("plugin: an entry point is missing\n");
    return;
  }
  printf("plugin: unknown name resolves to %p\n", resolve("NoSuchEntryPoint"));
  pRegisterPluginVersion(7);
  pPluginRegisterClass(&gCounterClass);
  pPluginRegisterModule(&gMathModule);
  pPluginRegisterMethod(&gGreeting);
  printf("plugin: registered\n");
  /* A process that ends before any shutdown task runs. */
  if (getenv("QN_TEST_PLUGIN_EXIT")) exit(3);
}
