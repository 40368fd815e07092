// The poll of a TCP socket: the end of a connect, accepting, receiving and
// sending, each without blocking, then the events.
#include <errno.h>
#include <poll.h>
#include <sys/socket.h>

#include "net/core/SocketDescriptors.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketLibrary.h"
#include "net/tcp/TCPSocketPool.h"
#include "net/tcp/TCPSocketPosix.h"

namespace {

// The error a socket has recorded (0: none), read and cleared.
int32_t PendingSocketError(int fd) {
  int err = 0;
  socklen_t length = sizeof err;
  if (SocketFunctions().getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &length) < 0)
    return SocketErrno();
  return err;
}

}  // namespace

void TCPSocketPosix::Poll() {
  if (descriptor < 0) return;
  int fd = descriptor;
  // A full receive queue is not read into until the application takes
  // from it; the next poll after that watches the descriptor again.
  bool queueFull = receiveQueue.total >= (uint32_t)kTCPSocketReceiveQueueLimit;
  bool watchRead = (connected && !queueFull) || listeningDescriptor;
  bool watchWrite = !listeningDescriptor && (!connected || writePending || HasBytesToSend());
  if (!watchRead && !watchWrite) {
    HandleEvents();
    return;
  }
  struct pollfd watch = {fd, (short)((watchRead ? POLLIN : 0) | (watchWrite ? POLLOUT : 0) | POLLPRI), 0};
  int ready = SocketFunctions().poll(&watch, 1, 0);
  if (ready < 0) {
    int32_t err = SocketErrno();
    if (!SocketWouldBlock(err)) {
      SetErrnoError(err);
      return;
    }
  } else if (ready > 0) {
    // A hang-up or an error is seen by the read or the write it ends (as
    // select reported them: readable, writable), or by the connect's error.
    short failed = watch.revents & (POLLERR | POLLHUP | POLLNVAL);
    bool canRead = watchRead && (watch.revents & (POLLIN | failed));
    bool canWrite = watchWrite && (watch.revents & (POLLOUT | failed));
    bool marked = (watch.revents & POLLPRI) || (failed && !canRead && !canWrite);
    // A connect under way has ended, one way or the other: the socket's own
    // error says which (readiness alone does not mean it connected).
    if (!connected && !listeningDescriptor && (canRead || canWrite || marked)) {
      int32_t err = PendingSocketError(fd);
      if (err) {
        SetErrnoError(err);
        return;
      }
      connected = true;
      pending.connected = true;
    } else if (marked && connected) {
      // Urgent data marks a sound connection too: only a recorded error
      // ends it.
      int32_t err = PendingSocketError(fd);
      if (err) {
        SetErrnoError(err);
        return;
      }
    }
    if (canRead) {
      if (listeningDescriptor) {
        if (!Accept()) return;
      } else if (!ReceiveToQueue()) {
        return;
      }
    }
    if (canWrite && connected) {
      writePending = false;
      if (!SendFromQueue()) return;
    }
  }
  HandleEvents();
}

bool TCPSocketPosix::ReceiveToQueue() {
  // Straight into the queue: a quarter of the receive chunk at least, so
  // that the tail of a chunk does not cut receives short, and never no room
  // at all (a receive of 0 bytes answers 0, which means the peer closed).
  uint32_t want =
      receiveChunk > 0 ? (uint32_t)receiveChunk : (uint32_t)kTCPSocketDefaultReceiveChunk;
  uint32_t room = 0;
  uint8_t* at = MemoryManagerTailRoom(&receiveQueue, want / 4 > 0 ? want / 4 : 1, &room);
  ssize_t n = SocketFunctions().recv(descriptor, at, room < want ? room : want, 0);
  if (n > 0) {
    MemoryManagerCommitTail(&receiveQueue, (uint32_t)n);
    pending.dataAvailable = true;
    return true;
  }
  if (n == 0) {
    SetError(kSocketErrorLostConnection);
    return false;
  }
  int32_t err = SocketErrno();
  if (SocketWouldBlock(err)) return true;
  SetErrnoError(err);
  return false;
}

bool TCPSocketPosix::SendFromQueue() {
  // Piece after piece of the queue while the system takes each whole, up to
  // a socket buffer's worth: a queue of many held texts goes out as fast as
  // one of large chunks.
  uint32_t sentNow = 0;
  for (;;) {
    uint32_t offered = 0;
    const uint8_t* head = sendQueue.Peek(&offered);
    if (!offered) break;
    // No more than a socket buffer's worth a poll, even in one piece: on
    // loopback a fast reader lets the system take a 32 MB piece in one
    // call, and the owner would hear of it, and could stop it, only after.
    if (offered > (uint32_t)kTCPSocketBufferSize - sentNow)
      offered = (uint32_t)kTCPSocketBufferSize - sentNow;
    // A peer gone away is an error to report, not a signal that ends the
    // process.
    ssize_t n = SocketFunctions().send(descriptor, head, offered, MSG_NOSIGNAL);
    if (n < 0) {
      int32_t err = SocketErrno();
      if (SocketWouldBlock(err)) {
        writePending = true;
        break;
      }
      // What went out before the failure is reported with it.
      NoteSent(sentNow);
      SetErrnoError(err);
      return false;
    }
    sendQueue.Consume((uint32_t)n);
    sentNow += (uint32_t)n;
    writePending = (uint32_t)n != offered;
    if (writePending || sentNow >= (uint32_t)kTCPSocketBufferSize) break;
  }
  NoteSent(sentNow);
  return true;
}

void TCPSocketPosix::NoteSent(uint32_t n) {
  if (!n) return;
  bytesSent += n;
  pending.sendProgress = true;
}

bool TCPSocketPosix::Accept() {
  SocketLibrary& lib = SocketFunctions();
  struct sockaddr_storage from;
  socklen_t length = sizeof from;
  int fd = lib.accept(descriptor, (struct sockaddr*)&from, &length);
  if (fd < 0) {
    int32_t err = SocketErrno();
    // The client left between the poll and the accept: wait for the next.
    if (SocketWouldBlock(err) || err == ECONNABORTED) return true;
    SetErrnoError(err);
    return false;
  }
  if (!SocketDescriptorUsable(fd)) {
    lib.close(fd);
    SetErrnoError(EMFILE);
    return false;
  }
  if (serverPool) {
    // A ServerSocket's listener stays; a waiting socket of its pool takes
    // the connection, or, with none waiting or the limit reached, the
    // client is dropped.
    SocketLifeGuard guard(this);
    if (!TCPSocketPoolHandOff(serverPool, this, fd)) lib.close(fd);
    return !guard.SocketDestroyed();
  }
  // A plain listening socket becomes the one connection it accepts.
  lib.close(descriptor);
  descriptor = fd;
  // The accepted descriptor does not inherit non-blocking mode.
  SetBlocking(false);
  connected = true;
  pending.connected = true;
  listening = false;
  listeningDescriptor = false;
  return true;
}
