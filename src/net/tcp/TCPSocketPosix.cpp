/*
 * Opens, feeds and closes one non-blocking stream socket, over IPv4 or at a local path, leaving
 * the sending, receiving and accepting to Poll. Connect and Listen go through the same steps: hold
 * the owner, close an earlier use, reset, let the base class register, then create the descriptor.
 * Write only queues bytes and the reads only take from the receive queue, so neither touches the
 * descriptor. Failures go through SetError, which delivers events at once and may destroy the
 * socket, so code that raised an error returns without using members again.
 */
#include "net/tcp/TCPSocketPosix.h"

#include <errno.h>
#include <sys/ioctl.h>

#include "net/core/SocketAddresses.h"
#include "net/core/SocketDescriptors.h"
#include "net/core/SocketLibrary.h"
#include "net/core/SocketOwner.h"
#include "net/core/SocketPollList.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "objects/core/ObjectRef.h"
#include "support/strings/StringRecordBuffer.h"

TCPSocketPosix::TCPSocketPosix(RuntimeObject* owner, SocketOwner* ownerInterface,
                               TCPSocketDelegate* delegate)
    : TCPSocket(owner, ownerInterface) {
  TCPSocketPosix::Reset(true);
  this->delegate = delegate;
}

// The descriptor must be closed here: once the base destructor runs, this class's overrides are no
// longer reached.
TCPSocketPosix::~TCPSocketPosix() { TCPSocketPosix::Close(true); }

TCPSocketPosix* TCPSocketNew(RuntimeObject* owner, SocketOwner* ownerInterface,
                             TCPSocketDelegate* delegate) {
  return new TCPSocketPosix(owner, ownerInterface, delegate);
}

bool TCPSocketPosix::CreateSocket() {
  SocketLibrary& lib = SocketFunctions();
  int fd = lib.socket(local ? AF_UNIX : AF_INET, SOCK_STREAM, 0);
  if (fd < 0) {
    SetErrnoError(SocketErrno());
    return false;
  }
  // The descriptor is not yet in the member, so Close would not find it; it has to be closed on
  // the spot, before the error's handlers run.
  if (!SocketDescriptorUsable(fd)) {
    lib.close(fd);
    SetErrnoError(EMFILE);
    return false;
  }
  descriptor = fd;
  SetBufferSizes(kTCPSocketBufferSize);
  // This comes before any connect, which would otherwise hold up the caller until the connection
  // is made or fails.
  SetBlocking(false);
  return true;
}

