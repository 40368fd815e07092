// The dialect's datagram sockets: the class UDPSocket, whose objects each
// own one UDPSocketPosix, and the class Datagram, one datagram as the
// application sends or reads it. Compiled code subclasses UDPSocket and
// reads the fields of both, so their layouts are fixed; a UDPSocket begins
// with the four fields every socket object has (SocketObject.h).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "net/objects/SocketObject.h"
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "support/strings/StringRecord.h"

struct UDPSocketObject {
  RuntimeObject header;
  SocketCore* socket;  // a UDPSocketPosix
  int32_t port;
  int32_t lastErrorCode;
  RuntimeObject* networkInterface;
  int32_t routerHops;  // RouterHops
  uint8_t sendToSelf;  // SendToSelf
};
static_assert(offsetof(UDPSocketObject, socket) == offsetof(SocketObject, socket), "udp layout");
static_assert(offsetof(UDPSocketObject, port) == offsetof(SocketObject, port), "udp layout");
static_assert(offsetof(UDPSocketObject, lastErrorCode) == offsetof(SocketObject, lastErrorCode),
              "udp layout");
static_assert(offsetof(UDPSocketObject, networkInterface) ==
                  offsetof(SocketObject, networkInterface),
              "udp layout");
static_assert(offsetof(UDPSocketObject, routerHops) == 40, "udp layout");
static_assert(offsetof(UDPSocketObject, sendToSelf) == 44, "udp layout");
static_assert(sizeof(UDPSocketObject) == 48, "udp layout");

struct DatagramObject {
  RuntimeObject header;
  stringStorage* address;  // Address: "host" or "host:port"
  stringStorage* data;     // Data
  int32_t port;            // Port: 0 takes the port from Address or the socket
};
static_assert(offsetof(DatagramObject, address) == 24, "datagram layout");
static_assert(offsetof(DatagramObject, data) == 28, "datagram layout");
static_assert(offsetof(DatagramObject, port) == 32, "datagram layout");
static_assert(sizeof(DatagramObject) == 36, "datagram layout");

ObjectDefinition* UDPSocketClassDefinition();
ObjectDefinition* DatagramClassDefinition();
extern const ClassSpec kUDPSocketClass;
extern const ClassSpec kDatagramClass;

// Connect of a UDPSocket object: clears LastErrorCode, binds to Port (again,
// after closing an earlier binding), then sets SendToSelf and RouterHops on
// the bound socket. False, doing nothing, for other objects.
bool UDPSocketObjectBind(RuntimeObject* self);

extern "C" {
void RuntimeUDPSocketConstructor(RuntimeObject* self);
void RuntimeUDPSocketDestructor(RuntimeObject* self);
void RuntimeDatagramFinalizer(RuntimeObject* self);

void UDPSocketWrite(RuntimeObject* self, stringStorage* address, stringStorage* data);
void UDPSocketWriteDatagram(RuntimeObject* self, RuntimeObject* datagram);
// The oldest received datagram as a new Datagram object, its texts marked
// with the encoding; nil when none waits.
RuntimeObject* UDPReadDatagram(RuntimeObject* self, RuntimeObject* encoding);
bool SocketJoinMulticastGroup(RuntimeObject* self, stringStorage* group);
void SocketLeaveMulticastGroup(RuntimeObject* self, stringStorage* group);

// Properties: getters take the row's parameter, setters the value after it.
void UDPSocketSetLoopback(RuntimeObject* self, int32_t parameter, bool flag);
void UDPSocketRouterHops(RuntimeObject* self, int32_t parameter, int32_t hops);
int32_t PacketsAvailableGetter(RuntimeObject* self, int32_t parameter);
int32_t UDPSocketPacketsLeftToSend(RuntimeObject* self, int32_t parameter);
stringStorage* UDPSocketGetBroadcast(RuntimeObject* self, int32_t parameter);
}
