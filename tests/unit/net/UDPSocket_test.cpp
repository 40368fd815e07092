// The dialect's UDPSocket and Datagram objects on the loopback: datagrams
// exchanged with ports of the system's choice, several waiting, empty
// ones, refused writes and addresses, the options a binding sets, and the
// errno table of the UDP socket.
#include <arpa/inet.h>
#include <errno.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NetTestSupport.h"
#include "net/core/SocketLayer.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "net/objects/SocketObject.h"
#include "net/objects/UDPSocketObject.h"
#include "net/udp/UDPSocketPosix.h"
#include "objects/classes/DefinitionConverter.h"
#include "support/strings/String.h"

namespace {

// One log for every socket of a test, because the handlers are plain functions and capture
// nothing. Events of two sockets mix here in the order they fire, and SetUp empties the log before
// each test.
std::vector<std::string> gEvents;

void OnDataAvailable(RuntimeObject*) { gEvents.push_back("DataAvailable"); }
void OnSendComplete(RuntimeObject*, bool) { gEvents.push_back("SendComplete"); }
// The handler receives no error code, so it asks the object for its last one while the event is
// being handled.
void OnError(RuntimeObject* o) {
  gEvents.push_back("Error " + std::to_string(socketLastErrorCode(o)));
}

// A UDPSocket subclass whose handlers log its events.
RuntimeClass* LoggingUDPSocket() {
  // The static local builds the subclass on the first call, and later tests reuse the same class.
  // That works because its handlers keep no state except gEvents.
  static RuntimeClass* c = SubclassWithHandlers(UDPSocketClassDefinition(), "TestUDPSocket",
                                                {{"DataAvailable", (void*)OnDataAvailable},
                                                 {"SendComplete", (void*)OnSendComplete},
                                                 {"Error", (void*)OnError}});
  return c;
}

// Owns the UDPSocket objects the tests create. A test that fails an ASSERT returns early, yet its
// sockets are still unlocked in TearDown, so tests must not unlock them themselves.
class UDPSocketTest : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  void TearDown() override {
    for (RuntimeObject* o : mObjects) RuntimeUnlockObject(o);
  }

  // A UDPSocket object (released by the fixture), bound to a port of the
  // system's choice unless told otherwise.
  RuntimeObject* NewUDP(bool bind = true) {
    RuntimeObject* o = RuntimeNewObject(LoggingUDPSocket());
    mObjects.push_back(o);
    // For this class, connecting means binding. The port property is still 0, which lets the
    // system choose; Port() then tells the real number.
    if (bind) SocketConnect(o);
    return o;
  }

 private:
  std::vector<RuntimeObject*> mObjects;
};

// For storage that the caller has been given, such as a getter's result: the adopting string lets
// it go on return. Fields of a live object go through string(...) instead, as in ReadOne.
std::string Text(stringStorage* s) {
  string held = string::Adopt(s);
  // The explicit length keeps zero bytes inside the data. The flood test depends on it, as its
  // datagram number 0 starts with four of them.
  return std::string(held.CString(), (size_t)held.Length());
}

std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

// The bound port as the getter reports it, which differs from the object's port field when that is
// 0.
int32_t Port(RuntimeObject* o) { return SocketPortGetter(o, 0); }

// Gives the flood test the counters droppedDatagrams and receivedBytes, which it reads from the
// core behind the object.
UDPSocketPosix* Socket(RuntimeObject* o) {
  return dynamic_cast<UDPSocketPosix*>(SocketCoreOf(o));
}

struct Received {
  std::string address, data;
  int32_t port;
};

// Reads the oldest datagram as a Datagram object, then lets it go.
bool ReadOne(RuntimeObject* o, Received* got) {
  RuntimeObject* d = UDPReadDatagram(o, nullptr);
  // Null means that no datagram waits, and *got keeps its former contents. An empty datagram is
  // still an object, so it returns true with empty data.
  if (!d) return false;
  DatagramObject* fields = reinterpret_cast<DatagramObject*>(d);
  // The texts are copied into std::string before the unlock below, after which the fields may no
  // longer be used.
  got->address = Text(string(fields->address));
  got->data = Text(string(fields->data));
  got->port = fields->port;
  RuntimeUnlockObject(d);
  return true;
}

