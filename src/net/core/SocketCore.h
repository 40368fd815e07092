// The base of every socket of the runtime. A socket serves one owner (the
// application object it belongs to) or none (the runtime's own sockets,
// which report to a delegate). While it listens or connects it stands on
// the one poll list that the main loop, the PollingTask and the debugger's
// stop loop walk; all of its work happens inside those polls, and its
// events reach the application from inside them.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The events delivered since they were last read (SocketCore::eventBits).
enum : uint32_t {
  kSocketEventConnected = 1,
  kSocketEventError = 2,
  kSocketEventDataAvailable = 4,
  kSocketEventSendComplete = 8,
  kSocketEventPoolRefill = 16,
  kSocketEventSendProgress = 32,
};

// Events waiting to be delivered.
struct SocketPendingEvents {
  bool connected;
  bool dataAvailable;
  bool sendComplete;
  bool error;
  bool poolRefill;
  bool sendProgress;
};

class SocketLifeGuard;
class SocketOwner;

class SocketCore {
 public:
  // Starts the socket layer, resets the socket, and counts it for the
  // PollingTask (which now polls every 5 ticks). A socket with an owner
  // object has the owner's interface too; one without has neither.
  SocketCore(RuntimeObject* owner, SocketOwner* ownerInterface);
  // Closes (keeping the owner's lock: the owner is going already) and counts
  // the socket out; after the last one the PollingTask's period becomes
  // kPollingTaskIdlePeriod.
  virtual ~SocketCore();
  SocketCore(const SocketCore&) = delete;
  SocketCore& operator=(const SocketCore&) = delete;

  // Locks an owner of the dialect's TCPSocket class, registers for polling
  // and keeps the port.
  virtual void Listen(int32_t port);
  virtual void Poll() {}
  // Delivers what is pending. After an Error event the socket closes, and it
  // is reset for reuse when its owner is held elsewhere too. The socket and
  // its owner may be gone when this returns: callers touch neither.
  virtual void HandleEvents();
  virtual bool HasBytesToSend() { return false; }
  virtual bool HasBytesToRead() { return false; }
  virtual void PurgeReceiveBuffer() {}
  virtual void PurgeSendBuffer() {}
  virtual int32_t GetLocalPort() { return -1; }
  virtual int32_t GetHandle() { return 0; }
  // Leaves the poll list; unless keepOwnerLocked, lets the owner go.
  virtual void Close(bool keepOwnerLocked);
  // Clears the state for reuse; the pending DataAvailable only when full.
  virtual void Reset(bool full);

  int32_t LastError() const { return lastError; }
  bool IsConnected() const { return connected; }

  RuntimeObject* const owner;
  SocketOwner* const ownerInterface;  // what the socket asks of its owner
  uint32_t bytesSent = 0;  // handed to the system since the last SendProgress
  int32_t port = 0;        // remote port of Connect, local port of Listen
  SocketPendingEvents pending = {};
  int32_t lastError = 0;
  uint32_t eventBits = 0;
  bool connected = false;
  bool ownerLocked = false;  // this socket holds a reference on its owner

 protected:
  // Takes a reference on the owner for as long as the socket is registered.
  void LockOwner();
  // The base step of HandleEvents; the caller holds one reference on the
  // owner of its own across it, so that closing cannot destroy the owner
  // (and with it this socket) under it.
  void HandleCoreEvents();

 private:
  friend class SocketLifeGuard;
  SocketLifeGuard* mGuards = nullptr;
};

// Tells code that calls out of a socket (into an event handler, a
// delegate) whether the socket was destroyed meanwhile. Guards nest; a
// guard whose socket died leaves the socket alone.
class SocketLifeGuard {
 public:
  explicit SocketLifeGuard(SocketCore* socket) : mSocket(socket), mOuter(socket->mGuards) {
    socket->mGuards = this;
  }
  ~SocketLifeGuard() {
    if (!mDestroyed) mSocket->mGuards = mOuter;
  }
  SocketLifeGuard(const SocketLifeGuard&) = delete;
  SocketLifeGuard& operator=(const SocketLifeGuard&) = delete;
  bool SocketDestroyed() const { return mDestroyed; }

 private:
  friend class SocketCore;
  SocketCore* mSocket;
  SocketLifeGuard* mOuter;
  bool mDestroyed = false;
};
