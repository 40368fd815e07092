/*
 * Drives one IPv4 datagram descriptor for the socket class above it. Bind opens the descriptor and
 * sets connected last. From then on Poll moves at most one datagram in and one out, and Write
 * queues a record and tries a send at once. Results become event bits that HandleEvents delivers
 * one at a time, while failures go through SetError, which calls HandleEvents itself. An Error
 * handler can let the owner go and the socket with it, so code that runs after a possible error
 * needs a hold on the owner or a SocketLifeGuard.
 */
#include "net/udp/UDPSocketPosix.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <vector>

#include "net/core/SocketAddresses.h"
#include "net/core/SocketDescriptors.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketLibrary.h"
#include "net/core/SocketOwner.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "objects/core/ObjectRef.h"

namespace {

// The largest datagram IPv4 carries.
constexpr int32_t kLargestDatagram = 65535;

// The address of the socket owner's NetworkInterface, or any (0).
uint32_t InterfaceAddress(const SocketCore* socket) {
  // Left unset on purpose of the call: it is read only when NetworkInterface returns true.
  int32_t index;
  if (socket->owner && socket->ownerInterface->NetworkInterface(socket->owner, &index))
    return NetworkInterfaceGetIPAddress(index);
  // Address 0 makes a bind listen on every interface, and leaves the choice of interface for a
  // multicast membership to the system.
  return 0;
}

}  // namespace

// The stream sockets' table, but for three errno values that the UDP
// socket reports as they are and one that means it may not use the address.
int32_t UDPSocketErrorFromErrno(int32_t err) {
  switch (err) {
    case EADDRNOTAVAIL:
      return kSocketErrorPermission;
    case ENOENT:
    case ENETRESET:
    case ECONNRESET:
      return err;
    default:
      return SocketErrorFromErrno(err);
  }
}

UDPSocketPosix::~UDPSocketPosix() { CloseDescriptor(); }

void UDPSocketPosix::CloseDescriptor() {
  // Setting the descriptor to -1 makes repeated calls harmless: an Error runs Close and then
  // perhaps Reset, and a second close could hit a descriptor number the system has since given to
  // something else.
  if (descriptor < 0) return;
  SocketFunctions().close(descriptor);
  descriptor = -1;
}

// The code is stored and told to the owner before the event goes out, so a handler can already
// read it. HandleEvents delivers one event and puts DataAvailable before Error, so with data
// pending the Error bit stays set for a later call. Callers should return straight after this
// unless they hold the owner.
void UDPSocketPosix::SetError(int32_t code) {
  if (!code) return;
  lastError = code;
  if (owner) ownerInterface->SetLastErrorCode(owner, lastError);
  eventBits |= kSocketEventError;
  HandleEvents();
}

