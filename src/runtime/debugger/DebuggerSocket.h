// The stream socket under the debugger link: a Unix-domain socket at a
// path, or TCP. It never blocks: Connect and Listen return at once, and
// everything else happens in Poll (the socket is a pollable while it is
// open, so the main loop, the compiled code's background calls and the
// debugger's own loops all serve it), which reports to its delegate.
//
// What it holds for the peer is bounded both ways (DebuggerProtocol.h): it
// reads no more while kMostReceived bytes wait unread (a line longer than
// that can never be taken), nor while kMostUnsent bytes wait for the peer
// to take them (the peer's commands would only pile up more replies); the
// system then holds the peer back.
//
// A local socket talks only to a peer of the process's own user: a socket
// file owned by another user is not connected to, and a peer whose
// credentials name another user is dropped; both are reported once and end
// in error QN_DEBUG_ERROR_NO_PEER.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <string_view>

#include "runtime/debugger/DebuggerProtocol.h"
#include "runtime/loop/Pollable.h"
#include "support/sockets/LocalSocketFiles.h"

class DebuggerSocket;

class DebuggerSocketDelegate {
 public:
  virtual ~DebuggerSocketDelegate() {}
  virtual void SocketConnected(DebuggerSocket* socket) = 0;
  virtual void SocketDataAvailable(DebuggerSocket* socket) = 0;
  // The socket is closed already; code is QN_DEBUG_ERROR_LOST when the
  // connection was lost, QN_DEBUG_ERROR_NO_PEER when it could not be made,
  // else the system's error number.
  virtual void SocketError(DebuggerSocket* socket, int32_t code) = 0;
};

class DebuggerSocket : public Pollable {
 public:
  static constexpr size_t kMostReceived = QN_DEBUG_MOST_RECEIVED;
  static constexpr size_t kMostUnsent = QN_DEBUG_MOST_UNSENT;

  explicit DebuggerSocket(DebuggerSocketDelegate* delegate) : mDelegate(delegate) {}
  ~DebuggerSocket() override;
  DebuggerSocket(const DebuggerSocket&) = delete;
  DebuggerSocket& operator=(const DebuggerSocket&) = delete;

  // Local mode at this path.
  void SetPath(const std::string& path);
  // Local mode: to the path; otherwise to host at port.
  void Connect(const std::string& host = std::string(), int32_t port = 0);
  // Local mode: at the path; otherwise on port of every address. The first
  // connection accepted replaces the listener.
  void Listen(int32_t port = 0);
  // Closes the descriptor (sending what is queued first, as far as the
  // system takes it without waiting). A local listener removes the socket
  // file it made. Received bytes stay readable.
  void Close();

  // Queues bytes; they go out as soon as the system takes them.
  void Write(const std::string& bytes);
  // The received bytes not yet read (valid until the next Read or Poll).
  std::string_view Lookahead() const { return std::string_view(mReceived).substr(mReadAt); }
  // Consumes up to count received bytes.
  std::string Read(size_t count);
  size_t Unsent() const { return mToSend.size(); }
  // Replies wait past their bound: take no more commands for now.
  bool Backlogged() const { return mToSend.size() >= kMostUnsent; }
  // The delegate left received bytes for later (while Backlogged): it
  // hears of them again once the replies have gone.
  void DeliverAgain() { mDeliverAgain = true; }
  // What to wait for on the descriptor while idle: to read, or, while the
  // replies wait past their bound, to write.
  short WaitEvents() const;

  bool IsConnected() const { return mState == kConnected; }
  bool IsOpen() const { return mFd >= 0; }
  int Descriptor() const { return mFd; }
  void Poll() override;

  // Takes over a connected descriptor (tests pair sockets this way).
  void Adopt(int fd);

 private:
  enum State { kIdle, kConnecting, kListening, kConnected };
  bool Open(int family);
  void Fail(int32_t code);
  void SetPendingError(int32_t code);
  bool PeerIsOurUser(int fd);
  void PollConnecting();
  void PollListening();
  void PollConnected();
  bool SendQueued();

  DebuggerSocketDelegate* mDelegate;
  std::string mPath;
  bool mLocal = false;
  // The socket file a local listener bound, in the folder that holds it.
  LocalSocketFile mMadeFile;
  int mFd = -1;
  State mState = kIdle;
  int32_t mPendingError = 0;
  // mReceived from mReadAt on is unread: a run of short lines is read
  // without moving the rest down for each.
  std::string mReceived, mToSend;
  size_t mReadAt = 0;
  bool mDeliverAgain = false;
};

// The socket error code for a system error number.
int32_t DebuggerSocketErrorCode(int systemError);