// Polls until at least this many datagrams are queued. A timeout is not reported here; the ReadOne
// that follows in the test fails instead.
void PollFor(RuntimeObject* o, int32_t packets) {
  PollUntil([&] { return PacketsAvailableGetter(o, 0) >= packets; }, 10);
}

// A plain datagram socket of the test on the loopback.
class RawPeer {
 public:
  RawPeer() {
    mFd = socket(AF_INET, SOCK_DGRAM, 0);
    struct sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof at;
    bind(mFd, (struct sockaddr*)&at, sizeof at);
    // The bind used port 0, so the address is read back to learn which port the system gave. This
    // overwrites the zero in at.sin_port.
    getsockname(mFd, (struct sockaddr*)&at, &length);
    mPort = ntohs(at.sin_port);
  }
  ~RawPeer() { close(mFd); }
  int port() const { return mPort; }
  void SendTo(int port, const std::string& bytes) {
    struct sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons((uint16_t)port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket is never connected, so one peer can send to any port. Empty bytes still send a
    // datagram, one of length 0.
    sendto(mFd, bytes.data(), bytes.size(), 0, (struct sockaddr*)&to, sizeof to);
  }
  // What arrives within a second; false when nothing does.
  bool Receive(std::string* bytes) {
    // The timeout bounds the recv, so a test can check that nothing arrives without hanging.
    struct timeval wait = {1, 0};
    setsockopt(mFd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[2048];
    ssize_t n = recv(mFd, buffer, sizeof buffer, 0);
    // Only a negative result means nothing came. 0 is an empty datagram and counts as received.
    if (n < 0) return false;
    bytes->assign(buffer, (size_t)n);
    return true;
  }

 private:
  int mFd = -1;
  int mPort = 0;
};

TEST_F(UDPSocketTest, TwoSocketsExchangeDatagramsThroughHostAndPortAddresses) {
  RuntimeObject* a = NewUDP();
  RuntimeObject* b = NewUDP();
  ASSERT_TRUE(SocketIsConnected(a) && SocketIsConnected(b));
  ASSERT_GT(Port(a), 0);
  ASSERT_NE(Port(a), Port(b));
  EXPECT_EQ(0, SocketFields(a)->port) << "binding to port 0 keeps the property";

  // With the datagram's own port at 0, the destination port is taken from the text after the
  // colon.
  std::string to = "127.0.0.1:" + std::to_string(Port(b));
  UDPSocketWrite(a, string(to.c_str()).Storage(), string("hello").Storage());
  EXPECT_EQ(0, UDPSocketPacketsLeftToSend(a, 0)) << "the datagram leaves inside Write";
  PollFor(b, 1);
  Received got;
  ASSERT_TRUE(ReadOne(b, &got));
  EXPECT_EQ("127.0.0.1", got.address);
  EXPECT_EQ(Port(a), got.port);
  EXPECT_EQ("hello", got.data);
  EXPECT_FALSE(ReadOne(b, &got)) << "nothing more waits";
  EXPECT_TRUE(Has(gEvents, "DataAvailable"));

  // A Datagram with a Port of its own goes there, the Address a bare host.
  RuntimeObject* d = RuntimeNewObject(DefinitionRuntimeClass(DatagramClassDefinition()));
  DatagramObject* fields = reinterpret_cast<DatagramObject*>(d);
  // The temporary string dies at the end of the statement, so its storage is extracted to stay
  // alive in the field. The Storage() passed to UDPSocketWrite above only has to last for that
  // call.
  fields->address = string("127.0.0.1").ExtractStringStorage();
  fields->data = string("back").ExtractStringStorage();
  fields->port = Port(a);
  UDPSocketWriteDatagram(b, d);
  RuntimeUnlockObject(d);
  PollFor(a, 1);
  ASSERT_TRUE(ReadOne(a, &got));
  EXPECT_EQ("back", got.data);
  EXPECT_EQ(Port(b), got.port);
}

TEST_F(UDPSocketTest, WaitingDatagramsAreReadOnePerPollOldestFirstEmptyOnesToo) {
  RuntimeObject* b = NewUDP();
  RawPeer peer;
  peer.SendTo(Port(b), "first");
  peer.SendTo(Port(b), "");
  peer.SendTo(Port(b), "third");
  // PollFor would not do here: it polls as often as it needs and would hide how many datagrams a
  // single poll takes.
  for (int32_t polls = 1; polls <= 3; ++polls) {
    // Loopback delivers later on a loaded machine: each poll waits until
    // a datagram is there to read.
    struct pollfd waiting = {SocketGetHandle(b), POLLIN, 0};
    // The system's poll only waits and reads nothing, so the datagram is still there for
    // socketPoll.
    ASSERT_EQ(1, poll(&waiting, 1, 60000)) << "datagram " << polls << " never came";
    socketPoll(b);
    EXPECT_EQ(polls, PacketsAvailableGetter(b, 0)) << "one datagram per poll";
  }
  Received got;
  const char* expected[] = {"first", "", "third"};
  for (const char* data : expected) {
    ASSERT_TRUE(ReadOne(b, &got));
    EXPECT_EQ(data, got.data);
    EXPECT_EQ(peer.port(), got.port);
  }
  // The empty datagram raises its event like the others, hence 3 and not 2.
  EXPECT_EQ(3, (int)std::count(gEvents.begin(), gEvents.end(), "DataAvailable"));
}

TEST_F(UDPSocketTest, WriteOnAnUnboundSocketIsError106AndQueuesNothing) {
  RuntimeObject* a = NewUDP(false);
  UDPSocketWrite(a, string("127.0.0.1:9").Storage(), string("lost").Storage());
  EXPECT_EQ(106, socketLastErrorCode(a));
  EXPECT_EQ(0, UDPSocketPacketsLeftToSend(a, 0));
  EXPECT_EQ(std::vector<std::string>{"Error 106"}, gEvents);
}

TEST_F(UDPSocketTest, AnAddressOrPortThatDoesNotParseIsAnErrorAndSendsNothing) {
  RawPeer peer;
  const std::string port = std::to_string(peer.port());
  // The two ports out of range would reach the peer if merely cut to 16 bits. With a peer at 5000,
  // 5000 + 65536 = 70536 and 5000 - 65536 = -60536 both become 5000.
  struct Case {
    std::string address;
    int32_t datagramPort;
  } cases[] = {
      {"127.0.0.1:" + port + ":1", 0},       // two colons: the Port property (0) and this text
      {"127.0.0.1:" + port, peer.port()},    // a Port of its own: the whole text as the host
      {"nowhere.invalid:" + port, 0},
      {"127.0.0.1.1:" + port, 0},
      {"127.0.0.1:" + std::to_string(peer.port() + 65536), 0},  // would wrap to the peer's
      {"127.0.0.1", peer.port() - 65536},
  };
  for (const Case& c : cases) {
    gEvents.clear();
    // Each case needs a fresh socket, since the error of the case before has ended its binding.
    RuntimeObject* a = NewUDP();
    RuntimeObject* d = RuntimeNewObject(DefinitionRuntimeClass(DatagramClassDefinition()));
    DatagramObject* fields = reinterpret_cast<DatagramObject*>(d);
    fields->address = string(c.address.c_str()).ExtractStringStorage();
    fields->data = string("x").ExtractStringStorage();
    fields->port = c.datagramPort;
    UDPSocketWriteDatagram(a, d);
    RuntimeUnlockObject(d);
    EXPECT_EQ(std::vector<std::string>{"Error 103"}, gEvents) << c.address;
    EXPECT_FALSE(SocketIsConnected(a)) << "an error ends the binding";
    EXPECT_EQ(0, UDPSocketPacketsLeftToSend(a, 0));
  }
  std::string got;
  // One wait after the loop covers all the cases: a datagram sent by any of them would be waiting
  // in the peer's buffer.
  EXPECT_FALSE(peer.Receive(&got)) << got;
}

TEST_F(UDPSocketTest, SendCompleteWaitsForAPollThatFindsWork) {
  RuntimeObject* a = NewUDP();
  RawPeer peer;
  UDPSocketWrite(a, string(("127.0.0.1:" + std::to_string(peer.port())).c_str()).Storage(),
                 string("ping").Storage());
  std::string got;
  // This proves the datagram has left. The peer sends nothing back, so the polls below find
  // nothing to read on a.
  ASSERT_TRUE(peer.Receive(&got));
  EXPECT_EQ("ping", got);
  for (int i = 0; i < 3; ++i) socketPoll(a);
  EXPECT_TRUE(gEvents.empty()) << "no poll found work";
  // Equality, not a bit test: SendComplete is the only event pending, and the idle polls have
  // neither delivered nor lost it.
  EXPECT_EQ((uint32_t)kSocketEventSendComplete, socketGetEvents(a)) << "still pending";
}

TEST_F(UDPSocketTest, BindingSetsBroadcastLoopbackAndHopsAndTheSettersChangeThem) {
  RuntimeObject* a = NewUDP(false);
  UDPSocketObject* fields = reinterpret_cast<UDPSocketObject*>(a);
  EXPECT_EQ(1, fields->routerHops);
  EXPECT_EQ(1, fields->sendToSelf);
  // Written straight to the fields, bypassing the setters, so only the binding can bring 7 and 0
  // to the descriptor.
  fields->routerHops = 7;
  fields->sendToSelf = 0;
  SocketConnect(a);
  ASSERT_GE(SocketGetHandle(a), 0);
  // Asks for the handle on each call, so after the second binding it reads the new descriptor. If
  // getsockopt fails, value stays -1, which no check expects.
  auto option = [a](int level, int name) {
    int value = -1;
    socklen_t length = sizeof value;
    getsockopt(SocketGetHandle(a), level, name, &value, &length);
    return value;
  };
  EXPECT_EQ(1, option(SOL_SOCKET, SO_BROADCAST));
  EXPECT_EQ(0, option(IPPROTO_IP, IP_MULTICAST_LOOP));
  EXPECT_EQ(7, option(IPPROTO_IP, IP_TTL));
  EXPECT_EQ(7, option(IPPROTO_IP, IP_MULTICAST_TTL));
  UDPSocketSetLoopback(a, 0, true);
  UDPSocketRouterHops(a, 0, 3);
  EXPECT_EQ(1, option(IPPROTO_IP, IP_MULTICAST_LOOP));
  EXPECT_EQ(3, option(IPPROTO_IP, IP_MULTICAST_TTL));
  EXPECT_EQ(3, fields->routerHops);
  EXPECT_TRUE(gEvents.empty());

  // Binding again makes a new descriptor with the properties' options.
  SocketConnect(a);
  // The options are now 3 and 1, not the 7 and 0 of the first binding, so the setters must have
  // updated the properties as well as the old descriptor.
  EXPECT_TRUE(SocketIsConnected(a));
  EXPECT_EQ(3, option(IPPROTO_IP, IP_MULTICAST_TTL));
  EXPECT_EQ(1, option(IPPROTO_IP, IP_MULTICAST_LOOP));
  struct in_addr broadcast;
  // The broadcast address depends on the machine, so the expected text is computed here rather
  // than written out.
  broadcast.s_addr = NetworkInterfaceGetBroadcastAddress(-1);
  EXPECT_EQ(std::string(inet_ntoa(broadcast)), Text(UDPSocketGetBroadcast(a, 0)));
  socketClose(a);
  EXPECT_EQ(-1, SocketGetHandle(a));
  EXPECT_FALSE(SocketIsConnected(a));
}

TEST_F(UDPSocketTest, OptionsOfASocketWithoutAPortDoNothing) {
  RuntimeObject* a = NewUDP(false);
  UDPSocketSetLoopback(a, 0, false);
  UDPSocketRouterHops(a, 0, 9);
  EXPECT_TRUE(gEvents.empty());
  // The property starts at 1, so 0 shows that the setter stored the value even with no descriptor
  // to apply it to. Joining a group, by contrast, needs the binding and reports 106.
  EXPECT_EQ(0, reinterpret_cast<UDPSocketObject*>(a)->sendToSelf) << "the property keeps it";
  EXPECT_FALSE(SocketJoinMulticastGroup(a, string("239.1.2.3").Storage()));
  EXPECT_EQ(std::vector<std::string>{"Error 106"}, gEvents);
}

struct Membership {
  int option;
  struct ip_mreq request;
};
// Global because RecordMembership is installed as a plain function pointer and cannot carry state.
std::vector<Membership> gMemberships;

// Stands in for setsockopt: group requests are recorded and answered with success, so the test
// does not depend on the machine's multicast support. Other options go on to the system.
int RecordMembership(int fd, int level, int option, const void* value, socklen_t length) {
  if (level == IPPROTO_IP && (option == IP_ADD_MEMBERSHIP || option == IP_DROP_MEMBERSHIP)) {
    Membership m = {option, {}};
    // A request of another size is recorded with zeros, which makes the address check in the test
    // fail rather than reading past the value.
    if (length == sizeof m.request) memcpy(&m.request, value, sizeof m.request);
    gMemberships.push_back(m);
    return 0;
  }
  // Calls the system function directly. Going through the SocketLibrary entry would come back here
  // without end.
  return setsockopt(fd, level, option, value, length);
}

TEST_F(UDPSocketTest, JoinAndLeaveAskForTheGroupOnTheAnyInterface) {
  RuntimeObject* a = NewUDP();
  gMemberships.clear();
  SocketFunctionSwap<int (*)(int, int, int, const void*, socklen_t)> swap(
      &SocketLibrary::setsockopt, RecordMembership);
  EXPECT_TRUE(SocketJoinMulticastGroup(a, string("239.1.2.3").Storage()));
  SocketLeaveMulticastGroup(a, string("239.1.2.3").Storage());
  ASSERT_EQ(2u, gMemberships.size());
  EXPECT_EQ(IP_ADD_MEMBERSHIP, gMemberships[0].option);
  EXPECT_EQ(IP_DROP_MEMBERSHIP, gMemberships[1].option);
  // Both sides are in network byte order, so they compare without conversion.
  EXPECT_EQ(inet_addr("239.1.2.3"), gMemberships[0].request.imr_multiaddr.s_addr);
  EXPECT_EQ(0u, gMemberships[0].request.imr_interface.s_addr);
}

TEST_F(UDPSocketTest, AUsedPortIsError105) {
  RawPeer peer;
  // Left unbound so that the peer's port can be set before the one binding attempt. The peer holds
  // that port until the test ends.
  RuntimeObject* a = NewUDP(false);
  SocketPortSetter(a, 0, peer.port());
  SocketConnect(a);
  EXPECT_EQ(std::vector<std::string>{"Error 105"}, gEvents);
  EXPECT_FALSE(SocketIsConnected(a));
  EXPECT_EQ(-1, SocketGetHandle(a)) << "the descriptor is closed";
}

TEST_F(UDPSocketTest, ErrnoValuesMapByTheUDPTable) {
  struct Case {
    int err;
    int32_t code;
  } cases[] = {{EPERM, 107},       {EACCES, 107},     {EADDRNOTAVAIL, 107},
               {ENETUNREACH, 103}, {ENOTCONN, 103},   {ETIMEDOUT, 103},
               {ECONNREFUSED, 103}, {ENOMEM, 108},    {ENFILE, 108},
               {ENOBUFS, 108},     {EPIPE, 102},      {ECONNABORTED, 102},
               {EADDRINUSE, 105},  {ENOENT, ENOENT},  {ECONNRESET, ECONNRESET},
               {ENETRESET, ENETRESET}};
  // The last three rows expect the errno itself: values outside the table pass through unchanged.
  // ECONNRESET is one of them, although ECONNABORTED becomes 102.
  for (const Case& c : cases) EXPECT_EQ(c.code, UDPSocketErrorFromErrno(c.err)) << c.err;
}

// A peer that sends while the application reads nothing: the queue keeps
// the first datagrams up to its bound, in bytes or in count, drops the rest
// and counts them, and takes new ones once the application has read.
TEST_F(UDPSocketTest, AFloodIsHeldToTheQueuesBoundsAndWhatComesPastIsDropped) {
  // One row per limit. Large datagrams reach the byte bound first, and the division rounds down: a
  // bound of 1000000 bytes, say, would hold 16 of 60000, since 17 need 1020000. Four-byte ones
  // reach the count bound first.
  struct Bound {
    const char* name;
    size_t size;     // of each datagram
    int32_t sent;    // datagrams
    int32_t batch;   // sent before the socket takes them: the system keeps all
    int32_t held;
  } bounds[] = {{"bytes", 60000, 100, 1, (int32_t)(kUDPReceiveQueueBytes / 60000)},
                {"count", 4, (int32_t)kUDPReceiveQueueDatagrams + 100, 32,
                 (int32_t)kUDPReceiveQueueDatagrams}};
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.name);
    RuntimeObject* b = NewUDP();
    UDPSocketPosix* s = Socket(b);
    RawPeer peer;
    // The first four bytes carry the number, so the size must be at least 4; the "count" row has
    // exactly that.
    auto numbered = [&](int32_t n) {
      std::string bytes(bound.size, 'x');
      memcpy(&bytes[0], &n, 4);
      return bytes;
    };
    // Queued plus dropped equals everything taken from the system only while the test reads
    // nothing. Each ReadOne lowers the sum by one.
    auto taken = [&] { return PacketsAvailableGetter(b, 0) + (int32_t)s->droppedDatagrams; };
    // Polls as each datagram comes, until the socket has taken n of them.
    auto take = [&](int32_t n) {
      while (taken() < n) {
        struct pollfd waiting = {SocketGetHandle(b), POLLIN, 0};
        if (poll(&waiting, 1, 60000) != 1) return false;
        socketPoll(b);
      }
      // The loop ends at n or beyond, so the equality also catches a datagram counted twice.
      return taken() == n;
    };
    // The inner loop advances n, and min shortens the last batch. Waiting for each batch to be
    // taken keeps the system's own buffer from overflowing, which would lose datagrams that the
    // socket never counts.
    for (int32_t n = 0; n < bound.sent;) {
      int32_t batchEnd = std::min(bound.sent, n + bound.batch);
      for (; n < batchEnd; ++n) peer.SendTo(Port(b), numbered(n));
      ASSERT_TRUE(take(n)) << "taken " << taken() << " of " << n;
    }
    EXPECT_EQ(bound.held, PacketsAvailableGetter(b, 0));
    EXPECT_EQ((uint32_t)(bound.sent - bound.held), s->droppedDatagrams);
    // Not an equality: a remainder smaller than one datagram can stay unused.
    EXPECT_LE(s->receivedBytes, kUDPReceiveQueueBytes);

    // One read makes room for one more.
    Received got;
    ASSERT_TRUE(ReadOne(b, &got));
    EXPECT_EQ(numbered(0), got.data);
    peer.SendTo(Port(b), numbered(bound.sent));
    // The target is bound.sent again, not one more: the read took the sum down by one and the new
    // datagram brings it back. With 100 sent, it goes 100, 99, 100.
    ASSERT_TRUE(take(bound.sent));
    EXPECT_EQ(bound.held, PacketsAvailableGetter(b, 0));
    int32_t expected = 1;
    while (ReadOne(b, &got)) {
      // With 16 held and 100 sent, number 0 is already read, so 1 to 15 follow and the sixteenth
      // read gives number 100, the late one. Numbers 16 to 99 were dropped.
      EXPECT_EQ(numbered(expected == bound.held ? bound.sent : expected), got.data);
      ++expected;
    }
    EXPECT_EQ(bound.held + 1, expected);
    // Reading gives back the bytes of each datagram, so an empty queue counts exactly 0.
    EXPECT_EQ(0u, s->receivedBytes);
  }
}

