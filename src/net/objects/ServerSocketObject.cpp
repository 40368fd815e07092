// The entry points of the dialect's ServerSocket (what its listener's pool
// asks of it is answered in SocketObjectOwners.cpp).
#include "net/objects/ServerSocketObject.h"

#include "net/objects/SocketObject.h"
#include "net/tcp/TCPSocketPool.h"
#include "net/tcp/TCPSocketPosix.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionQueries.h"
#include "objects/exceptions/ExceptionRaise.h"

namespace {

// Null stands for a nil object as well as for one whose listener the destructor has already
// deleted, so callers cover both cases with one test.
TCPSocketPosix* ListenerOf(RuntimeObject* self) {
  return self ? ServerSocketFields(self)->socket : nullptr;
}

int32_t AtLeastOne(int32_t value) { return value < 1 ? 1 : value; }

}  // namespace

extern "C" void RuntimeServerSocketConstructor(RuntimeObject* self) {
  if (!self) return;
  ServerSocketObject* fields = ServerSocketFields(self);
  // Values below 1, such as 0, become 1; a larger value already in the field is kept.
  fields->maximumSocketsConnected = AtLeastOne(fields->maximumSocketsConnected);
  fields->minimumSocketsAvailable = AtLeastOne(fields->minimumSocketsAvailable);
  // The object owns this listener until RuntimeServerSocketDestructor deletes it. The owner passed
  // along answers the listener's questions about limits and raises its events.
  fields->socket = TCPSocketNew(self, SocketObjectOwner(), nullptr);
}

extern "C" void RuntimeServerSocketDestructor(RuntimeObject* self) {
  if (!ListenerOf(self)) return;
  // Must come before the delete, because ServerSocketClose finds the listener through the field.
  // Clearing the field afterwards makes a second run return at the first test.
  ServerSocketClose(self);
  delete ServerSocketFields(self)->socket;
  ServerSocketFields(self)->socket = nullptr;
}

extern "C" void ServerSocketListen(RuntimeObject* self) {
  TCPSocketPosix* listener = ListenerOf(self);
  if (!listener) return;
  ObjectRef hold(self);  // an error raised by the listen runs a handler
  // A listener that failed or is already listening starts over, so Listen can be called twice in a
  // row; a fresh one goes straight to the listen.
  if (listener->LastError() != 0 || listener->poolListener) {
    listener->Close(false);
    listener->Reset(true);
  }
  // ServerSocketPortSetter only writes the field, so a port set while listening counts from the
  // next call here.
  listener->Listen(ServerSocketFields(self)->port);
}

extern "C" void ServerSocketClose(RuntimeObject* self) {
  TCPSocketPosix* listener = ListenerOf(self);
  if (!listener) return;
  listener->Close(false);
  listener->Reset(true);
}

extern "C" RuntimeArray* ServerSocketGetActiveSockets(RuntimeObject* self) {
  TCPSocketPosix* listener = ListenerOf(self);
  TCPSocketPool* pool = listener ? listener->serverPool : nullptr;
  int32_t count = pool ? (int32_t)pool->active.Count() : 0;
  // The bound is the last index, not the size: 3 active sockets pass 2, and none passes -1 for an
  // empty array.
  RuntimeArray* array = CreateArray(1, kArrayKindObject, count - 1);
  if (!array) return nullptr;
  typedef void (*SetObject)(RuntimeArray*, RuntimeObject*, int32_t);
  SetObject set = (SetObject)array->descriptor->slot[kArraySlotSet];
  // Equal indexes on both sides keep the order of the pool's active list.
  for (int32_t i = 0; i < count; ++i) set(array, pool->active[(uint32_t)i], i);
  return array;
}

extern "C" bool serverSocketIsListening(RuntimeObject* self) {
  TCPSocketPosix* listener = ListenerOf(self);
  return listener && listener->poolListener;
}

extern "C" int32_t ServerSocketPortGetter(RuntimeObject* self, int32_t) {
  TCPSocketPosix* listener = ListenerOf(self);
  // Passes on the listener's own answer and does not fall back to the stored port, as
  // SocketPortGetter does; -1 also stands for an object without a listener.
  return listener ? listener->GetLocalPort() : -1;
}

extern "C" void ServerSocketPortSetter(RuntimeObject* self, int32_t, int32_t value) {
  if (self) ServerSocketFields(self)->port = value;
}

extern "C" void ServerSocketSetMinSockets(RuntimeObject* self, int32_t, int32_t value) {
  // Read by the pool at the next Listen.
  if (self) ServerSocketFields(self)->minimumSocketsAvailable = value;
}

extern "C" void ServerSocketSetMaxSockets(RuntimeObject* self, int32_t, int32_t value) {
  if (!self) return;
  ServerSocketFields(self)->maximumSocketsConnected = value;
  // The running pool keeps the limit it took at its last reset; the change
  // only shows in the listener's events.
  TCPSocketPosix* listener = ListenerOf(self);
  // The bit is added to those already pending, and without a pool there is nothing to mark.
  if (listener && listener->serverPool) listener->eventBits |= kSocketEventPoolRefill;
}

extern "C" int32_t ServerSocketGetHandle(RuntimeObject* self) {
  TCPSocketPosix* listener = ListenerOf(self);
  return listener ? listener->GetHandle() : 0;
}
