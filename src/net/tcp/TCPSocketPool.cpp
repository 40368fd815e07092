#include "net/tcp/TCPSocketPool.h"

#include "net/core/SocketDescriptors.h"
#include "net/core/SocketOwner.h"
#include "net/core/SocketPollList.h"
#include "net/tcp/TCPSocketPosix.h"
#include "objects/core/ObjectRef.h"
#include "support/report/FailureReport.h"

namespace {

// Pooled sockets are the TCP sockets of the application's socket objects.
TCPSocketPosix* PooledSocket(TCPSocketPool* pool, RuntimeObject* object) {
  return dynamic_cast<TCPSocketPosix*>(pool->serverInterface->PooledSocket(object));
}

// Asks the application for one more socket and keeps it waiting on the
// poll list; false when none came.
bool AddOne(TCPSocketPool* pool) {
  RuntimeObject* object = pool->serverInterface->AddSocket(pool->server);
  if (!object) return false;
  TCPSocketPosix* socket = PooledSocket(pool, object);
  // Not a socket, or one that is already in use (it stands on the poll
  // list, where a socket may stand only once): nothing to pool.
  if (!socket || SocketPollListContains(socket)) {
    RuntimeUnlockObject(object);
    return false;
  }
  // The reference AddSocket gave is the socket's hold on its object from
  // now on; its next ordinary close lets it go.
  socket->ownerLocked = true;
  socket->waitingIn = pool;
  pool->pool.Append(object);
  SocketPollListAdd(socket);
  return true;
}

}  // namespace

TCPSocketPool* TCPSocketPoolFor(RuntimeObject* owner, SocketOwner* ownerInterface) {
  if (!owner || !ownerInterface || !ownerInterface->IsServer(owner)) return nullptr;
  TCPSocketPool* pool = new TCPSocketPool;
  pool->minimumAvailable = ownerInterface->MinimumAvailable(owner);
  pool->connectionsRemaining = ownerInterface->MaximumConnected(owner);
  pool->server = owner;
  pool->serverInterface = ownerInterface;
  return pool;
}

void TCPSocketPoolFree(TCPSocketPool* pool) { delete pool; }

namespace {

// Asks for up to n sockets; false when the listener closed meanwhile.
bool AddSockets(TCPSocketPool* pool, int32_t n, int32_t* added) {
  for (int32_t i = 0; i < n && !pool->orphaned; ++i)
    if (AddOne(pool)) ++*added;
  return !pool->orphaned;
}

bool Fill(TCPSocketPool* pool, int32_t* added) {
  if (!pool->filled) {
    if (!pool->server) {
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "TCPSocket", __LINE__,
                           "ss->mServerSocketControl",
                           "Trying to fill the server socket up, but there was no control "
                           "specified");
      return true;
    }
    ObjectRef hold(pool->server);
    if (!AddSockets(pool, pool->minimumAvailable + kTCPSocketPoolRefillStep, added)) return true;
    pool->filled = true;
    return true;
  }
  if ((int32_t)pool->pool.Count() >= pool->minimumAvailable) return true;
  if (!AddSockets(pool, kTCPSocketPoolRefillStep, added)) return true;
  return (int32_t)pool->pool.Count() >= pool->minimumAvailable;
}

}  // namespace

bool TCPSocketPoolFill(TCPSocketPool* pool, int32_t* added) {
  *added = 0;
  pool->filling = true;
  bool done = Fill(pool, added);
  pool->filling = false;
  return done || pool->orphaned;
}

bool TCPSocketPoolHandOff(TCPSocketPool* pool, TCPSocket* listener, int descriptor) {
  if (pool->pool.Count() == 0 || pool->connectionsRemaining == 0) return false;
  RuntimeObject* object = pool->pool.Pop();
  pool->active.Append(object);
  TCPSocketPosix* socket = PooledSocket(pool, object);
  socket->waitingIn = nullptr;
  socket->acceptingListener = listener;
  socket->descriptor = descriptor;
  // The accepted descriptor does not inherit non-blocking mode.
  SocketSetBlocking(descriptor, false);
  socket->connected = true;
  socket->pending.connected = true;
  --pool->connectionsRemaining;
  listener->pending.poolRefill = true;
  // The object tells the application at once; its handler may close it,
  // or the listener, or drop the last reference.
  ObjectRef hold(object);
  socket->HandleEvents();
  return true;
}

void TCPSocketPoolForget(TCPSocketPool* pool, TCPSocket* waiting) {
  for (uint32_t i = pool->pool.Count(); i-- > 0;)
    if (pool->pool[i] == waiting->owner) pool->pool.RemoveAt(i);
}

void TCPSocketPoolRelease(TCPSocketPool* pool, TCPSocket* listener, TCPSocket* closing) {
  ++pool->connectionsRemaining;
  listener->pending.poolRefill = true;
  for (uint32_t i = pool->active.Count(); i-- > 0;)
    if (pool->active[i] == closing->owner) pool->active.RemoveAt(i);
}

void TCPSocketPoolListenerClosed(TCPSocketPool* pool, TCPSocket* listener, bool keep) {
  for (int32_t i = 0; i < SocketPollListCount(); ++i) {
    TCPSocket* socket = dynamic_cast<TCPSocket*>(SocketPollListAt(i));
    if (socket && socket->acceptingListener == listener) socket->acceptingListener = nullptr;
  }
  if (keep) return;
  // Each close lets an object go, whose finalizer may close other sockets:
  // the pool is read afresh every time.
  while (pool->pool.Count() > 0) {
    RuntimeObject* object = pool->pool.Pop();
    if (TCPSocketPosix* socket = PooledSocket(pool, object)) {
      socket->waitingIn = nullptr;
      socket->Close(false);
    }
  }
  // A fill under way (this close came from one of its handlers): its
  // caller frees the pool when the fill returns.
  if (pool->filling) pool->orphaned = true;
  else TCPSocketPoolFree(pool);
}
