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

void RegisterSocketObjectOwners() {
  SocketOwnerHooks hooks = {};
  hooks.isTCPSocket = [](RuntimeObject* owner) {
    return RuntimeObjectIsaDefinition(owner, TCPSocketClassDefinition());
  };
  hooks.networkInterface = SocketObjectInterfaceIndex;
  hooks.setLastErrorCode = [](RuntimeObject* owner, int32_t code) {
    SocketFields(owner)->lastErrorCode = code;
  };
  hooks.connected = [](RuntimeObject* owner) { TCPSocketConnectedEvent.Raise(owner); };
  hooks.dataAvailable = [](RuntimeObject* owner) { SocketDataAvailableEvent.Raise(owner); };
  hooks.sendComplete = [](RuntimeObject* owner, bool userAborted) {
    SocketSendCompleteEvent.Raise(owner, userAborted);
  };
  hooks.sendProgress = [](RuntimeObject* owner, int32_t sent, int32_t left) {
    return TCPSocketSendProgressEvent.Raise(owner, sent, left);
  };
  hooks.error = [](RuntimeObject* owner) { SocketErrorEvent.Raise(owner); };
  RegisterSocketOwnerHooks(hooks);
}
