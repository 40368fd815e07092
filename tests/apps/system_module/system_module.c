/* The System module and the global built-ins that need no display, called
 * as compiled code calls them: System answers a new _SystemClass object;
 * its members are reached through the class's own rows (property getters,
 * other members by their link names). Covers the command line, the environment
 * (values tagged with the system encoding), Gestalt, the pen and key-script
 * stubs, the QuickTime status, the Network module, interface indexes out of
 * range (below -1 and at the count), the serial ports by index (out of
 * range below 0 and at the count) and by path, DebugLog on standard error, the raw
 * string forms and the counted UTF-16 buffers. One line per check. */
#include "QNRuntime.h"
#include "QNTry.h"

/* Runs one straight pass of checks over a single system object and prints what each call answers.
   Calls that may raise an exception go through small callbacks run by TryCall; these take their
   input from two file-level variables, and Outcome turns what TryCall hands back into a printable
   name. Strings and objects obtained along the way are mostly released right after their line is
   printed, while the system object is held to the end because every section uses it. */
QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));

typedef const QNString* S;
void RuntimeUnlockString(S s);
void* getSystemObject(void);
S SystemGetCommandLine(void* system);
S SystemGetEnvVariable(void* system, S name);
void SystemSetEnvVariable(void* system, S name, S value);
int32_t systemGestalt(void* system, S code, int32_t* result);
void SystemDebugLogger(void* system, S message);
int32_t SystemGetPenButton(void* system, int32_t button);
unsigned char* StringToPString(S s);
char* StringToCString(S s);
uint32_t StringToOSType(S s);
uint16_t* StringToWString(S s);
void LockWString(uint16_t* text);
void UnlockWString(uint16_t* text);
void* StringToCFString(S s);
void* GetNetworkInterfaceObject(void* system, int32_t index);
int32_t NetworkSafeToConnect(void* network);
void* getSerialPort(void* system, int32_t index);
void* getSerialPortByPath(void* system, S path);

static void* gSystem;
/* Index for the next callback. TryCall is given 0 as its argument, so this must be set before each
   call. */
static int32_t gIndex;

/* Releases whatever object comes back, so an index that is accepted leaves no reference behind.
   When the getter raises, the release is not reached. */
static void GetInterface(void* unused) {
  void* made = GetNetworkInterfaceObject(gSystem, gIndex);
  RuntimeUnlockObject(made);
}

static void GetSerialPort(void* unused) {
  void* made = getSerialPort(gSystem, gIndex);
  RuntimeUnlockObject(made);
}

/* Consumes the exception: it is unlocked here and the caller must not touch it again. The returned
   text belongs to the class, not to the object, so it can still be printed afterwards. Null means
   that nothing was raised. */
static const char* Outcome(void* exception) {
  if (!exception) return "none";
  const char* name = QN_TEXT(QNClassOf(exception)->className);
  RuntimeUnlockObject(exception);
  return name;
}

