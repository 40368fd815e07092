// The entry points of the dialect's IPCSocket and the event manager that
// brings its socket's events to the object's handlers.
#include "net/objects/IPCSocketObject.h"

#include "net/core/SocketLayer.h"
#include "net/ipc/IPCSocket.h"
#include "net/objects/SocketObject.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

// Fires the owning object's events. The object is not held: it owns the
// manager.
class IPCSocketEventManager : public IPCSocketDelegate {
 public:
  explicit IPCSocketEventManager(RuntimeObject* owner) : mOwningControl(owner) {}

  void Connected(IPCSocket*) override {
    if (RuntimeObject* owner = Owner()) IPCSocketConnectedEvent.Raise(ObjectRef(owner).Get());
  }
  void DataAvailable(IPCSocket*) override {
    if (RuntimeObject* owner = Owner()) IPCSocketDataAvailableEvent.Raise(ObjectRef(owner).Get());
  }
  void Error(IPCSocket*, int32_t code) override {
    RuntimeObject* owner = Owner();
    if (!owner) return;
    reinterpret_cast<IPCSocketObject*>(owner)->lastErrorCode = code;
    IPCSocketErrorEvent.Raise(ObjectRef(owner).Get());
  }

 private:
  RuntimeObject* Owner() {
    if (!mOwningControl)
      QNReportAssertion("RunIPCSocket", __LINE__, "mOwningControl");
    return mOwningControl;
  }

  RuntimeObject* mOwningControl;
};

namespace {

// The object's fields; null (after a failure report) for a nil object.
IPCSocketObject* Fields(RuntimeObject* self, int line) {
  if (!self) QNReportAssertion("RunIPCSocket", line, "obj");
  return reinterpret_cast<IPCSocketObject*>(self);
}

// The object's socket; null (after a failure report) when it has none.
IPCSocket* SocketOf(RuntimeObject* self, int line) {
  IPCSocketObject* fields = Fields(self, line);
  if (!fields) return nullptr;
  if (!fields->socket) QNReportAssertion("RunIPCSocket", line, "ctl->mImp");
  return fields->socket;
}

// Connect or Listen at the object's Path.
void Start(RuntimeObject* self, void (IPCSocket::*start)(), int line) {
  IPCSocketObject* fields = Fields(self, line);
  if (!fields || !fields->socket) return;
  // The handlers of the events on the way may let the object go.
  ObjectRef hold(self);
  fields->lastErrorCode = 0;
  string path(fields->path);
  if (path.IsEmpty()) {
    fields->eventManager->Error(fields->socket, kSocketErrorNoPath);
    return;
  }
  fields->socket->SetPath(path);
  (fields->socket->*start)();
}

}  // namespace

extern "C" void IPCSocketInitializer(RuntimeObject* self) {
  IPCSocketObject* fields = Fields(self, __LINE__);
  if (!fields) return;
  fields->eventManager = new IPCSocketEventManager(self);
  fields->socket = new IPCSocket(fields->eventManager);
  fields->path = nullptr;
  fields->lastErrorCode = 0;
}

extern "C" void IPCSocketFinalizer(RuntimeObject* self) {
  IPCSocketObject* fields = Fields(self, __LINE__);
  if (!fields) return;
  RuntimeUnlockString(fields->path);
  fields->path = nullptr;
  // The socket first: closing it may still report to the manager.
  delete fields->socket;
  fields->socket = nullptr;
  delete fields->eventManager;
  fields->eventManager = nullptr;
}

extern "C" void IPCSocketConnect(RuntimeObject* self) {
  Start(self, &IPCSocket::Connect, __LINE__);
}

extern "C" void IPCSocketListen(RuntimeObject* self) { Start(self, &IPCSocket::Listen, __LINE__); }

extern "C" stringStorage* IPCSocketRead(RuntimeObject* self, int32_t byteCount,
                                        RuntimeObject* encoding) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket ? SocketMarkedText(socket->Read(byteCount), encoding) : nullptr;
}

extern "C" stringStorage* IPCSocketReadAll(RuntimeObject* self, RuntimeObject* encoding) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket ? SocketMarkedText(socket->ReadAll(), encoding) : nullptr;
}

extern "C" stringStorage* IPCSocketLookahead(RuntimeObject* self, RuntimeObject* encoding) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket ? SocketMarkedText(socket->Lookahead(), encoding) : nullptr;
}

extern "C" void IPCSocketWrite(RuntimeObject* self, stringStorage* data) {
  if (IPCSocket* socket = SocketOf(self, __LINE__)) socket->Write(string(data));
}

extern "C" void IPCSocketFlush(RuntimeObject* self) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  if (!socket) return;
  ObjectRef hold(self);
  socket->Flush();
}

extern "C" bool IPCSocketEOF(RuntimeObject* self) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket && !socket->IsConnected() && socket->BytesAvailable() == 0;
}

extern "C" void IPCSocketClose(RuntimeObject* self) {
  if (IPCSocket* socket = SocketOf(self, __LINE__)) socket->Close();
}

extern "C" void IPCSocketPoll(RuntimeObject* self) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  if (!socket) return;
  ObjectRef hold(self);
  socket->Poll();
}

extern "C" bool IPCSocketHadError(RuntimeObject* self) {
  IPCSocketObject* fields = Fields(self, __LINE__);
  return fields && fields->lastErrorCode != 0;
}

extern "C" int32_t IPCSocketLastErrorGetter(RuntimeObject* self, int32_t) {
  // The code the last Error event reported (106 for a missing path comes
  // from no socket call), kept until the next Connect or Listen.
  IPCSocketObject* fields = Fields(self, __LINE__);
  return fields ? fields->lastErrorCode : 0;
}

extern "C" bool IPCSocketIsConnected(RuntimeObject* self, int32_t) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket && socket->IsConnected();
}

extern "C" int32_t IPCSocketGetHandle(RuntimeObject* self, int32_t) {
  IPCSocket* socket = SocketOf(self, __LINE__);
  return socket ? socket->GetHandle() : -1;
}