void TCPSocketPosix::SetBufferSizes(int32_t size) {
  SocketLibrary& lib = SocketFunctions();
  // Tries 1048576, then 786432, then 589824 and so on, while the size is above 8192. If the system
  // refuses them all, receiveChunk keeps its earlier value.
  while (size > kTCPSocketDefaultReceiveChunk) {
    if (lib.setsockopt(descriptor, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) == 0) {
      // A smaller receive buffer is no reason to fail.
      lib.setsockopt(descriptor, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
      receiveChunk = size;
      return;
    }
    size = (int32_t)(size * 0.75);
  }
}

void TCPSocketPosix::SetBlocking(bool blocking) {
  SocketSetBlocking(descriptor, blocking);
}

bool TCPSocketPosix::InUse() {
  return descriptor >= 0 || ownerLocked || SocketPollListContains(this);
}

void TCPSocketPosix::Flush() {
  SocketLifeGuard guard(this);
  // One poll sends at most kTCPSocketBufferSize bytes, so 3 MB queued takes three rounds or more.
  // Bytes written before the connection stands wait here until it does.
  while (lastError == 0 && BytesLeftToSend() > 0 && descriptor >= 0 &&
         SocketPollListContains(this)) {
    Poll();
    // A handler inside the poll may have destroyed the socket.
    if (guard.SocketDestroyed()) return;
  }
  PurgeSendBuffer();
}

void TCPSocketPosix::CloseForReuse() {
  if (!InUse()) return;
  // The path is the one to use next; only the file at it goes.
  string keep = path;
  // This can let the owner go, yet path is written afterwards: callers must hold the owner across
  // the call, as Connect and Listen do.
  Close(false);
  path = keep;
}

void TCPSocketPosix::Connect(const string& address, int32_t port) {
  ObjectRef hold(owner);  // closing an earlier use lets the owner go
  CloseForReuse();
  // Reset forgets the descriptor without closing it, so it has to follow CloseForReuse or the old
  // one would leak.
  Reset(true);
  TCPSocket::Connect(address, port);
  if (!CreateSocket()) return;
  SocketLibrary& lib = SocketFunctions();
  int rc;
  if (local) {
    rc = socketFile.Connect(descriptor, path, lib.connect);
  } else {
    uint32_t remote;
    if (!SocketPortInRange(port) || !SocketHostAddress(address, &remote)) {
      SetError(kSocketErrorCannotConnect);
      return;
    }
    int32_t index;
    if (owner && ownerInterface->NetworkInterface(owner, &index)) {
      // Port 0 leaves the choice of local port to the system; only the interface's address is
      // fixed.
      struct sockaddr_in at = SocketInetAddress(NetworkInterfaceGetIPAddress(index), 0);
      if (lib.bind(descriptor, (struct sockaddr*)&at, sizeof at) < 0) {
        SetErrnoError(SocketErrno());
        return;
      }
    }
    struct sockaddr_in to = SocketInetAddress(remote, port);
    rc = lib.connect(descriptor, (struct sockaddr*)&to, sizeof to);
  }
  if (rc == 0) {
    connected = true;
    pending.connected = true;
    HandleEvents();
    return;
  }
  // Under way: the poll sees it end. The socket sets no time limit of its
  // own; the system's ends in ETIMEDOUT.
  int32_t err = SocketErrno();
  // With connected still false, Poll watches for writability and then reads the socket's own error
  // to learn how the connect ended.
  if (!SocketWouldBlock(err)) SetErrnoError(err);
}

void TCPSocketPosix::Listen(int32_t port) {
  ObjectRef hold(owner);
  CloseForReuse();
  Reset(true);
  TCPSocket::Listen(port);
  if (!CreateSocket()) return;
  SocketLibrary& lib = SocketFunctions();
  int one = 1;
  // Lets the port be bound again while connections of an earlier listener linger in TIME_WAIT.
  if (lib.setsockopt(descriptor, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one) < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  int rc;
  if (local) {
    rc = socketFile.Bind(descriptor, path, lib.bind);
  } else {
    if (!SocketPortInRange(port)) {
      SetError(kSocketErrorCannotConnect);
      return;
    }
    int32_t index;
    // Address 0 accepts connections on all interfaces, unless the owner names one.
    uint32_t address = 0;
    if (owner && ownerInterface->NetworkInterface(owner, &index))
      address = NetworkInterfaceGetIPAddress(index);
    struct sockaddr_in at = SocketInetAddress(address, port);
    rc = lib.bind(descriptor, (struct sockaddr*)&at, sizeof at);
  }
  if (rc < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  listeningDescriptor = true;
  if (lib.listen(descriptor, 5) < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  if (serverPool) poolListener = true;
}

void TCPSocketPosix::Close(bool keepOwnerLocked) {
  if (local && !path.IsEmpty()) {
    // The file bound or connected to, in the folder reached then; without
    // one (a Listen or Connect that failed), a socket file at the path.
    if (!socketFile.Remove()) SocketRemoveSocketFile(path);
    // Emptied so that a second Close, such as the destructor's, does not remove a file that
    // another socket has since bound there.
    path = string();
  }
  socketFile.Forget();
  if (descriptor >= 0) {
    SocketFunctions().close(descriptor);
    descriptor = -1;
  }
  // Comes last because it may let the owner go, and the socket with it.
  TCPSocket::Close(keepOwnerLocked);
}

void TCPSocketPosix::Reset(bool full) {
  TCPSocket::Reset(full);
  listeningDescriptor = false;
  writePending = false;
  descriptor = -1;
  // Reset(false) leaves both queues as they are, so bytes already received can still be read.
  if (full) {
    MemoryManagerClear(&receiveQueue);
    sendQueue.Clear();
  }
}

// The code is stored here and in the owner before HandleEvents runs, so an Error handler already
// finds it. Zero raises nothing.
bool TCPSocketPosix::SetError(int32_t code) {
  if (!code) return false;
  lastError = code;
  pending.error = true;
  if (owner) ownerInterface->SetLastErrorCode(owner, code);
  HandleEvents();
  return true;
}

void TCPSocketPosix::Write(const string& data) {
  sendQueue.Append(data);
  writePending = true;
}

string TCPSocketPosix::TakeBytes(int32_t n, bool consume) {
  string bytes;
  if (n <= 0) return bytes;
  bytes.ConstructFromBuffer(nullptr, n);
  MemoryManagerRead(&receiveQueue, bytes.CString(), n, consume);
  return bytes;
}

string TCPSocketPosix::Read(int32_t count) {
  // The unsigned comparison makes a negative count mean everything: with 100 bytes queued,
  // Read(-1) takes 100, while Read(40) takes 40 and leaves 60.
  uint32_t n = (uint32_t)count < receiveQueue.total ? (uint32_t)count : receiveQueue.total;
  return TakeBytes((int32_t)n, true);
}

string TCPSocketPosix::ReadAll() {
  // A chunk that holds everything received becomes the string itself; its
  // node gets a new chunk for what comes next.
  uint32_t blockSize = 0, length = 0;
  if (uint8_t* block = MemoryManagerTakeWhole(&receiveQueue, &blockSize, &length))
    return string::Adopt(NewStringRecordOwning(block, (int32_t)blockSize, (int32_t)length));
  return TakeBytes((int32_t)receiveQueue.total, true);
}

// The cast cannot overflow: Poll stops reading once 16 MB are queued, and one receive adds at most
// receiveChunk bytes.
string TCPSocketPosix::Lookahead() { return TakeBytes((int32_t)receiveQueue.total, false); }

void TCPSocketPosix::PurgeReceiveBuffer() {
  MemoryManagerClear(&receiveQueue);
  TCPSocket::PurgeReceiveBuffer();
}

void TCPSocketPosix::PurgeSendBuffer() {
  sendQueue.Clear();
  TCPSocket::PurgeSendBuffer();
}

// Asks the system about bytes not yet received into the queue; those already there are counted by
// BytesAvailable.
bool TCPSocketPosix::HasBytesToRead() {
  int waiting = 0;
  return descriptor >= 0 && SocketFunctions().ioctl(descriptor, FIONREAD, &waiting) == 0 &&
         waiting > 0;
}

// Answers -1 without a descriptor and for a local socket, which has no port.
int32_t TCPSocketPosix::GetLocalPort() {
  struct sockaddr_storage at;
  socklen_t length = sizeof at;
  if (descriptor < 0 ||
      SocketFunctions().getsockname(descriptor, (struct sockaddr*)&at, &length) < 0 ||
      at.ss_family != AF_INET)
    return -1;
  return SocketAddressPort((const struct sockaddr_in*)&at);
}

string TCPSocketPosix::RemoteAddress() {
  if (descriptor < 0) return string();
  if (local) return path;
  struct sockaddr_in peer;
  socklen_t length = sizeof peer;
  SocketLibrary& lib = SocketFunctions();
  if (lib.getpeername(descriptor, (struct sockaddr*)&peer, &length) == 0 &&
      peer.sin_family == AF_INET)
    return string(lib.inet_ntoa(peer.sin_addr));
  // A connect still under way has no peer yet; that is no error.
  int32_t err = SocketErrno();
  // Skipped when the Error bit is already set, so asking for the address does not raise a second
  // Error. The handlers may destroy the socket, hence a fresh empty string is returned and no
  // member is read.
  if (connected && !(eventBits & kSocketEventError)) SetErrnoError(err);
  return string();
}
