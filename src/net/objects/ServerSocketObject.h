// The dialect's ServerSocket: a listener that hands each connection to a
// ready TCPSocket object of a pool the application fills through its
// AddSocket event (net/tcp/TCPSocketPool.h). It is no SocketCore, but its
// first fields are those of the socket objects, so that the socket's error
// code lands in the same place. Compiled code reads the fields, so the
// instance layout is fixed.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/core/RuntimeArray.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"

class TCPSocketPosix;

struct ServerSocketObject {
  RuntimeObject header;
  TCPSocketPosix* socket;           // the listener
  int32_t port;                     // Port
  int32_t lastErrorCode;            // the listener's last error (no property)
  RuntimeObject* networkInterface;  // NetworkInterface
  int32_t minimumSocketsAvailable;  // MinimumSocketsAvailable
  int32_t maximumSocketsConnected;  // MaximumSocketsConnected
};
static_assert(offsetof(ServerSocketObject, socket) == 24, "server socket layout");
static_assert(offsetof(ServerSocketObject, port) == 28, "server socket layout");
static_assert(offsetof(ServerSocketObject, lastErrorCode) == 32, "server socket layout");
static_assert(offsetof(ServerSocketObject, networkInterface) == 36, "server socket layout");
static_assert(offsetof(ServerSocketObject, minimumSocketsAvailable) == 40, "server socket layout");
static_assert(offsetof(ServerSocketObject, maximumSocketsConnected) == 44, "server socket layout");
static_assert(sizeof(ServerSocketObject) == 48, "server socket layout");

inline ServerSocketObject* ServerSocketFields(RuntimeObject* object) {
  return reinterpret_cast<ServerSocketObject*>(object);
}

ObjectDefinition* ServerSocketClassDefinition();
extern const ClassSpec kServerSocketClass;

// A new TCPSocket (or subclass) object for the pool, with a reference for
// the pool; nil raises NilObjectException in the application.
inline Event<RuntimeObject*(RuntimeObject*)> ServerSocketAddSocketEvent = [] {
  Event<RuntimeObject*(RuntimeObject*)> event{ServerSocketClassDefinition, "AddSocket", "",
                                              kRowConsoleSafe};
  event.resultTypeName = "TCPSocket";
  return event;
}();
inline Event<void(RuntimeObject*, int32_t)> ServerSocketErrorEvent{
    ServerSocketClassDefinition, "Error", "ErrorCode as Integer", kRowConsoleSafe};

extern "C" {
void RuntimeServerSocketConstructor(RuntimeObject* self);
void RuntimeServerSocketDestructor(RuntimeObject* self);
void ServerSocketListen(RuntimeObject* self);
// StopListening: the waiting sockets close; connections handed out stay.
void ServerSocketClose(RuntimeObject* self);
// The sockets holding a connection now, in the order they got it.
RuntimeArray* ServerSocketGetActiveSockets(RuntimeObject* self);
bool serverSocketIsListening(RuntimeObject* self);
int32_t ServerSocketPortGetter(RuntimeObject* self, int32_t parameter);
void ServerSocketPortSetter(RuntimeObject* self, int32_t parameter, int32_t value);
void ServerSocketSetMinSockets(RuntimeObject* self, int32_t parameter, int32_t value);
void ServerSocketSetMaxSockets(RuntimeObject* self, int32_t parameter, int32_t value);
int32_t ServerSocketGetHandle(RuntimeObject* self);
}
