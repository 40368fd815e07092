// The debugger link: one connection to the development environment, over
// the local socket (IPCSocketConnection) or TCP (TCPSocketConnection), that
// frames lines and tells its delegates what arrived. The message form and
// the fixed texts are in DebuggerProtocol.h.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/debugger/DebuggerProtocol.h"
#include "runtime/debugger/DebuggerSocket.h"
#include "support/memory/SmartRef.h"
#include "support/strings/String.h"

class DebuggerConnectionDelegate {
 public:
  virtual ~DebuggerConnectionDelegate() {}
  // One received line: the text before its first blank, and everything
  // after that blank (blanks kept); both tagged UTF-8.
  virtual void HandleMessage(const string& command, const string& argument) = 0;
  virtual void Connected() = 0;
  virtual void Disconnected() = 0;
};

class DebuggerConnection : public DebuggerSocketDelegate {
 public:
  DebuggerConnection() = default;
  virtual ~DebuggerConnection() {}
  DebuggerConnection(const DebuggerConnection&) = delete;
  DebuggerConnection& operator=(const DebuggerConnection&) = delete;

  // Queues line in UTF-8 and the line end; line becomes the text sent.
  virtual void SendLine(string& line) = 0;
  // Queues command, a blank, argument and the line end, in UTF-8.
  virtual void Send(const string& command, const string& argument) = 0;
  virtual void Listen() = 0;
  virtual void Close() = 0;
  // Starts connecting and returns at once; the outcome reaches the
  // delegates later (Connected, or nothing when it fails).
  virtual void Connect() = 0;

  // Nil is ignored; a delegate may stand more than once.
  void AddDelegate(DebuggerConnectionDelegate* delegate);
  // Removes every entry of delegate.
  void RemoveDelegate(DebuggerConnectionDelegate* delegate);

  // The socket's reports: connected, lines received, and (error 102 only)
  // the connection lost; every error closes the socket.
  void SocketConnected(DebuggerSocket* socket) override;
  void SocketDataAvailable(DebuggerSocket* socket) override;
  void SocketError(DebuggerSocket* socket, int32_t code) override;

  // The descriptor to wait on while idle (-1 when closed), and for what.
  virtual int Descriptor() const = 0;
  virtual short WaitEvents() const = 0;

 protected:
  // Queues bytes on the socket, converted to UTF-8, then the line end.
  static std::string FrameLine(const string& text);

 private:
  template <typename Notify>
  void NotifyAll(Notify notify);
  std::vector<DebuggerConnectionDelegate*> mDelegates;
  // The received bytes known to hold no line end.
  size_t mScanned = 0;
};

class IPCSocketConnection : public DebuggerConnection {
 public:
  // The path is the environment's (tests give their own).
  explicit IPCSocketConnection(const std::string& path = QN_DEBUG_SOCKET_PATH);
  void SendLine(string& line) override;
  void Send(const string& command, const string& argument) override;
  void Listen() override;
  void Close() override;
  void Connect() override;
  int Descriptor() const override { return mSocket.Descriptor(); }
  short WaitEvents() const override { return mSocket.WaitEvents(); }
  DebuggerSocket& Socket() { return mSocket; }

 private:
  std::string mPath;
  DebuggerSocket mSocket;
};

class TCPSocketConnection : public DebuggerConnection {
 public:
  explicit TCPSocketConnection(const string& host, int32_t port = QN_DEBUG_TCP_PORT);
  void SendLine(string& line) override;
  void Send(const string& command, const string& argument) override;
  void Listen() override;
  void Close() override;
  void Connect() override;
  int Descriptor() const override { return mWire.Descriptor(); }
  short WaitEvents() const override { return mWire.WaitEvents(); }

 private:
  string mHost;
  int32_t mPort;
  DebuggerSocket mWire;
};

// An IPCSocketConnection for the host "127.0.0.1" (compared without case),
// a TCPSocketConnection for any other host.
SmartRef<DebuggerConnection> DebuggerConnectionCreate(const string& host);
