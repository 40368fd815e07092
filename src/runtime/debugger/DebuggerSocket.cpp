/*
 * Runs one stream socket as a small state machine that Poll drives. Connect and Listen open a
 * non-blocking descriptor and set the state; a failure they meet is kept in mPendingError, so the
 * delegate hears of it from the next Poll and not from inside the call. Poll then finishes the
 * connection, accepts a peer, or moves bytes between the socket and the two buffers. Errors found
 * there go through Fail, which closes the socket before it tells the delegate.
 */
#include "runtime/debugger/DebuggerSocket.h"

#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>

#include "runtime/debugger/DebuggerProtocol.h"
#include "support/report/FailureReport.h"

namespace {

constexpr size_t kReceiveChunk = 8192;
constexpr int kMaxReceivesPerPoll = 16;

// Asks without waiting, as the timeout is 0. poll also sets POLLERR and POLLHUP unasked, so a
// connect that failed counts as ready and PollConnecting can fetch its error.
bool Ready(int fd, short events) {
  struct pollfd p = {fd, events, 0};
  return poll(&p, 1, 0) > 0 && p.revents != 0;
}

void ReportForeignSocket(const std::string& path, const char* whose) {
  std::string extra = path + " " + whose;
  RuntimeReportFailure(kDebuggerFailureDialog, QN_DEBUG_ERROR_NUMBER, QN_DEBUG_REPORT_SOURCE,
                       __LINE__, QN_DEBUG_TEXT_FOREIGN_SOCKET, extra.c_str());
}

bool LocalAddress(const std::string& path, sockaddr_un* address) {
  memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  // The path must be shorter than sun_path, so that a zero byte from the memset still ends it.
  if (path.empty() || path.size() >= sizeof address->sun_path) return false;
  memcpy(address->sun_path, path.data(), path.size());
  return true;
}

}  // namespace

// Folds system errors into the two codes the delegate knows: no peer was reached, or an existing
// connection broke. Others pass through unchanged, so EACCES arrives as EACCES.
int32_t DebuggerSocketErrorCode(int systemError) {
  switch (systemError) {
    case ENOENT:
    case ENETUNREACH:
    case ENOTCONN:
    case ETIMEDOUT:
    case ECONNREFUSED:
      return QN_DEBUG_ERROR_NO_PEER;
    case EPIPE:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
      return QN_DEBUG_ERROR_LOST;
    default:
      return systemError;
  }
}

DebuggerSocket::~DebuggerSocket() {
  mDelegate = nullptr;
  Close();
}

void DebuggerSocket::SetPath(const std::string& path) {
  mPath = path;
  mLocal = true;
}

bool DebuggerSocket::Open(int family) {
  Close();
  // Cleared only after Close, whose last send may itself leave an error pending.
  mPendingError = 0;
  mFd = socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (mFd < 0) SetPendingError(DebuggerSocketErrorCode(errno));
  // Listed even when socket() failed: the pending error is reported from Poll, which needs the
  // socket on the list.
  PollableListAdd(this);
  return mFd >= 0;
}

void DebuggerSocket::SetPendingError(int32_t code) {
  // The first error wins, since later ones tend to follow from it. Zero means that nothing is
  // pending, so a zero code is stored as QN_DEBUG_ERROR_NO_PEER.
  if (!mPendingError) mPendingError = code ? code : QN_DEBUG_ERROR_NO_PEER;
}

bool DebuggerSocket::PeerIsOurUser(int fd) {
  // The user starts as -1, so when the credentials can't be read the peer is refused and the
  // report names user -1.
  struct ucred peer = {0, (uid_t)-1, (gid_t)-1};
  socklen_t length = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == geteuid())
    return true;
  char whose[64];
  snprintf(whose, sizeof whose, "is served by user %d.", (int)peer.uid);
  ReportForeignSocket(mPath, whose);
  return false;
}

