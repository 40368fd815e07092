// The dialect's System module: one class, _SystemClass, whose objects carry
// nothing but the object header (the global function System answers a new
// one each time), and _QuicktimeInstallStatus, which answers that no movie
// toolkit is installed. The module's own answers live here: logging to the
// system log and to standard error, the environment, the command line, and
// the members kept for source compatibility that answer fixed values.
//
// Some members are answered by higher layers: the pointer and the screen's
// pixels (ui), the standard cursors (ui), the window picture (graphics),
// the network interfaces, the Network module, the dial-up stubs and the
// serial ports (net).
// Those layers provide them at start-up (SetSystemProvided); until then, or
// in tests of the lower layers alone, each answers 0, False or nil.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

struct SystemObject {
  RuntimeObject header;
};
QN_ASSERT_SIZE(SystemObject, 24);

ObjectDefinition* SystemClassDefinition();
ObjectDefinition* QuickTimeInstallStatusClassDefinition();
extern const ClassSpec kSystemClass, kQuickTimeInstallStatusClass;

// The members that a higher layer answers, by the entry point it provides
// under the name given beside each.
enum SystemProvided {
  kSystemMouseX,            // getMouseX
  kSystemMouseY,            // getMouseY
  kSystemMouseDown,         // getMouseDown
  kSystemPixel,             // systemPixel
  kSystemCursors,           // GetCursorsClass
  kSystemDrawWindow,        // SystemDrawWindow
  kSystemPPPStatus,         // socketPPPStatus
  kSystemPPPConnect,        // socketPPPConnect
  kSystemPPPDisconnect,     // socketPPPDisconnect
  kSystemInterfaceCount,    // SystemGetNetworkInterfaceCount
  kSystemInterfaceObject,   // GetNetworkInterfaceObject
  kSystemNetwork,           // SystemGetNetwork
  kSystemSerialPortCount,   // getSerialPortCount
  kSystemSerialPort,        // getSerialPort
  kSystemSerialPortByPath,  // getSerialPortByPath
  kSystemProvidedCount
};
void SetSystemProvided(SystemProvided member, void* code);

extern "C" {
RuntimeObject* getSystemObject();

int32_t systemGetKeyScript(RuntimeObject* self, int32_t parameter);
void systemSetKeyScript(RuntimeObject* self, int32_t parameter, int32_t value);
RuntimeObject* systemGetQTInstallStatus(RuntimeObject* self, int32_t parameter);
bool QTInstalledGetter(RuntimeObject* self, int32_t parameter);
float SystemGetPenPressure(RuntimeObject* self, int32_t parameter);
int32_t SystemGetPenType(RuntimeObject* self, int32_t parameter);
bool SystemGetPenButton(RuntimeObject* self, int32_t button);

bool systemGestalt(RuntimeObject* self, stringStorage* code, int32_t* result);
stringStorage* SystemGetCommandLine(RuntimeObject* self);
stringStorage* SystemGetEnvVariable(RuntimeObject* self, stringStorage* name);
void SystemSetEnvVariable(RuntimeObject* self, stringStorage* name, stringStorage* value);
void SystemLogger(RuntimeObject* self, int32_t level, stringStorage* message);
void SystemDebugLogger(RuntimeObject* self, stringStorage* message);
void SystemGetWindowMetrics(RuntimeObject* self, int32_t frameType, int32_t* captionHeight,
                            int32_t* borderWidth, int32_t* borderHeight);
}

// The syslog priority of a Log level (1000 emergency .. 1007 debug; any
// other level informational) and the level's name.
int32_t SystemLogPriority(int32_t level);
const char* SystemLogLevelName(int32_t level);