void UDPSocketPosix::Bind(int32_t port) {
  ObjectRef hold(owner);  // an Error may let the owner go
  // A descriptor left from an earlier binding is closed, not forgotten.
  CloseDescriptor();
  // A full reset, so datagrams of an earlier binding, received or unsent, are freed before the new
  // one begins.
  Reset(true);
  UDPSocket::Bind(port);
  if (SocketStartup() != 0) {
    SetError(kSocketErrorLayerDown);
    return;
  }
  if (!SocketPortInRange(port)) {
    SetError(kSocketErrorCannotConnect);
    return;
  }
  SocketLibrary& lib = SocketFunctions();
  descriptor = lib.socket(AF_INET, SOCK_DGRAM, 0);
  // This failure and those below leave through SetErrnoError; when the Error is delivered,
  // HandleEvents calls Close, which also releases a descriptor already opened here.
  if (descriptor < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  struct sockaddr_in at = SocketInetAddress(InterfaceAddress(this), port);
  if (lib.bind(descriptor, (struct sockaddr*)&at, sizeof at) < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  int on = 1;
  if (lib.setsockopt(descriptor, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) < 0) {
    SetErrnoError(SocketErrno());
    return;
  }
  SocketSetBlocking(descriptor, true);
  // Set only after every step has succeeded; until then Poll reads nothing and Write refuses its
  // record.
  connected = true;
}

void UDPSocketPosix::Close(bool keepOwnerLocked) {
  CloseDescriptor();
  SocketCore::Close(keepOwnerLocked);
}

void UDPSocketPosix::Reset(bool full) {
  CloseDescriptor();
  UDPSocket::Reset(full);
}

// Asks the system rather than recalling the number given to Bind, so a bind to port 0 reports the
// port actually assigned. Returns -1 without a descriptor.
int32_t UDPSocketPosix::GetLocalPort() {
  if (descriptor < 0) return -1;
  struct sockaddr_in at;
  socklen_t length = sizeof at;
  if (SocketFunctions().getsockname(descriptor, (struct sockaddr*)&at, &length) != 0) return -1;
  return SocketAddressPort(&at);
}

// A zero-timeout poll: a zero-length datagram is waiting as much as any
// other, though the count of waiting bytes says 0 for it.
bool UDPSocketPosix::DatagramWaiting() {
  struct pollfd watch = {descriptor, POLLIN, 0};
  // POLLERR counts as waiting, so that the following recvfrom picks up a pending socket error and
  // reports it.
  return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLIN | POLLERR));
}

void UDPSocketPosix::Poll() {
  if (descriptor < 0) return;
  ObjectRef hold(owner);
  SocketLifeGuard guard(this);
  bool waiting = connected && DatagramWaiting();
  if (!waiting && outgoing.Count() == 0) return;
  if (waiting) {
    ReadFromSocket();
    // The read may have raised an Error whose handler destroyed the socket; only the guard on the
    // stack may be consulted before touching members again.
    if (guard.SocketDestroyed()) return;
  }
  if (outgoing.Count() > 0) {
    SendToSocket();
    if (guard.SocketDestroyed()) return;
  }
  HandleEvents();
}

