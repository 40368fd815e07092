// The TCP socket on non-blocking BSD sockets: TCP over IPv4, or, in local
// mode, a Unix-domain stream socket at a path. What it received waits in a
// chunked queue, what it is to send in a queue that holds large texts as
// they are. Each poll does at most one receive, sends while the system
// takes everything offered (up to kTCPSocketBufferSize bytes), and never
// blocks (only the host-name lookup of Connect may).
#pragma once
#include <stdint.h>
#include <sys/socket.h>

#include "net/tcp/TCPSendQueue.h"
#include "net/tcp/TCPSocket.h"
#include "support/containers/MemoryManager.h"
#include "support/sockets/LocalSocketFiles.h"

enum : int32_t {
  kTCPSocketDefaultReceiveChunk = 8192,
  // The most the receive queue holds before the socket stops reading from
  // its descriptor: the kernel's flow control then holds the peer back
  // until the application reads.
  kTCPSocketReceiveQueueLimit = 16 * 1024 * 1024,
  // The socket buffers asked for; settled downwards in steps of 3/4.
  kTCPSocketBufferSize = 1048576,
};

class TCPSocketPosix : public TCPSocket {
 public:
  TCPSocketPosix(RuntimeObject* owner, SocketOwner* ownerInterface, TCPSocketDelegate* delegate);
  ~TCPSocketPosix() override;

  void Listen(int32_t port) override;
  void Poll() override;
  bool HasBytesToSend() override { return sendQueue.total > 0; }
  bool HasBytesToRead() override;
  void PurgeReceiveBuffer() override;
  // Also drops the bytes not yet sent (a SendProgress handler's abort).
  void PurgeSendBuffer() override;
  int32_t GetLocalPort() override;
  int32_t GetHandle() override { return descriptor; }
  void Close(bool keepOwnerLocked) override;
  void Reset(bool full) override;
  void Connect(const string& address, int32_t port) override;
  void Write(const string& data) override;
  string Read(int32_t count) override;
  string ReadAll() override;
  string RemoteAddress() override;
  bool SetError(int32_t code) override;
  int32_t BytesAvailable() override {
    return receiveQueue.total > (uint32_t)INT32_MAX ? INT32_MAX : (int32_t)receiveQueue.total;
  }
  int32_t BytesLeftToSend() override {
    return sendQueue.total > (uint32_t)INT32_MAX ? INT32_MAX : (int32_t)sendQueue.total;
  }
  string Lookahead() override;

  // Polls until the bytes written are out, an error ends the socket, or
  // it is neither connected nor connecting (no descriptor, or off the poll
  // list: nothing would ever send them); then drops what is left. Blocks
  // the caller, spinning on the non-blocking poll.
  void Flush();
  // Has a descriptor, holds its owner or stands on the poll list.
  bool InUse();

  // Local mode at a path (set before Connect or Listen).
  void SetLocalPath(const string& socketPath) {
    path = socketPath;
    local = true;
  }

  int32_t descriptor = -1;
  int32_t receiveChunk = kTCPSocketDefaultReceiveChunk;
  bool local = false;
  string path;
  // In local mode, the socket file bound or connected to, in its folder.
  LocalSocketFile socketFile;
  MemoryManager receiveQueue;
  TCPSendQueue sendQueue;
  bool listeningDescriptor = false;  // the descriptor listens
  bool writePending = false;         // watched for writing

 private:
  // Each answers false when it raised an Error, after which the socket may
  // be gone.
  bool CreateSocket();
  bool ReceiveToQueue();
  bool SendFromQueue();
  // Counts n bytes handed to the system for the next SendProgress.
  void NoteSent(uint32_t n);
  bool Accept();
  void SetBufferSizes(int32_t size);
  void SetBlocking(bool blocking);
  // Closes what an earlier Connect or Listen left open.
  void CloseForReuse();
  string TakeBytes(int32_t n, bool consume);
};

// A new socket for the owner (or, for the runtime's own use, a delegate).
TCPSocketPosix* TCPSocketNew(RuntimeObject* owner, SocketOwner* ownerInterface,
                             TCPSocketDelegate* delegate);
