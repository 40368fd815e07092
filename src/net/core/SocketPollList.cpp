/*
 * Keeps the registered sockets in one process-wide list and serves them by walking it from the
 * end. Sockets can enter or leave in the middle of a walk, so the walk goes by index, not by
 * iterator, and compares that index with the count again after a poll. The outcome of the last
 * walk stays in a flag, which a call made while the socket layer is down leaves as it was.
 */
#include "net/core/SocketPollList.h"

#include "net/core/SocketCore.h"
#include "net/core/SocketLayer.h"
#include "support/containers/SimpleVector.h"

namespace {

SimpleVector<SocketCore*>& List() {
  // Allocated on first use and never freed, so a socket destroyed during program exit can still
  // take itself off.
  static SimpleVector<SocketCore*>* list = new SimpleVector<SocketCore*>(0);
  return *list;
}

bool gLastPollHadWork = false;

}  // namespace

void SocketPollListAdd(SocketCore* socket) { List().Append(socket); }

void SocketPollListRemove(SocketCore* socket) {
  SimpleVector<SocketCore*>& list = List();
  for (uint32_t i = list.Count(); i-- > 0;) {
    if (list[i] == socket) {
      list.RemoveAt(i);
      return;
    }
  }
}

bool SocketPollListContains(const SocketCore* socket) {
  SimpleVector<SocketCore*>& list = List();
  for (uint32_t i = 0; i < list.Count(); ++i)
    if (list[i] == socket) return true;
  return false;
}

int32_t SocketPollListCount() { return (int32_t)List().Count(); }

SocketCore* SocketPollListAt(int32_t i) { return List()[(uint32_t)i]; }

bool SocketPollAll(bool skipOwned) {
  SimpleVector<SocketCore*>& list = List();
  bool work = false;
  // The test comes before the decrement, so an empty list ends at once and 3 entries give 2, 1, 0.
  // A socket that leaves during its own poll shifts only entries already passed.
  for (uint32_t i = list.Count(); i-- > 0;) {
    // Sockets may have left the list while the ones above were polled.
    if (i >= list.Count()) continue;
    SocketCore* socket = list[i];
    if (skipOwned && socket->owner) continue;
    socket->Poll();
    // The poll may have destroyed the socket: look at the list again.
    if (i >= list.Count()) continue;
    // Goes through the list and not through socket, which may dangle by now. After a removal this
    // slot can hold another entry.
    if (list[i]->HasBytesToSend() || list[i]->HasBytesToRead()) work = true;
  }
  gLastPollHadWork = work;
  return work;
}

bool SocketLastPollHadWork() { return gLastPollHadWork; }

bool RuntimePollSockets(bool skipOwned) {
  if (!SocketLayerIsUp()) return false;
  return SocketPollAll(skipOwned);
}

bool SocketAnyOpen() { return List().Count() > 0; }
