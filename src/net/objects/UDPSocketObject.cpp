// The entry points of the dialect's datagram sockets. Each forwards to the
// object's UDPSocketPosix; an object without one (nil, or no UDPSocket)
// answers empty values.
#include "net/objects/UDPSocketObject.h"

#include "net/udp/UDPSocketPosix.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// Moves datagrams and settings between dialect objects and the native socket that each UDPSocket
// owns. The constructor creates that socket, UDPSocketObjectBind binds it and applies the stored
// settings, and the destructor deletes it. Outgoing text travels as a Datagram and then as a
// DatagramRecord given to the socket; a received record becomes a new Datagram. SendToSelf and
// RouterHops are kept in the object's fields too, so that each later bind can apply them again.
UDPSocketObject* Fields(RuntimeObject* self) { return reinterpret_cast<UDPSocketObject*>(self); }

// The cast yields null both for a null core and for a socket of another kind, so callers need to
// test only one pointer.
UDPSocketPosix* SocketOf(RuntimeObject* self) {
  return dynamic_cast<UDPSocketPosix*>(SocketCoreOf(self));
}

DatagramObject* DatagramFields(RuntimeObject* datagram) {
  return reinterpret_cast<DatagramObject*>(datagram);
}

// "host:port": the host and the port's value. Anything else (no colon,
// more than one) is no such pair.
bool SplitHostAndPort(const string& address, string* host, int32_t* port) {
  const char* text = address.CString();
  int32_t n = address.Length();
  int32_t colon = -1;
  for (int32_t i = 0; i < n; ++i) {
    if (text[i] != ':') continue;
    // An IPv6 text such as "::1" stops here at its second colon, so the caller keeps the address
    // whole and takes the port from the socket object.
    if (colon >= 0) return false;
    colon = i;
  }
  if (colon < 0) return false;
  *host = string(text, colon);
  int32_t value = 0;
  bool negative = false;
  int32_t i = colon + 1;
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // Reading ends at the first character that is no digit: "host: 80x" gives 80 and "host:-5" gives
  // -5. "host:" still counts as a pair, with port 0.
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
  *port = negative ? -value : value;
  return true;
}


}  // namespace

bool UDPSocketObjectBind(RuntimeObject* self) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return false;
  ObjectRef hold(self);
  UDPSocketObject* fields = Fields(self);
  fields->lastErrorCode = 0;
  if (socket->IsConnected()) {
    socket->Close(false);
    socket->Reset(true);
  }
  socket->Bind(fields->port);
  // The result tells only that the object has a UDP socket; whether the bind worked has to be read
  // from IsConnected.
  if (!socket->IsConnected()) return true;
  socket->SetLoopback(fields->sendToSelf != 0);
  // The state is tested again so that the hops are not set on a socket that the loopback call left
  // unconnected.
  if (socket->IsConnected()) socket->SetRouterHops(fields->routerHops);
  return true;
}

extern "C" void RuntimeUDPSocketConstructor(RuntimeObject* self) {
  if (!self) return;
  UDPSocketObject* fields = Fields(self);
  fields->socket = new UDPSocketPosix(self, SocketObjectOwner());
  // These defaults go into the fields alone; the socket gets them when it is bound.
  fields->routerHops = 1;
  fields->sendToSelf = 1;
}

extern "C" void RuntimeUDPSocketDestructor(RuntimeObject* self) {
  if (!self) return;
  delete Fields(self)->socket;
  Fields(self)->socket = nullptr;
}

extern "C" void RuntimeDatagramFinalizer(RuntimeObject* self) {
  if (!self) return;
  DatagramObject* fields = DatagramFields(self);
  RuntimeUnlockString(fields->address);
  RuntimeUnlockString(fields->data);
  fields->address = nullptr;
  fields->data = nullptr;
}

