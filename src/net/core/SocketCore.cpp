/*
 * Keeps what every socket shares: its place on the poll list, its reference on the owner and its
 * event state. Listen takes the reference and joins the list, Close undoes both, and Reset clears
 * the state for another use. An Error event leads through HandleEvents to Close.
 */
#include "net/core/SocketCore.h"

#include "net/core/PollingTask.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketOwner.h"
#include "net/core/SocketPollList.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"

SocketCore::SocketCore(RuntimeObject* owner, SocketOwner* ownerInterface)
    : owner(ownerInterface ? owner : nullptr), ownerInterface(ownerInterface) {
  QN_ASSERT(!owner || ownerInterface);
  SocketStartup();
  SocketCore::Reset(true);
  PollingTaskSocketMade();
}

SocketCore::~SocketCore() {
  SocketCore::Close(true);
  // Guards still on the stack learn that the socket is gone, so their destructors don't write to
  // its freed memory.
  for (SocketLifeGuard* g = mGuards; g; g = g->mOuter) g->mDestroyed = true;
  PollingTaskSocketDestroyed();
}

void SocketCore::LockOwner() {
  if (!owner || ownerLocked) return;
  RuntimeLockObject(owner);
  ownerLocked = true;
}

void SocketCore::Listen(int32_t port) {
  if (owner && ownerInterface->IsTCPSocket(owner)) LockOwner();
  SocketPollListAdd(this);
  this->port = port;
}

void SocketCore::HandleEvents() {
  // Closing may drop the socket's own reference; this one keeps the owner alive until the base
  // step is done.
  ObjectRef hold(owner);
  HandleCoreEvents();
}

void SocketCore::HandleCoreEvents() {
  if (!(eventBits & kSocketEventError)) return;
  Close(false);
  // Beside the caller's own hold, someone else keeps the owner: it stays,
  // so the socket is made ready for reuse.
  if (owner && owner->refCount > 2) Reset(false);
}

void SocketCore::Close(bool keepOwnerLocked) {
  SocketPollListRemove(this);
  if (!keepOwnerLocked && ownerLocked) {
    // Cleared before the unlock, which may destroy the owner and this socket with it.
    ownerLocked = false;
    RuntimeUnlockObject(owner);
  }
}

void SocketCore::Reset(bool full) {
  connected = false;
  // Only the flag is cleared, no reference is released: Close(false) has to come first if one is
  // held.
  ownerLocked = false;
  bool dataAvailable = pending.dataAvailable;
  pending = SocketPendingEvents{};
  if (!full) pending.dataAvailable = dataAvailable;
  lastError = 0;
  eventBits = 0;
  port = 0;
  bytesSent = 0;
}