void UDPSocketPosix::ReadFromSocket() {
  SocketLibrary& lib = SocketFunctions();
  int waiting = 0;
  if (lib.ioctl(descriptor, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
  if (waiting > kLargestDatagram) waiting = kLargestDatagram;
  // The extra byte keeps data() pointing at real storage when the size is 0. A zero-length
  // datagram then takes the normal path: recvfrom is asked for 0 bytes, returns 0, and an empty
  // record is queued.
  std::vector<char> bytes((size_t)waiting + 1);
  struct sockaddr_in from = {};
  socklen_t length = sizeof from;
  ssize_t n = lib.recvfrom(descriptor, bytes.data(), (size_t)waiting,
                           MSG_DONTWAIT, (struct sockaddr*)&from, &length);
  if (n < 0) {
    int32_t err = SocketErrno();
    // The datagram found by the poll can be gone by now; with MSG_DONTWAIT that shows as a
    // would-block error, which is no failure.
    if (!SocketWouldBlock(err)) SetErrnoError(err);
    return;
  }
  DatagramRecord* record = new DatagramRecord;
  record->data = n > 0 ? string(bytes.data(), (int32_t)n) : string();
  record->port = SocketAddressPort(&from);
  record->address = string(lib.inet_ntoa(from.sin_addr));
  // Read even when it is dropped: the system's buffer is emptied all the
  // same, and a datagram left there would be found waiting at every poll.
  if (QueueReceived(record)) eventBits |= kSocketEventDataAvailable;
}

void UDPSocketPosix::SendToSocket() {
  if (descriptor < 0 || outgoing.Count() == 0 || !connected) return;
  DatagramRecord* record = outgoing[0];
  // Taken off the queue before anything can fail: an Error may reset the socket, which frees every
  // record still in outgoing, and this one would then be deleted twice.
  outgoing.RemoveAt(0);
  // Text that is no IPv4 address is refused, rather than sent to the
  // broadcast address that a failed parse would read as; so is a port that
  // would wrap round to another.
  struct in_addr to;
  if (!inet_aton(record->address.CString(), &to) || !SocketPortInRange(record->port)) {
    delete record;
    SetError(kSocketErrorCannotConnect);
    return;
  }
  struct sockaddr_in at = SocketInetAddress(to.s_addr, record->port);
  ssize_t n = SocketFunctions().sendto(descriptor, record->data.CString(),
                                       (size_t)record->data.Length(), 0,
                                       (struct sockaddr*)&at, sizeof at);
  delete record;
  if (n < 0) SetErrnoError(SocketErrno());
  else eventBits |= kSocketEventSendComplete;
}

// Owns the record in either case: unconnected, it is deleted here before the Error. Otherwise it
// joins the end of the queue and SendToSocket sends the oldest record, which is this one only if
// the queue was empty.
void UDPSocketPosix::Write(DatagramRecord* record) {
  if (!connected) {
    delete record;
    SetError(kSocketErrorNoPath);
    return;
  }
  ObjectRef hold(owner);
  UDPSocket::Write(record);
  SendToSocket();
}

bool UDPSocketPosix::ChangeMembership(const string& group, int option) {
  if (descriptor < 0 || !connected) {
    SetError(kSocketErrorNoPath);
    return false;
  }
  struct ip_mreq request = {};
  request.imr_multiaddr.s_addr = SocketFunctions().inet_addr(group.CString());
  request.imr_interface.s_addr = InterfaceAddress(this);
  if (SocketFunctions().setsockopt(descriptor, IPPROTO_IP, option, &request, sizeof request) == 0)
    return true;
  SetErrnoError(SocketErrno());
  return false;
}

bool UDPSocketPosix::JoinMulticastGroup(const string& group) {
  return ChangeMembership(group, IP_ADD_MEMBERSHIP);
}

bool UDPSocketPosix::LeaveMulticastGroup(const string& group) {
  return ChangeMembership(group, IP_DROP_MEMBERSHIP);
}

bool UDPSocketPosix::OptionsSettable() {
  // Without a descriptor the port is -1 and the answer is a quiet false: no Error is raised, and
  // the callers leave their fields unchanged.
  if (GetLocalPort() == -1) return false;
  if (descriptor < 0 || !connected) {
    SetError(kSocketErrorNoPath);
    return false;
  }
  return true;
}

void UDPSocketPosix::SetLoopback(bool flag) {
  if (!OptionsSettable()) return;
  sendToSelf = flag;
  int value = flag ? 1 : 0;
  // A system that lacks the option (ENOPROTOOPT) is not treated as an error.
  if (SocketFunctions().setsockopt(descriptor, IPPROTO_IP, IP_MULTICAST_LOOP, &value,
                                   sizeof value) != 0 &&
      SocketErrno() != ENOPROTOOPT)
    SetErrnoError(SocketErrno());
}

void UDPSocketPosix::SetRouterHops(int32_t hops) {
  if (!OptionsSettable()) return;
  routerHops = hops;
  SocketLibrary& lib = SocketFunctions();
  int value = hops;
  // The result for unicast is ignored; only the multicast call below can raise an Error. Linux,
  // for one, refuses a unicast value of 0 but accepts 0 for multicast, where it keeps datagrams on
  // the host.
  lib.setsockopt(descriptor, IPPROTO_IP, IP_TTL, &value, sizeof value);
  if (lib.setsockopt(descriptor, IPPROTO_IP, IP_MULTICAST_TTL, &value, sizeof value) != 0 &&
      SocketErrno() != ENOPROTOOPT)
    SetErrnoError(SocketErrno());
}

string UDPSocketPosix::BroadcastAddress() {
  // Stays -1 when there is no owner to ask for an interface.
  int32_t index = -1;
  if (owner) ownerInterface->NetworkInterface(owner, &index);
  struct in_addr address;
  address.s_addr = NetworkInterfaceGetBroadcastAddress(index);
  return string(SocketFunctions().inet_ntoa(address));
}
