/* An application that uses the test plug-in its image carries: it makes a
 * PluginCounter, calls the plug-in's methods through their composite names
 * as compiled code does, reads and writes the plug-in's properties (the
 * automatic one through the class's property table, the one with accessors
 * of its own through the plug-in entry table), handles the plug-in's event,
 * calls the plug-in module's method and global methods (one of which has
 * the plug-in try the plug-in interface on the counter and report, one of
 * which has it talk through sockets of its own), and uses the plug-in's
 * control PluginGauge. It prints what it sees; the
 * end-to-end test compares. */
#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(char*, getenv, (const char*));
QN_LIBC(int, strncmp, (const char*, const char*, unsigned));
QN_LIBC(unsigned, strlen, (const char*));
QN_LIBC(int, fflush, (void*));
QN_LIBC(int, pause, (void));

void* RuntimeLookupPluginEntrypoint(const QNString* name);
void RuntimeInstallInstanceEventHandler(void* target, const QNString* name, void* handler);

static void PrintString(const char* label, const QNString* s) {
  lib_printf("%s \"%s\"\n", label, s ? QN_TEXT(s) : "");
  RuntimeUnlockString(s);
}

static void OnChanged(void* self, int32_t newValue) { lib_printf("Changed event: %d\n", newValue); }

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  const char* path = lib_getenv("QNPLUGINPATH");
  lib_printf("QNPLUGINPATH after loading: %s\n", path ? path : "(unset)");
  if (lib_getenv("QN_TEST_WAIT")) {
    /* Started: the test ends the process from outside now. */
    lib_printf("started\n");
    lib_fflush(0);
    lib_pause();
  }

  RuntimeClass* counterClass = RuntimeLookupClass(QN_STRING("PluginCounter"));
  void* counter = counterClass ? RuntimeNewObject(counterClass) : 0;
  if (!counter) {
    lib_printf("no PluginCounter\n");
    RuntimeExit();
    return;
  }
  int32_t (*add)(void*, int32_t, int32_t) = (int32_t(*)(void*, int32_t, int32_t))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginCounter.Add(a As Integer, b As Integer) As Integer"));
  lib_printf("Add(2, 3) = %d\n", add(counter, 2, 3));

  PropertyEntry* count = QNFindProperty(counter, "Count");
  ((void (*)(void*, int32_t, int32_t))count->setter)(counter, count->parameter, 40);
  lib_printf("Count = %d\n", ((int32_t(*)(void*, int32_t))count->getter)(counter, count->parameter));
  lib_printf("Add(2, 3) = %d\n", add(counter, 2, 3));

  void (*setName)(void*, int32_t, const QNString*) = (void (*)(void*, int32_t, const QNString*))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginCounter.Name.Set"));
  const QNString* (*getName)(void*, int32_t) = (const QNString* (*)(void*, int32_t))
      RuntimeLookupPluginEntrypoint(QN_STRING("pluginCounter.name.get"));
  setName(counter, 0, QN_STRING("Rex"));
  PrintString("Name =", getName(counter, 0));
  PropertyEntry* name = QNFindProperty(counter, "Name");
  PrintString("Name (property table) =",
              ((const QNString* (*)(void*, int32_t))name->getter)(counter, name->parameter));

  RuntimeInstallInstanceEventHandler(counter, QN_STRING("Changed"), (void*)OnChanged);
  void (*bump)(void*, int32_t) = (void (*)(void*, int32_t))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginCounter.Sub Bump(by As Integer)"));
  bump(counter, 5);

  const QNString* (*pathSeen)(void*) = (const QNString* (*)(void*))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginCounter.Function PathSeen() As String"));
  PrintString("QNPLUGINPATH in the plug-in:", pathSeen(counter));

  int32_t (*twice)(int32_t) = (int32_t(*)(int32_t))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginMath.Function Twice(x As Integer) As Integer"));
  lib_printf("Twice(21) = %d\n", twice(21));
  const QNString* (*greeting)(void) = (const QNString* (*)(void))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginGreeting() As String"));
  PrintString("PluginGreeting =", greeting());
  lib_printf("\"_\" looks up %p\n", RuntimeLookupPluginEntrypoint(QN_STRING("_")));

  void (*selfTest)(void*) = (void (*)(void*))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginSelfTest(target As Object)"));
  selfTest(counter);
  RuntimeUnlockObject(counter);
  /* The plug-in connects two sockets of its own, writes and reads. */
  void (*socketSelfTest)(void) = (void (*)(void))
      RuntimeLookupPluginEntrypoint(QN_STRING("PluginSocketSelfTest()"));
  if (socketSelfTest) socketSelfTest();
  else lib_printf("no PluginSocketSelfTest\n");

  lib_printf("PluginBroken is %s\n",
             RuntimeLookupClass(QN_STRING("PluginBroken")) ? "a class" : "no class");
  RuntimeClass* gaugeClass = RuntimeLookupClass(QN_STRING("PluginGauge"));
  void* gauge = gaugeClass ? RuntimeNewObject(gaugeClass) : 0;
  if (gauge) {
    PropertyEntry* level = QNFindProperty(gauge, "Level");
    int32_t (*getLevel)(void*, int32_t) = (int32_t(*)(void*, int32_t))level->getter;
    lib_printf("Level = %d\n", getLevel(gauge, level->parameter));
    ((void (*)(void*, int32_t, int32_t))level->setter)(gauge, level->parameter, 7);
    int32_t (*next)(void*) = (int32_t(*)(void*))
        RuntimeLookupPluginEntrypoint(QN_STRING("PluginGauge.Function Next() As Integer"));
    void (*reset)(void*) = (void (*)(void*))
        RuntimeLookupPluginEntrypoint(QN_STRING("PluginGauge.Sub Reset()"));
    lib_printf("Next after Level = 7: %d\n", next(gauge));
    reset(gauge);
    lib_printf("Level after Reset: %d\n", getLevel(gauge, level->parameter));
    RuntimeUnlockObject(gauge);
  } else {
    lib_printf("no PluginGauge\n");
  }
  lib_printf("done\n");
  RuntimeExit();
}
