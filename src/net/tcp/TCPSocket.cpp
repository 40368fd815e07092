#include "net/tcp/TCPSocket.h"

#include "net/core/SocketLayer.h"
#include "net/core/SocketOwner.h"
#include "net/core/SocketPollList.h"
#include "net/tcp/TCPSocketDelegate.h"
#include "net/tcp/TCPSocketPool.h"
#include "objects/core/ObjectRef.h"

namespace {

// One refill of a pool runs at a time, process-wide: the handlers it calls
// may poll.
bool gRefilling = false;

}  // namespace

TCPSocket::TCPSocket(RuntimeObject* owner, SocketOwner* ownerInterface)
    : SocketCore(owner, ownerInterface) { TCPSocket::Reset(true); }

TCPSocket::~TCPSocket() { ClosePool(false); }

void TCPSocket::ClosePool(bool keep) {
  TCPSocketPool* pool = serverPool;
  if (!pool) return;
  if (!keep) serverPool = nullptr;
  TCPSocketPoolListenerClosed(pool, this, keep);
}

void TCPSocket::Listen(int32_t port) {
  SocketCore::Listen(port);
  listening = true;
  if (serverPool) {
    serverPool->minimumAvailable = ownerInterface->MinimumAvailable(serverPool->server);
    pending.poolRefill = true;
  }
}

void TCPSocket::ReleaseAcceptedSocket(TCPSocket* socket) {
  if (serverPool) TCPSocketPoolRelease(serverPool, this, socket);
}

void TCPSocket::Connect(const string& address, int32_t port) {
  LockOwner();
  SocketPollListAdd(this);
  listening = false;
  this->port = port;
  this->address = address;
}

void TCPSocket::Write(const string& data) { sendText += data; }

string TCPSocket::Read(int32_t count) {
  uint32_t have = (uint32_t)receiveText.Length();
  uint32_t n = (uint32_t)count < have ? (uint32_t)count : have;
  if (n == 0) return string();
  string taken(receiveText.CString(), (int32_t)n);
  receiveText = string(receiveText.CString() + n, (int32_t)(have - n));
  return taken;
}

string TCPSocket::ReadAll() {
  string all = receiveText;
  receiveText = string();
  return all;
}

bool TCPSocket::SetError(int32_t code) {
  if (code) lastError = code;
  return false;
}

void TCPSocket::Close(bool keepOwnerLocked) {
  // A socket closed while it waits in a pool leaves it: the pool's hold on
  // its object goes with the close, and no connection may be handed to it.
  if (waitingIn) {
    TCPSocketPool* pool = waitingIn;
    waitingIn = nullptr;
    TCPSocketPoolForget(pool, this);
  }
  if (serverPool) {
    ClosePool(keepOwnerLocked);
  } else if (acceptingListener) {
    TCPSocket* listener = acceptingListener;
    acceptingListener = nullptr;
    listener->ReleaseAcceptedSocket(this);
  }
  SocketCore::Close(keepOwnerLocked);
}

void TCPSocket::Reset(bool full) {
  SocketCore::Reset(full);
  address = string();
  sendText = string();
  if (full) receiveText = string();
  listening = false;
  poolListener = false;
  bytesSent = 0;
  // A pool that an ordinary close did not end yet ends here, so that its
  // waiting sockets do not stay on the poll list with nobody to use them.
  ClosePool(false);
  acceptingListener = nullptr;
  serverPool = TCPSocketPoolFor(owner, ownerInterface);
}

bool TCPSocket::RefillPool() {
  if (gRefilling) return false;
  gRefilling = true;
  eventBits |= kSocketEventPoolRefill;
  if (!SocketEventsHeld()) {
    SocketLifeGuard guard(this);
    // Rounds go on while they bring sockets; a round that brings none
    // (AddSocket keeps answering nil) leaves the refill pending for the
    // next poll instead of asking again at once, for ever.
    for (;;) {
      int32_t added = 0;
      TCPSocketPool* pool = serverPool;
      bool done = TCPSocketPoolFill(pool, &added);
      // A handler closed the listener (and maybe listened again, with a
      // new pool whose own refill is pending) or destroyed it: this refill
      // is over.
      bool orphaned = pool->orphaned;
      if (orphaned) TCPSocketPoolFree(pool);
      if (guard.SocketDestroyed()) {
        gRefilling = false;
        return false;
      }
      if (orphaned) break;
      if (done) pending.poolRefill = false;
      if (done || added == 0) break;
    }
  }
  gRefilling = false;
  return true;
}

void TCPSocket::HandleEvents() {
  // The owner stays until the very end, after the core's step, so that a
  // handler that lets it go cannot destroy it (and this socket) under us.
  // Released last: nothing here is touched after.
  ObjectRef hold(owner);
  SocketLifeGuard guard(this);
  // While owner events are held they stay pending, to be delivered by a
  // later call.
  if (delegate || !SocketEventsHeld()) {
    if (pending.connected) {
      pending.connected = false;
      eventBits |= kSocketEventConnected;
      connected = true;
      if (delegate) delegate->Connected(this);
      else if (owner) ownerInterface->Connected(owner);
      if (guard.SocketDestroyed()) return;
    }
    if (pending.dataAvailable) {
      pending.dataAvailable = false;
      eventBits |= kSocketEventDataAvailable;
      if (delegate) delegate->DataAvailable(this);
      else if (owner) ownerInterface->DataAvailable(owner);
      if (guard.SocketDestroyed()) return;
    }
    if (pending.sendComplete) {
      pending.sendComplete = false;
      eventBits |= kSocketEventSendComplete;
      bool aborted = userAborted;
      userAborted = false;
      if (delegate) delegate->SendComplete(this);
      else if (owner) ownerInterface->SendComplete(owner, aborted);
      if (guard.SocketDestroyed()) return;
    }
    if (pending.poolRefill && serverPool) {
      if (!RefillPool()) return;
    }
    if (pending.sendProgress) {
      pending.sendProgress = false;
      eventBits |= kSocketEventSendProgress;
      int32_t left = BytesLeftToSend();
      // Counted afresh before the handler runs: bytes that a poll inside
      // it sends belong to the next report.
      uint32_t sent = bytesSent;
      bytesSent = 0;
      bool abort = false;
      if (delegate) delegate->SendProgress(this, sent, left);
      else if (owner) abort = ownerInterface->SendProgress(owner, (int32_t)sent, left);
      if (guard.SocketDestroyed()) return;
      if (abort) {
        userAborted = true;
        PurgeSendBuffer();
        pending.sendComplete = true;
      } else if (BytesLeftToSend() == 0) {
        pending.sendComplete = true;
      }
    }
    if (pending.error) {
      pending.error = false;
      eventBits |= kSocketEventError;
      connected = false;
      if (delegate) delegate->Error(this, lastError);
      else if (serverPool) ownerInterface->ServerError(serverPool->server, lastError);
      else if (owner) ownerInterface->Error(owner);
      if (guard.SocketDestroyed()) return;
    }
  }
  HandleCoreEvents();
}
