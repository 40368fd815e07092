// The inter-process socket: a Unix-domain stream socket named by a file
// path, between two processes (or two objects) on one machine. It wraps a
// TCPSocketPosix in local mode, hears that socket's events as its delegate
// and passes them on to a client of its own: the dialect's IPCSocket
// objects, or a link of the runtime. Being a delegate's socket, it hears
// its events even while the application's socket events are held.
#pragma once
#include <stdint.h>

#include "net/tcp/TCPSocketDelegate.h"
#include "runtime/loop/Pollable.h"
#include "support/strings/String.h"

class IPCSocket;
class TCPSocketPosix;

// Who hears an IPCSocket's events.
class IPCSocketDelegate {
 public:
  virtual ~IPCSocketDelegate() {}
  virtual void Connected(IPCSocket* socket) = 0;
  virtual void DataAvailable(IPCSocket* socket) = 0;
  virtual void Error(IPCSocket* socket, int32_t code) = 0;
};

class IPCSocket : public TCPSocketDelegate, public Pollable {
 public:
  explicit IPCSocket(IPCSocketDelegate* client);
  ~IPCSocket() override;
  IPCSocket(const IPCSocket&) = delete;
  IPCSocket& operator=(const IPCSocket&) = delete;

  // The socket file's path for the next Connect or Listen. A socket still
  // in use is closed first, at its old path, so that it neither stays on
  // the poll list nor leaves its file behind.
  void SetPath(const string& path);
  // Both do nothing without a path. Events tell how they end.
  void Connect();
  void Listen();
  string Read(int32_t count);
  string ReadAll();
  string Lookahead();
  void Write(const string& data);
  int32_t BytesAvailable();
  int32_t GetHandle();
  void Poll() override;
  // Polls until the bytes written are out (or the socket cannot send
  // them), then drops what is left.
  void Flush();
  // Closes (the socket file goes) and makes the socket ready for reuse.
  void Close();
  bool IsConnected();
  int32_t LastError();

  // TCPSocketDelegate: passed on to the client.
  void Connected(TCPSocket* socket) override;
  void DataAvailable(TCPSocket* socket) override;
  void Error(TCPSocket* socket, int32_t code) override;

  TCPSocketPosix* implementation;
  string path;
  IPCSocketDelegate* client;

 private:
  // Whether the implementation has a descriptor or stands on the poll list.
  bool InUse();
};