void AppMain(void) {
  RuntimeInit();
  RuntimeInitExternalClasses();
  void* system = getSystemObject();
  void* again = getSystemObject();
  /* Borrowed from the local variable without a lock of its own, so the callbacks may run only
     before the final unlock of system. */
  gSystem = system;
  /* Both objects are still held while their addresses are compared, so a reused address cannot
     make two objects look like one. */
  lib_printf("class %s, new each time %d\n", QN_TEXT(QNClassOf(system)->className),
             system != again);
  RuntimeUnlockObject(again);

  S line = SystemGetCommandLine(system);
  lib_printf("command line [%s] encoding %08x\n", QN_TEXT(line), line->mEncoding);
  RuntimeUnlockString(line);

  S unset = SystemGetEnvVariable(system, QN_STRING("QN_SURELY_UNSET_VARIABLE"));
  lib_printf("unset variable [%s]\n", unset ? QN_TEXT(unset) : "");
  SystemSetEnvVariable(system, QN_STRING("QN_SYSTEM_TEST"), QN_STRING("one"));
  /* The second write to the same name shows whether an existing value is replaced. */
  SystemSetEnvVariable(system, QN_STRING("QN_SYSTEM_TEST"), QN_STRING("two"));
  S value = SystemGetEnvVariable(system, QN_STRING("QN_SYSTEM_TEST"));
  lib_printf("set variable [%s] encoding %08x\n", QN_TEXT(value), value->mEncoding);
  RuntimeUnlockString(value);

  /* Starts at a recognisable value, so the printed line shows whether the call wrote to it. */
  int32_t result = 99;
  int32_t gestalt = systemGestalt(system, QN_STRING("sysv"), &result);
  lib_printf("gestalt %d result %d\n", gestalt, result);
  lib_printf("key script %d, pen type %d, pen button 3 %d, pen button 40 %d, PPP %d\n",
             QNGetIntProperty(system, "KeyScript"), QNGetIntProperty(system, "PenType"),
             SystemGetPenButton(system, 3), SystemGetPenButton(system, 40),
             QNGetIntProperty(system, "PPPStatus"));
  lib_printf("key chains %d\n", QNGetIntProperty(system, "KeyChainCount"));

  void* quicktime = QNGetObjectProperty(system, "Quicktime");
  lib_printf("quicktime %s installed %d\n", QN_TEXT(QNClassOf(quicktime)->className),
             QNGetIntProperty(quicktime, "Installed"));
  RuntimeUnlockObject(quicktime);

  void* network = QNGetObjectProperty(system, "Network");
  lib_printf("network %s connected %d\n", QN_TEXT(QNClassOf(network)->className),
             NetworkSafeToConnect(network));
  RuntimeUnlockObject(network);

  /* The number depends on the machine, so only its sign is printed. It then serves as the first
     index past the end. */
  int32_t count = QNGetIntProperty(system, "NetworkInterfaceCount");
  lib_printf("interface count not negative %d\n", count >= 0);
  gIndex = -2;
  lib_printf("interface -2: %s\n", Outcome(TryCall(GetInterface, 0)));
  gIndex = count;
  lib_printf("interface count: %s\n", Outcome(TryCall(GetInterface, 0)));
  gIndex = -1;
  lib_printf("interface -1: %s\n", Outcome(TryCall(GetInterface, 0)));

  count = QNGetIntProperty(system, "SerialPortCount");
  lib_printf("serial port count not negative %d\n", count >= 0);
  gIndex = -1;
  lib_printf("serial port -1: %s\n", Outcome(TryCall(GetSerialPort, 0)));
  gIndex = count;
  lib_printf("serial port count: %s\n", Outcome(TryCall(GetSerialPort, 0)));
  void* port = getSerialPortByPath(system, QN_STRING("/dev/ttyQN7"));
  PropertyEntry* nameRow = QNFindProperty(port, "Name");
  /* The row stores an untyped getter, which is cast and called with the object and the row's own
     parameter. The string it returns is released below. */
  S portName = ((S(*)(void*, int32_t))nameRow->getter)(port, nameRow->parameter);
  lib_printf("serial port by path: %s [%s] speeds %d %d\n", QN_TEXT(QNClassOf(port)->className),
             QN_TEXT(portName), QNGetIntProperty(port, "RatedSpeed"),
             QNGetIntProperty(port, "MaximumSpeed"));
  RuntimeUnlockString(portName);
  RuntimeUnlockObject(port);
  lib_printf("serial port by empty path nil %d\n",
             getSerialPortByPath(system, QN_STRING("")) == 0);

  /* Buffered standard output is written out before the logger writes to standard error, which
     keeps the lines in order when both go to one place. */
  lib_fflush(0);
  SystemDebugLogger(system, QN_STRING("a"));
  SystemDebugLogger(system, 0);

  /* Seven characters, more than the four an OSType holds, while "ab" has fewer. Byte 0 of the
     Pascal form is its length, here 7. */
  S code = QN_STRING("TEXTual");
  lib_printf("C [%s] Pascal length %d OSType %08x short OSType %08x CF %d\n",
             StringToCString(code), StringToPString(code)[0], StringToOSType(code),
             StringToOSType(QN_STRING("ab")), StringToCFString(code) != 0);
  uint16_t* wide = StringToWString(QN_STRING("hi"));
  /* The count is the 32-bit integer just before the first character. Index 2 is the unit after the
     two letters of "hi". */
  lib_printf("wide %04x %04x %04x count %d\n", wide[0], wide[1], wide[2], ((int32_t*)wide)[-1]);
  LockWString(wide);
  UnlockWString(wide);
  lib_printf("after lock and unlock count %d\n", ((int32_t*)wide)[-1]);
  /* Gives up the reference from StringToWString, so the count has to be read before this. */
  UnlockWString(wide);
  UnlockWString(0);

  RuntimeUnlockObject(system);
  lib_printf("done\n");
  RuntimeExit();
}