TEST_F(UDPSocketTest, NilObjectsAnswerEmptyValues) {
  UDPSocketWrite(nullptr, nullptr, nullptr);
  UDPSocketWriteDatagram(nullptr, nullptr);
  EXPECT_EQ(nullptr, UDPReadDatagram(nullptr, nullptr));
  EXPECT_FALSE(SocketJoinMulticastGroup(nullptr, nullptr));
  SocketLeaveMulticastGroup(nullptr, nullptr);
  UDPSocketSetLoopback(nullptr, 0, true);
  UDPSocketRouterHops(nullptr, 0, 1);
  EXPECT_EQ(0, PacketsAvailableGetter(nullptr, 0));
  EXPECT_EQ(0, UDPSocketPacketsLeftToSend(nullptr, 0));
  EXPECT_EQ(nullptr, UDPSocketGetBroadcast(nullptr, 0));
  EXPECT_FALSE(UDPSocketObjectBind(nullptr));
  RuntimeObject* a = NewUDP(false);
  EXPECT_EQ(nullptr, UDPReadDatagram(a, nullptr)) << "nothing received";
  // The socket is unbound too, yet no Error 106 is logged: a null datagram is ignored before the
  // binding matters.
  UDPSocketWriteDatagram(a, nullptr);
  EXPECT_TRUE(gEvents.empty());
}

}  // namespace