void DebuggerSocket::Connect(const std::string& host, int32_t port) {
  if (mLocal) {
    sockaddr_un address;
    if (!Open(AF_UNIX)) return;
    mState = kConnecting;
    if (!LocalAddress(mPath, &address)) {
      SetPendingError(QN_DEBUG_ERROR_NO_PEER);
      return;
    }
    // Only a socket of this user's is trusted with the program; the file
    // judged is the file reached (support/sockets/LocalSocketFiles.h). A
    // Unix-domain connect completes at once or fails (EAGAIN: the
    // listener's queue is full, which is no connection either).
    LocalSocketFile reached;
    if (reached.Connect(mFd, string(mPath.c_str()), connect, geteuid()) != 0) {
      if (reached.ForeignOwner() != (uid_t)-1) {
        char whose[64];
        snprintf(whose, sizeof whose, "is owned by user %u.", (unsigned)reached.ForeignOwner());
        ReportForeignSocket(mPath, whose);
        SetPendingError(QN_DEBUG_ERROR_NO_PEER);
      } else {
        SetPendingError(DebuggerSocketErrorCode(errno));
      }
    }
    reached.Forget();  // the listener's file is the listener's to remove
    return;
  }
  if (!Open(AF_INET)) return;
  mState = kConnecting;
  addrinfo hints = {}, *found = nullptr;
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  if (host.empty() ||
      getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    SetPendingError(QN_DEBUG_ERROR_NO_PEER);
    return;
  }
  // EINPROGRESS is the normal answer of a non-blocking connect; PollConnecting learns the outcome
  // later from SO_ERROR.
  if (connect(mFd, found->ai_addr, found->ai_addrlen) != 0 && errno != EINPROGRESS)
    SetPendingError(DebuggerSocketErrorCode(errno));
  freeaddrinfo(found);
}

