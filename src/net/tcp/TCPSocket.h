// The stream socket of the runtime: connect, listen, read and write on top
// of the socket core. TCPSocketPosix is its implementation; this class
// holds what every TCP socket shares, above all the delivery of its events,
// to a delegate when it has one, else to its owner object.
#pragma once
#include <stdint.h>

#include "net/core/SocketCore.h"
#include "net/core/SocketLayer.h"
#include "support/strings/String.h"

class TCPSocketDelegate;
struct TCPSocketPool;  // a ServerSocket's pool of ready sockets

class TCPSocket : public SocketCore {
 public:
  TCPSocket(RuntimeObject* owner, SocketOwner* ownerInterface);
  // A listener's pool goes with it (its waiting sockets close).
  ~TCPSocket() override;

  // With a pool, the pool is filled at the next poll.
  void Listen(int32_t port) override;
  // Delivers the pending events in a fixed order: Connected, DataAvailable,
  // SendComplete, the pool's refill, SendProgress, Error; then the core's
  // step. Owner events wait while they are held; delegate events never do.
  // The socket and its owner may be gone when this returns.
  void HandleEvents() override;
  bool HasBytesToSend() override { return !sendText.IsEmpty(); }
  void PurgeReceiveBuffer() override { receiveText = string(); }
  void PurgeSendBuffer() override { sendText = string(); }
  void Close(bool keepOwnerLocked) override;
  void Reset(bool full) override;

  // Registers for polling and keeps the address and port (the owner, if
  // any, is held while registered).
  virtual void Connect(const string& address, int32_t port);
  virtual void Write(const string& data);
  // Up to count bytes (count is compared without sign), taken out.
  virtual string Read(int32_t count);
  virtual string ReadAll();
  virtual string RemoteAddress() { return string(); }
  // Stores a non-zero error code as it is (the codes of SocketLayer.h or an
  // errno value already translated). Answers whether an Error event was
  // raised; when it was, the socket and its owner may be gone on return.
  virtual bool SetError(int32_t code);
  // A socket this listener handed a connection closes.
  virtual void ReleaseAcceptedSocket(TCPSocket* socket);
  virtual int32_t BytesAvailable() { return receiveText.Length(); }
  virtual int32_t BytesLeftToSend() { return sendText.Length(); }
  // All the bytes received, left in place.
  virtual string Lookahead() { return receiveText; }

  // SetError with the socket code of a system errno value.
  bool SetErrnoError(int32_t err) { return SetError(SocketErrorFromErrno(err)); }

  string address;
  string sendText;
  string receiveText;
  TCPSocketDelegate* delegate = nullptr;
  bool poolListener = false;
  bool listening = false;
  TCPSocketPool* serverPool = nullptr;  // a ServerSocket's listener's pool
  TCPSocket* acceptingListener = nullptr;  // the listener that handed the connection
  TCPSocketPool* waitingIn = nullptr;      // the pool this socket waits in
  // The last SendProgress asked to stop sending; SendComplete reports it.
  bool userAborted = false;

 private:
  // The refill step of HandleEvents; false when HandleEvents must stop.
  bool RefillPool();
  // Drops the pool (after closing its waiting sockets).
  void ClosePool(bool keep);
};
