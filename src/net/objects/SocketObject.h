// The dialect's stream sockets: the classes SocketCore, TCPSocket and
// Socket, whose objects each own one TCPSocketPosix, and the entry points
// that compiled code calls on them. Compiled code subclasses these classes
// and reads their fields, so the instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"
#include "support/strings/String.h"
#include "support/strings/StringRecord.h"

class SocketCore;

struct SocketObject {
  RuntimeObject header;
  // Made by the constructor, deleted by the destructor: a TCPSocketPosix,
  // or a UDPSocketPosix for the UDPSocket class.
  SocketCore* socket;
  int32_t port;                       // Port
  int32_t lastErrorCode;              // LastErrorCode
  RuntimeObject* networkInterface;    // NetworkInterface: its first field is the index
  stringStorage* address;             // Address (TCPSocket and its subclasses)
};
static_assert(offsetof(SocketObject, socket) == 24, "socket layout");
static_assert(offsetof(SocketObject, port) == 28, "socket layout");
static_assert(offsetof(SocketObject, lastErrorCode) == 32, "socket layout");
static_assert(offsetof(SocketObject, networkInterface) == 36, "socket layout");
static_assert(offsetof(SocketObject, address) == 40, "socket layout");
static_assert(sizeof(SocketObject) == 44, "socket layout");

inline SocketObject* SocketFields(RuntimeObject* object) {
  return reinterpret_cast<SocketObject*>(object);
}

ObjectDefinition* SocketCoreClassDefinition();
ObjectDefinition* TCPSocketClassDefinition();
ObjectDefinition* SocketClassDefinition();
extern const ClassSpec kSocketCoreClass;
extern const ClassSpec kTCPSocketClass;
extern const ClassSpec kSocketClass;

// The events, raised from inside the socket polls.
inline Event<void(RuntimeObject*)> SocketDataAvailableEvent{SocketCoreClassDefinition,
                                                            "DataAvailable", "", kRowConsoleSafe};
inline Event<void(RuntimeObject*)> SocketErrorEvent{SocketCoreClassDefinition, "Error", "",
                                                    kRowConsoleSafe};
inline Event<void(RuntimeObject*, bool)> SocketSendCompleteEvent{
    SocketCoreClassDefinition, "SendComplete", "userAborted as Boolean", kRowConsoleSafe};
inline Event<void(RuntimeObject*)> TCPSocketConnectedEvent{TCPSocketClassDefinition, "Connected",
                                                           "", kRowConsoleSafe};
// True: stop sending.
inline Event<bool(RuntimeObject*, int32_t, int32_t)> TCPSocketSendProgressEvent{
    TCPSocketClassDefinition, "SendProgress", "bytesSent as Integer, bytesLeft as Integer",
    kRowConsoleSafe};

// The object's socket (any kind), or null.
SocketCore* SocketCoreOf(RuntimeObject* self);

// The index of the object's NetworkInterface; false when it names none.
bool SocketObjectInterfaceIndex(RuntimeObject* self, int32_t* index);

// What the sockets ask of the socket objects they serve (the TCPSocket,
// UDPSocket and ServerSocket objects alike): handed to every socket made
// for one.
class SocketOwner;
SocketOwner* SocketObjectOwner();

// The bytes a socket read, as a string marked with the encoding of a
// TextEncoding object (unknown for nil); a reference for the caller.
stringStorage* SocketMarkedText(string bytes, RuntimeObject* encoding);

extern "C" {
void RuntimeSocketConstructor(RuntimeObject* self);
void RuntimeSocketDestructor(RuntimeObject* self);

void SocketConnect(RuntimeObject* self);
void socketDirectConnect(RuntimeObject* self, stringStorage* address, int32_t port);
void SocketListen(RuntimeObject* self);
void socketClose(RuntimeObject* self);
void socketPoll(RuntimeObject* self);
void SocketPurge(RuntimeObject* self);
void SocketDisconnect(RuntimeObject* self);
void SocketWrite(RuntimeObject* self, stringStorage* data);
stringStorage* socketRead(RuntimeObject* self, int32_t byteCount, RuntimeObject* encoding);
stringStorage* SocketReadAll(RuntimeObject* self, RuntimeObject* encoding);
stringStorage* socketLookahead(RuntimeObject* self, RuntimeObject* encoding);
// What plug-ins call: the same with no encoding (Listen only for a
// TCPSocket).
void pluginSocketListen(RuntimeObject* self);
stringStorage* pluginSocketRead(RuntimeObject* self, int32_t byteCount);
stringStorage* pluginSocketReadAll(RuntimeObject* self);
stringStorage* pluginSocketLookahead(RuntimeObject* self);
bool TCPSocketEof(RuntimeObject* self);
void TCPSocketFlush(RuntimeObject* self);
// The event bits delivered since the last call, cleared.
uint32_t socketGetEvents(RuntimeObject* self);

// Properties: getters take the row's parameter, setters the value after it.
int32_t SocketPortGetter(RuntimeObject* self, int32_t parameter);
void SocketPortSetter(RuntimeObject* self, int32_t parameter, int32_t value);
stringStorage* socketLocalAddressGetter(RuntimeObject* self, int32_t parameter);
int32_t socketLastErrorCode(RuntimeObject* self);
bool SocketIsConnected(RuntimeObject* self);
int32_t SocketGetHandle(RuntimeObject* self);
stringStorage* socketRemoteAddressGetter(RuntimeObject* self, int32_t parameter);
int32_t SocketBytesAvailable(RuntimeObject* self);
int32_t TCPSocketBytesLeftToSend(RuntimeObject* self);

// The members of the dial-up link (there is none here).
int32_t socketPPPStatus(RuntimeObject* self);
void socketPPPConnect(RuntimeObject* self);
void socketPPPDisconnect(RuntimeObject* self);

// For the debugger: the application objects whose sockets stand on the
// poll list, counted and found in list order (the found one with a
// reference for the caller; nil when there is none).
int32_t DebuggerSocketCount();
RuntimeObject* DebuggerSocketLookup(int32_t index);
}