void DebuggerSocket::Listen(int32_t port) {
  if (!Open(mLocal ? AF_UNIX : AF_INET)) return;
  int one = 1;
  setsockopt(mFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  int bound = -1;
  if (mLocal) {
    sockaddr_un address;
    if (LocalAddress(mPath, &address)) bound = mMadeFile.Bind(mFd, string(mPath.c_str()), bind);
  } else {
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    bound = bind(mFd, (sockaddr*)&address, sizeof address);
  }
  if (bound != 0 || listen(mFd, 5) != 0) {
    SetPendingError(errno ? errno : QN_DEBUG_ERROR_NO_PEER);
    return;
  }
  mState = kListening;
}

// Takes ownership of fd, which Close will close. The state starts as connected, so SocketConnected
// is not called and the peer's user is not checked.
void DebuggerSocket::Adopt(int fd) {
  Close();
  mPendingError = 0;
  mFd = fd;
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  mState = kConnected;
  PollableListAdd(this);
}

void DebuggerSocket::Close() {
  if (mFd >= 0) {
    // The last send must come before close, while the descriptor is still valid. It is a single
    // attempt: what the system won't take now is not waited for.
    if (mState == kConnected) SendQueued();
    close(mFd);
    mFd = -1;
  }
  mMadeFile.Remove();
  mState = kIdle;
  PollableListRemove(this);
}

// Bytes written before the connection is made stay queued, and the first PollConnected sends them.
// A send that fails here shows only at the next Poll.
void DebuggerSocket::Write(const std::string& bytes) {
  mToSend += bytes;
  if (mState == kConnected && !mPendingError) SendQueued();
}

std::string DebuggerSocket::Read(size_t count) {
  // substr stops at the end of the buffer: with 10 bytes held and mReadAt at 4, Read(100) returns
  // 6 bytes and leaves mReadAt at 10.
  std::string taken = mReceived.substr(mReadAt, count);
  mReadAt += taken.size();
  return taken;
}

short DebuggerSocket::WaitEvents() const { return Backlogged() ? POLLOUT : POLLIN; }

void DebuggerSocket::Fail(int32_t code) {
  Close();
  if (mDelegate) mDelegate->SocketError(this, code);
}

// Sends what the system takes now; false (with the error pending) when the
// connection failed.
bool DebuggerSocket::SendQueued() {
  while (!mToSend.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into EPIPE; without it SIGPIPE would by default
    // end the process.
    ssize_t sent = send(mFd, mToSend.data(), mToSend.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent > 0) {
      mToSend.erase(0, (size_t)sent);
      continue;
    }
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    SetPendingError(DebuggerSocketErrorCode(sent < 0 ? errno : EPIPE));
    return false;
  }
  return true;
}

void DebuggerSocket::Poll() {
  if (mPendingError) {
    int32_t code = mPendingError;
    // Taken off before Fail, because the delegate may reopen the socket from SocketError and leave
    // a new error here.
    mPendingError = 0;
    Fail(code);
    return;
  }
  switch (mState) {
    case kConnecting:
      PollConnecting();
      break;
    case kListening:
      PollListening();
      break;
    case kConnected:
      PollConnected();
      break;
    case kIdle:
      break;
  }
}

void DebuggerSocket::PollConnecting() {
  // A local connect that has already succeeded passes here too, so SocketConnected comes from Poll
  // in both modes.
  if (!Ready(mFd, POLLOUT)) return;
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(mFd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  if (error) return Fail(DebuggerSocketErrorCode(error));
  if (mLocal && !PeerIsOurUser(mFd)) return Fail(QN_DEBUG_ERROR_NO_PEER);
  mState = kConnected;
  if (mDelegate) mDelegate->SocketConnected(this);
}

void DebuggerSocket::PollListening() {
  if (!Ready(mFd, POLLIN)) return;
  int accepted = accept4(mFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (accepted < 0) {
    if (errno != EAGAIN && errno != EINTR) Fail(DebuggerSocketErrorCode(errno));
    return;
  }
  // A foreign peer loses only its own connection; the listener stays open for the next one.
  if (mLocal && !PeerIsOurUser(accepted)) {
    close(accepted);
    return;
  }
  close(mFd);
  mFd = accepted;
  mState = kConnected;
  if (mDelegate) mDelegate->SocketConnected(this);
}

void DebuggerSocket::PollConnected() {
  // A failed send has left its error pending, so Poll goes straight to Fail and does not come back
  // here.
  if (!SendQueued()) return Poll();
  // What was read goes before more comes.
  mReceived.erase(0, mReadAt);
  mReadAt = 0;
  bool received = false, ended = false;
  int32_t error = 0;
  char chunk[kReceiveChunk];
  // One turn takes at most 16 chunks of 8192 bytes, 131072 in all, so a busy peer can't keep the
  // main loop here.
  for (int i = 0; i < kMaxReceivesPerPoll && !Backlogged() && mReceived.size() < kMostReceived;
       ++i) {
    // The loop condition keeps room above zero, so a recv result of 0 can only mean that the peer
    // has closed its end.
    size_t room = std::min(sizeof chunk, kMostReceived - mReceived.size());
    ssize_t n = recv(mFd, chunk, room, MSG_DONTWAIT);
    if (n > 0) {
      mReceived.append(chunk, (size_t)n);
      received = true;
      continue;
    }
    if (n == 0) ended = true;
    else if (errno != EAGAIN && errno != EINTR) error = DebuggerSocketErrorCode(errno);
    break;
  }
  // What arrived before the end is delivered first: the last lines of a
  // peer that closes right after sending them still count. Lines left
  // while replies waited are delivered once the replies have gone.
  if (mDeliverAgain && !Backlogged()) received = true;
  if (received && mDelegate) {
    // Reset before the call, so that the delegate can ask again with DeliverAgain from inside it.
    mDeliverAgain = false;
    mDelegate->SocketDataAvailable(this);
  }
  // The delegate may have closed the socket while handling the data; going on would report an
  // error for a connection it has already given up.
  if (mState != kConnected) return;
  if (ended) Fail(QN_DEBUG_ERROR_LOST);
  else if (error) Fail(error);
}
