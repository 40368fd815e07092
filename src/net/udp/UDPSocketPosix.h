// The UDP socket on an IPv4 datagram descriptor. The descriptor is
// blocking, but every read waits for nothing (MSG_DONTWAIT) and is made
// only when a zero-timeout poll finds a datagram, so the socket's polls
// never block; one datagram is read per poll. Broadcast is always allowed.
#pragma once
#include <stdint.h>

#include "net/udp/UDPSocket.h"

// The UDP socket's own translation of errno values to socket codes.
int32_t UDPSocketErrorFromErrno(int32_t err);

class UDPSocketPosix : public UDPSocket {
 public:
  UDPSocketPosix(RuntimeObject* owner, SocketOwner* ownerInterface)
      : UDPSocket(owner, ownerInterface) {}
  ~UDPSocketPosix() override;

  // Reads one waiting datagram and sends what is queued, then delivers an
  // event; a poll that finds neither delivers nothing.
  void Poll() override;
  int32_t GetLocalPort() override;
  int32_t GetHandle() override { return descriptor; }
  void Close(bool keepOwnerLocked) override;
  void Reset(bool full) override;
  void Bind(int32_t port) override;
  void Write(DatagramRecord* record) override;
  bool JoinMulticastGroup(const string& group) override;
  bool LeaveMulticastGroup(const string& group) override;
  void SetLoopback(bool flag) override;
  void SetRouterHops(int32_t hops) override;
  string BroadcastAddress() override;

  // Stores the code (one of SocketLayer.h, or an errno value already
  // translated), tells the owner and raises Error at once; the socket and
  // its owner may be gone on return. 0 does nothing.
  void SetError(int32_t code);
  void SetErrnoError(int32_t err) { SetError(UDPSocketErrorFromErrno(err)); }

  int32_t descriptor = -1;

 private:
  bool DatagramWaiting();
  void ReadFromSocket();
  void SendToSocket();
  bool ChangeMembership(const string& group, int option);
  // Guards of the options: false (after an Error for an unbound socket
  // with a port) when the option cannot be set now.
  bool OptionsSettable();
  void CloseDescriptor();
};
