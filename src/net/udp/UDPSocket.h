// The datagram socket of the runtime: a SocketCore bound to a local port
// that sends and receives whole datagrams. Received datagrams wait in
// arrival order until the application reads them, up to a bound in bytes
// and in count; what arrives past it is dropped, as the system drops what
// comes to a socket whose own buffer is full, and counted. Datagrams to
// send leave at once and wait only while the system refuses them.
// UDPSocketPosix is its implementation.
//
// Its events are its event bits: a bit is set when the event happens and
// cleared when it is delivered, one event per HandleEvents, DataAvailable
// first, then Error, then SendComplete. The runtime makes every UDP socket
// for an owner object; there is no delegate.
#pragma once
#include <stdint.h>

#include "net/core/SocketCore.h"
#include "net/udp/Datagram.h"
#include "support/containers/SimpleVector.h"

enum : uint32_t {
  // The most the received datagrams hold, by their bytes and by their
  // count: far above the system's own buffer for a socket (about 200 KB),
  // which a busy application outlasts.
  kUDPReceiveQueueBytes = 4 * 1024 * 1024,
  kUDPReceiveQueueDatagrams = 16384,
};

class UDPSocket : public SocketCore {
 public:
  UDPSocket(RuntimeObject* owner, SocketOwner* ownerInterface);
  ~UDPSocket() override;

  // Delivers one pending event (owner events wait while they are held).
  // After an Error the socket is unbound and closed. The socket and its
  // owner may be gone when this returns.
  void HandleEvents() override;
  bool HasBytesToSend() override { return outgoing.Count() > 0; }
  void PurgeReceiveBuffer() override;
  void PurgeSendBuffer() override;
  // Router hops 0, send to self; the datagrams to send go, the received
  // ones only when full.
  void Reset(bool full) override;

  // Registers for polling with the local port.
  virtual void Bind(int32_t port) { SocketCore::Listen(port); }
  // Takes the record over.
  virtual void Write(DatagramRecord* record);
  virtual bool JoinMulticastGroup(const string& group) { return false; }
  virtual bool LeaveMulticastGroup(const string& group) { return false; }
  virtual void SetLoopback(bool flag) { sendToSelf = flag; }
  virtual void SetRouterHops(int32_t hops) { routerHops = hops; }
  virtual string BroadcastAddress() { return string(); }

  // Takes a received datagram over: queued (true), or dropped and counted
  // when the queue holds its bound.
  bool QueueReceived(DatagramRecord* record);
  // The oldest received datagram, now the caller's; null when none waits.
  DatagramRecord* ReadDatagram();
  int32_t PacketsAvailable() const { return (int32_t)received.Count(); }
  int32_t PacketsLeftToSend() const { return (int32_t)outgoing.Count(); }

  int32_t routerHops = 0;
  bool sendToSelf = true;
  SimpleVector<DatagramRecord*> received;
  uint32_t receivedBytes = 0;  // the data bytes of received
  // Datagrams dropped at the bound since the socket was made. The dialect's
  // UDPSocket class has no property for it.
  uint32_t droppedDatagrams = 0;
  SimpleVector<DatagramRecord*> outgoing;
};
