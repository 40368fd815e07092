// What the sockets ask of the dialect's socket objects they serve: the
// class test, the NetworkInterface, LastErrorCode, the events, and the
// ServerSocket's answers to its listener's pool.
#include "net/core/SocketOwner.h"
#include "net/objects/ServerSocketObject.h"
#include "net/objects/SocketObject.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/exceptions/ExceptionRaise.h"

bool SocketObjectInterfaceIndex(RuntimeObject* self, int32_t* index) {
  RuntimeObject* interface = self ? SocketFields(self)->networkInterface : nullptr;
  if (!interface) return false;
  // The index is the first field of the NetworkInterface's instance data.
  *index = *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(interface) +
                                             sizeof(RuntimeObject));
  return true;
}

namespace {

class SocketObjects final : public SocketOwner {
 public:
  bool IsTCPSocket(RuntimeObject* owner) override {
    return RuntimeObjectIsaDefinition(owner, TCPSocketClassDefinition());
  }
  bool NetworkInterface(RuntimeObject* owner, int32_t* index) override {
    return SocketObjectInterfaceIndex(owner, index);
  }
  // A ServerSocket's first fields are those of the socket objects, so its
  // listener's error code lands in the same place.
  void SetLastErrorCode(RuntimeObject* owner, int32_t code) override {
    SocketFields(owner)->lastErrorCode = code;
  }
  void Connected(RuntimeObject* owner) override { TCPSocketConnectedEvent.Raise(owner); }
  void DataAvailable(RuntimeObject* owner) override { SocketDataAvailableEvent.Raise(owner); }
  void SendComplete(RuntimeObject* owner, bool userAborted) override {
    SocketSendCompleteEvent.Raise(owner, userAborted);
  }
  bool SendProgress(RuntimeObject* owner, int32_t bytesSent, int32_t bytesLeft) override {
    return TCPSocketSendProgressEvent.Raise(owner, bytesSent, bytesLeft);
  }
  void Error(RuntimeObject* owner) override { SocketErrorEvent.Raise(owner); }

  bool IsServer(RuntimeObject* owner) override {
    return RuntimeObjectIsaDefinition(owner, ServerSocketClassDefinition());
  }
  int32_t MinimumAvailable(RuntimeObject* server) override {
    return ServerSocketFields(server)->minimumSocketsAvailable;
  }
  int32_t MaximumConnected(RuntimeObject* server) override {
    return ServerSocketFields(server)->maximumSocketsConnected;
  }
  RuntimeObject* AddSocket(RuntimeObject* server) override {
    ObjectRef hold(server);
    RuntimeObject* socket = ServerSocketAddSocketEvent.Raise(server);
    if (!socket) RuntimeRaiseNilObjectException();
    return socket;
  }
  // The socket of a TCPSocket object AddSocket returned (null: none).
  SocketCore* PooledSocket(RuntimeObject* object) override {
    if (!object || !RuntimeObjectIsaDefinition(object, TCPSocketClassDefinition()))
      return nullptr;
    return SocketFields(object)->socket;
  }
  void ServerError(RuntimeObject* server, int32_t code) override {
    ServerSocketErrorEvent.Raise(server, code);
  }
};

}  // namespace

SocketOwner* SocketObjectOwner() {
  static SocketObjects owner;
  return &owner;
}
