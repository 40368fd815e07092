// What the sockets need of the dialect's socket objects they serve: the
// class test, the NetworkInterface, LastErrorCode and the events.
#include "net/core/SocketOwner.h"
#include "net/objects/SocketObject.h"
#include "objects/classes/DefinitionQueries.h"

bool SocketObjectInterfaceIndex(RuntimeObject* self, int32_t* index) {
  RuntimeObject* interface = self ? SocketFields(self)->networkInterface : nullptr;
  if (!interface) return false;
  // The index is the first field of the NetworkInterface's instance data.
  *index = *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(interface) +
                                             sizeof(RuntimeObject));
  return true;
}

bool SocketOwnerIsTCPSocket(RuntimeObject* owner) {
  return RuntimeObjectIsaDefinition(owner, TCPSocketClassDefinition());
}

bool SocketOwnerNetworkInterface(RuntimeObject* owner, int32_t* index) {
  return SocketObjectInterfaceIndex(owner, index);
}

// A ServerSocket's first fields are those of the socket objects, so its
// listener's error code lands in the same place.
void SocketOwnerSetLastErrorCode(RuntimeObject* owner, int32_t code) {
  SocketFields(owner)->lastErrorCode = code;
}

void SocketOwnerConnected(RuntimeObject* owner) { TCPSocketConnectedEvent.Raise(owner); }

void SocketOwnerDataAvailable(RuntimeObject* owner) { SocketDataAvailableEvent.Raise(owner); }

void SocketOwnerSendComplete(RuntimeObject* owner, bool userAborted) {
  SocketSendCompleteEvent.Raise(owner, userAborted);
}

bool SocketOwnerSendProgress(RuntimeObject* owner, int32_t bytesSent, int32_t bytesLeft) {
  return TCPSocketSendProgressEvent.Raise(owner, bytesSent, bytesLeft);
}

void SocketOwnerError(RuntimeObject* owner) { SocketErrorEvent.Raise(owner); }
