// What a socket needs of the application object it serves (its owner): the
// owner's class, its NetworkInterface, its LastErrorCode, its events, and,
// for a ServerSocket's listener, what its pool asks of the ServerSocket.
// The owners are objects of the dialect's socket classes, which sit above
// the sockets: those classes implement this interface (net/objects/
// SocketObjectOwners.cpp) and hand it to every socket they make, with the
// object. Sockets without an owner (the runtime's own) have neither and
// report to a delegate instead.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

class SocketCore;

class SocketOwner {
 public:
  // The owner is an instance of the dialect's TCPSocket class (or of a
  // subclass).
  virtual bool IsTCPSocket(RuntimeObject* owner) = 0;
  // The index of the owner's NetworkInterface; false when it names none.
  virtual bool NetworkInterface(RuntimeObject* owner, int32_t* index) = 0;
  virtual void SetLastErrorCode(RuntimeObject* owner, int32_t code) = 0;
  // The events, each calling the application's handler when it has one.
  virtual void Connected(RuntimeObject* owner) = 0;
  virtual void DataAvailable(RuntimeObject* owner) = 0;
  virtual void SendComplete(RuntimeObject* owner, bool userAborted) = 0;
  // True: the application asks to stop sending (False without a handler).
  virtual bool SendProgress(RuntimeObject* owner, int32_t bytesSent, int32_t bytesLeft) = 0;
  // Fires Error (the owner's LastErrorCode was set before).
  virtual void Error(RuntimeObject* owner) = 0;

  // A listener's pool (net/tcp/TCPSocketPool.h): whether the owner is a
  // ServerSocket, and its limits.
  virtual bool IsServer(RuntimeObject* owner) = 0;
  virtual int32_t MinimumAvailable(RuntimeObject* server) = 0;
  virtual int32_t MaximumConnected(RuntimeObject* server) = 0;
  // Fires AddSocket: a socket object with the reference for the pool, or
  // null (the application was told of the nil result).
  virtual RuntimeObject* AddSocket(RuntimeObject* server) = 0;
  // The socket of a socket object AddSocket returned (null: none, or not
  // a TCPSocket).
  virtual SocketCore* PooledSocket(RuntimeObject* socketObject) = 0;
  // Fires the ServerSocket's Error(ErrorCode).
  virtual void ServerError(RuntimeObject* server, int32_t code) = 0;

 protected:
  ~SocketOwner() {}
};
