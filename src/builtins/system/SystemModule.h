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
// Those layers provide them at start-up (QN_PROVIDE, below); until then, or
// in tests of the lower layers alone, each answers 0, False or nil.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/ProvidedMember.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

struct SystemObject {
  RuntimeObject header;
};
QN_ASSERT_SIZE(SystemObject, 24);

ObjectDefinition* SystemClassDefinition();
ObjectDefinition* QuickTimeInstallStatusClassDefinition();
extern const ClassSpec kSystemClass, kQuickTimeInstallStatusClass;

// The members that a higher layer answers, each with the signature of the
// function that answers it; the layer provides it under the function's own
// name (QN_PROVIDE(SystemMouseX, getMouseX)).
#define QN_SYSTEM_MEMBER(variable, signature, name)            \
  inline __constinit ProvidedMember<signature> variable{name}; \
  QN_INLINE_HOOK_ENTRY(variable)
// ui: the pointer, the screen's pixels, the standard cursors.
QN_SYSTEM_MEMBER(SystemMouseX, int32_t(RuntimeObject*, int32_t), "System.MouseX");
QN_SYSTEM_MEMBER(SystemMouseY, int32_t(RuntimeObject*, int32_t), "System.MouseY");
QN_SYSTEM_MEMBER(SystemMouseDown, bool(RuntimeObject*, int32_t), "System.MouseDown");
QN_SYSTEM_MEMBER(SystemPixel, uint32_t(RuntimeObject*, int32_t, int32_t), "System.Pixel");
QN_SYSTEM_MEMBER(SystemCursors, RuntimeObject*(), "System.Cursors");
// graphics: the window picture.
QN_SYSTEM_MEMBER(SystemDrawWindowMember,
                 RuntimeObject*(RuntimeObject*, stringStorage*, int32_t, int32_t, int32_t, bool,
                                bool, bool, bool, RuntimeObject*, bool, uint32_t),
                 "System._DrawWindow");
// net: the dial-up stubs, the network interfaces, the Network module and
// the serial ports.
QN_SYSTEM_MEMBER(SystemPPPStatus, int32_t(RuntimeObject*), "System.PPPStatus");
QN_SYSTEM_MEMBER(SystemPPPConnect, void(RuntimeObject*), "System.PPPConnect");
QN_SYSTEM_MEMBER(SystemPPPDisconnect, void(RuntimeObject*), "System.PPPDisconnect");
QN_SYSTEM_MEMBER(SystemInterfaceCount, int32_t(RuntimeObject*, int32_t),
                 "System.NetworkInterfaceCount");
QN_SYSTEM_MEMBER(SystemInterfaceObject, RuntimeObject*(RuntimeObject*, int32_t),
                 "System.GetNetworkInterface");
QN_SYSTEM_MEMBER(SystemNetwork, RuntimeObject*(RuntimeObject*, int32_t), "System.Network");
QN_SYSTEM_MEMBER(SystemSerialPortCount, int32_t(RuntimeObject*, int32_t),
                 "System.SerialPortCount");
QN_SYSTEM_MEMBER(SystemSerialPort, RuntimeObject*(RuntimeObject*, int32_t),
                 "System.SerialPort(Index)");
QN_SYSTEM_MEMBER(SystemSerialPortByPath, RuntimeObject*(RuntimeObject*, stringStorage*),
                 "System.SerialPort(path)");
#undef QN_SYSTEM_MEMBER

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
// other level informational).
int32_t SystemLogPriority(int32_t level);
