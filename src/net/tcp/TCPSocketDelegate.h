// The runtime's own users of a TCP socket (the inter-process socket, links
// of the runtime) hear its events through a delegate instead of an owner
// object. A delegate hears them even while owner events are held.
#pragma once
#include <stdint.h>

class TCPSocket;

class TCPSocketDelegate {
 public:
  virtual ~TCPSocketDelegate() {}
  virtual void Connected(TCPSocket* socket) = 0;
  virtual void DataAvailable(TCPSocket* socket) = 0;
  virtual void SendComplete(TCPSocket* socket) {}
  virtual void Error(TCPSocket* socket, int32_t code) {}
  virtual void SendProgress(TCPSocket* socket, uint32_t bytesSent, int32_t bytesLeft) {}
};