extern "C" void UDPSocketWrite(RuntimeObject* self, stringStorage* address, stringStorage* data) {
  if (!SocketOf(self)) return;
  ObjectRef datagram = ObjectRef::Adopt(
      RuntimeNewObject(DefinitionRuntimeClass(DatagramClassDefinition())));
  if (!datagram.Get()) return;
  DatagramObject* fields = DatagramFields(datagram.Get());
  // The Datagram's finalizer unlocks both strings, so each needs a lock of its own here. Without
  // it the finalizer would give up references that belong to the caller.
  RuntimeLockString(address);
  RuntimeLockString(data);
  fields->address = address;
  fields->data = data;
  UDPSocketWriteDatagram(self, datagram.Get());
}

extern "C" void UDPSocketWriteDatagram(RuntimeObject* self, RuntimeObject* datagram) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket || !datagram) return;
  ObjectRef hold(self);
  DatagramObject* fields = DatagramFields(datagram);
  DatagramRecord* record = new DatagramRecord;
  record->address = string(fields->address);
  record->port = fields->port;
  string host;
  int32_t port;
  // The port comes from the Datagram, else from the address text, else from the socket object.
  // With Port 0, "host:9000" becomes host "host" and port 9000, while plain "host" takes the
  // object's Port. With any other Port the address is not split.
  if (record->port == 0) {
    if (SplitHostAndPort(record->address, &host, &port)) {
      record->address = host;
      record->port = port;
    } else {
      record->port = Fields(self)->port;
    }
  }
  record->data = string(fields->data);
  // The record is handed over to the socket; nothing here deletes it.
  socket->Write(record);
}

extern "C" RuntimeObject* UDPReadDatagram(RuntimeObject* self, RuntimeObject* encoding) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return nullptr;
  DatagramRecord* record = socket->ReadDatagram();
  if (!record) return nullptr;
  RuntimeObject* datagram = RuntimeNewObject(DefinitionRuntimeClass(DatagramClassDefinition()));
  if (datagram) {
    DatagramObject* fields = DatagramFields(datagram);
    fields->address = SocketMarkedText(record->address, encoding);
    fields->data = SocketMarkedText(record->data, encoding);
    fields->port = record->port;
  }
  // A record that was read belongs to this function, so it is deleted even when no Datagram could
  // be made.
  delete record;
  return datagram;
}

extern "C" bool SocketJoinMulticastGroup(RuntimeObject* self, stringStorage* group) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return false;
  ObjectRef hold(self);
  return socket->JoinMulticastGroup(string(group));
}

extern "C" void SocketLeaveMulticastGroup(RuntimeObject* self, stringStorage* group) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return;
  ObjectRef hold(self);
  socket->LeaveMulticastGroup(string(group));
}

extern "C" void UDPSocketSetLoopback(RuntimeObject* self, int32_t, bool flag) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return;
  ObjectRef hold(self);
  // The field is set whether or not the socket is bound, so the next bind applies the latest
  // choice.
  Fields(self)->sendToSelf = flag ? 1 : 0;
  socket->SetLoopback(flag);
}

extern "C" void UDPSocketRouterHops(RuntimeObject* self, int32_t, int32_t hops) {
  UDPSocketPosix* socket = SocketOf(self);
  if (!socket) return;
  ObjectRef hold(self);
  Fields(self)->routerHops = hops;
  socket->SetRouterHops(hops);
}

extern "C" int32_t PacketsAvailableGetter(RuntimeObject* self, int32_t) {
  UDPSocketPosix* socket = SocketOf(self);
  return socket ? socket->PacketsAvailable() : 0;
}

extern "C" int32_t UDPSocketPacketsLeftToSend(RuntimeObject* self, int32_t) {
  UDPSocketPosix* socket = SocketOf(self);
  return socket ? socket->PacketsLeftToSend() : 0;
}

extern "C" stringStorage* UDPSocketGetBroadcast(RuntimeObject* self, int32_t) {
  UDPSocketPosix* socket = SocketOf(self);
  return socket ? socket->BroadcastAddress().ExtractStringStorage() : nullptr;
}
