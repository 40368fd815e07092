// The dialect's IPCSocket: an object that owns one runtime IPCSocket and an
// event manager that turns the socket's events into the object's Connected,
// DataAvailable and Error events. Compiled code reads the fields, so the
// instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"
#include "support/strings/StringRecord.h"

class IPCSocket;
class IPCSocketEventManager;

struct IPCSocketObject {
  RuntimeObject header;
  IPCSocketEventManager* eventManager;  // owned
  IPCSocket* socket;                    // owned
  stringStorage* path;                  // Path
  int32_t lastErrorCode;                // LastErrorCode
};
static_assert(offsetof(IPCSocketObject, eventManager) == 24, "IPC socket layout");
static_assert(offsetof(IPCSocketObject, socket) == 28, "IPC socket layout");
static_assert(offsetof(IPCSocketObject, path) == 32, "IPC socket layout");
static_assert(offsetof(IPCSocketObject, lastErrorCode) == 36, "IPC socket layout");
static_assert(sizeof(IPCSocketObject) == 40, "IPC socket layout");

ObjectDefinition* IPCSocketClassDefinition();
extern const ClassSpec kIPCSocketClass;

inline Event<void(RuntimeObject*)> IPCSocketConnectedEvent{IPCSocketClassDefinition, "Connected",
                                                           "", kRowConsoleSafe};
inline Event<void(RuntimeObject*)> IPCSocketDataAvailableEvent{
    IPCSocketClassDefinition, "DataAvailable", "", kRowConsoleSafe};
inline Event<void(RuntimeObject*)> IPCSocketErrorEvent{IPCSocketClassDefinition, "Error", "",
                                                       kRowConsoleSafe};

extern "C" {
void IPCSocketInitializer(RuntimeObject* self);
void IPCSocketFinalizer(RuntimeObject* self);
// With an empty Path both raise Error 106 at once.
void IPCSocketConnect(RuntimeObject* self);
void IPCSocketListen(RuntimeObject* self);
stringStorage* IPCSocketRead(RuntimeObject* self, int32_t byteCount, RuntimeObject* encoding);
stringStorage* IPCSocketReadAll(RuntimeObject* self, RuntimeObject* encoding);
stringStorage* IPCSocketLookahead(RuntimeObject* self, RuntimeObject* encoding);
void IPCSocketWrite(RuntimeObject* self, stringStorage* data);
void IPCSocketFlush(RuntimeObject* self);
bool IPCSocketEOF(RuntimeObject* self);
void IPCSocketClose(RuntimeObject* self);
void IPCSocketPoll(RuntimeObject* self);
// ReadError and WriteError: LastErrorCode is set.
bool IPCSocketHadError(RuntimeObject* self);
int32_t IPCSocketLastErrorGetter(RuntimeObject* self, int32_t parameter);
bool IPCSocketIsConnected(RuntimeObject* self, int32_t parameter);
int32_t IPCSocketGetHandle(RuntimeObject* self, int32_t parameter);
}
