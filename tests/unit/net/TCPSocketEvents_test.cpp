// How a TCP socket delivers its events: their order, the error codes, the
// end of a connect, the hold, and handlers that close or free the socket.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>

#include "NetTestSupport.h"
#include "PoisonedBlocks.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"
#include "net/objects/SocketObject.h"

namespace {

class TCPSocketEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    OwnerEvents().clear();
    gOwnersFinalized = 0;
    gOwnerAbortsSending = false;
  }
  void TearDown() override {
    gOwnerEventHook = nullptr;
    ReleasePoisonedBlocks();
  }
};

std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

using ConnectFunction = decltype(SocketLibrary::connect);
using SockoptFunction = decltype(SocketLibrary::getsockopt);
using PeerNameFunction = decltype(SocketLibrary::getpeername);
using ReceiveFunction = decltype(SocketLibrary::recv);
using SocketFunction = decltype(SocketLibrary::socket);

ConnectFunction gRealConnect;
// A connect that always reports itself under way, so that the poll must
// find out how it ended.
int ConnectUnderWay(int fd, const struct sockaddr* to, socklen_t length) {
  int rc = gRealConnect(fd, to, length);
  if (rc == 0 || errno == EINPROGRESS) {
    errno = EINPROGRESS;
    return -1;
  }
  return rc;
}

// Sockets whose memory is kept until the test ends: freeing fills it with
// a pattern, so that a write after the free shows (and a call through the
// freed object would crash on the pattern).
constexpr unsigned char kFreed = 0xA5;

class PoisonedSocket : public TCPSocketPosix {
 public:
  using TCPSocketPosix::TCPSocketPosix;
  POISONED_ON_DELETE(kFreed)
};

bool UntouchedSinceFreed(const void* socket) { return UntouchedSinceDeleted(socket, kFreed); }

// A socket that counts its polls (a bystander on the poll list).
class CountingSocket : public TCPSocketPosix {
 public:
  CountingSocket() : TCPSocketPosix(nullptr, nullptr, &events) {}
  void Poll() override {
    ++polls;
    TCPSocketPosix::Poll();
  }
  LoggingDelegate events;
  int polls = 0;
};

// Waits for one byte from the client, then closes.
void WaitForClient(int fd) {
  char c;
  recv(fd, &c, 1, 0);
}

TEST_F(TCPSocketEvents, PendingEventsGoOutInTheirOrder) {
  LoggingDelegate events;
  TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, &events);
  socket->lastError = 106;
  socket->pending = SocketPendingEvents{true, true, true, true, false, true};
  socket->bytesSent = 7;
  socket->HandleEvents();
  EXPECT_EQ(events.log, (std::vector<std::string>{"Connected", "DataAvailable", "SendComplete",
                                                  "SendProgress 7 0", "Error 106"}));
  EXPECT_EQ(socket->eventBits, 1u | 2u | 4u | 8u | 32u);
  EXPECT_FALSE(socket->IsConnected());
  // Nothing left to send: SendComplete follows on the next call.
  EXPECT_TRUE(socket->pending.sendComplete);
  delete socket;
}

TEST_F(TCPSocketEvents, CodesSetDirectlyAreStoredAsTheyAreAndSystemErrorsTranslate) {
  const struct {
    bool fromErrno;
    int32_t given, stored;
  } cases[] = {
      {false, 102, 102}, {false, 103, 103}, {false, 106, 106}, {false, 100, 100},
      {true, ECONNREFUSED, 103}, {true, ECONNABORTED, 102}, {true, EADDRINUSE, 105},
      {true, EACCES, 107}, {true, ENOBUFS, 108}, {true, EHOSTUNREACH, EHOSTUNREACH},
  };
  for (const auto& c : cases) {
    OwnerEvents().clear();
    TestOwner* owner = NewTestOwner();
    bool raised = c.fromErrno ? owner->socket()->SetErrnoError(c.given)
                              : owner->socket()->SetError(c.given);
    EXPECT_TRUE(raised);
    EXPECT_EQ(owner->socket()->LastError(), c.stored) << c.given;
    EXPECT_EQ(owner->lastErrorCode, c.stored) << c.given;
    EXPECT_EQ(OwnerEvents(), std::vector<std::string>{"Error " + std::to_string(c.stored)});
    RuntimeUnlockObject(&owner->header);
  }
  OwnerEvents().clear();
  TestOwner* owner = NewTestOwner();
  EXPECT_FALSE(owner->socket()->SetError(0));
  EXPECT_TRUE(OwnerEvents().empty());
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, AConnectThatEndsInAnErrorReportsOnlyTheError) {
  LoopbackPeer peer(WaitForClient);
  gRealConnect = SocketFunctions().connect;
  SocketFunctionSwap<ConnectFunction> underWay(&SocketLibrary::connect, ConnectUnderWay);
  static SockoptFunction realSockopt = SocketFunctions().getsockopt;
  // The system reports the connect timed out, though the descriptor is
  // ready: readiness alone is no connection.
  SocketFunctionSwap<SockoptFunction> timedOut(
      &SocketLibrary::getsockopt,
      [](int fd, int level, int option, void* value, socklen_t* length) {
        if (level == SOL_SOCKET && option == SO_ERROR) {
          *(int*)value = ETIMEDOUT;
          return 0;
        }
        return realSockopt(fd, level, option, value, length);
      });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  EXPECT_TRUE(OwnerEvents().empty());
  ASSERT_TRUE(PollUntil([&] { return !OwnerEvents().empty(); }));
  EXPECT_EQ(OwnerEvents(), std::vector<std::string>{"Error 103"});
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, AConnectUnderWayHasNoRemoteAddressYetAndNoError) {
  LoopbackPeer peer(WaitForClient);
  gRealConnect = SocketFunctions().connect;
  SocketFunctionSwap<ConnectFunction> underWay(&SocketLibrary::connect, ConnectUnderWay);
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  {
    SocketFunctionSwap<PeerNameFunction> noPeerYet(
        &SocketLibrary::getpeername, [](int, struct sockaddr*, socklen_t*) {
          errno = ENOTCONN;
          return -1;
        });
    EXPECT_EQ(Text(owner->socket()->RemoteAddress()), "");
    EXPECT_TRUE(OwnerEvents().empty());
  }
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  EXPECT_EQ(Text(owner->socket()->RemoteAddress()), "127.0.0.1");
  owner->socket()->Write(string("x"));
  PollUntil([&] { return Has(OwnerEvents(), "SendComplete"); });
  owner->socket()->Close(false);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, HeldEventsWaitAndComeOnTheNextPollAfterTheRelease) {
  LoopbackPeer peer([](int fd) {
    WaitForClient(fd);
    SendAll(fd, "news", 4);
    WaitForClient(fd);
  });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  SocketHoldEvents();
  owner->socket()->Write(string("go"));
  ASSERT_TRUE(PollUntil([&] { return owner->socket()->BytesAvailable() == 4; }));
  for (int i = 0; i < 5; ++i) RuntimePollSockets(false);
  EXPECT_FALSE(Has(OwnerEvents(), "DataAvailable"));
  EXPECT_FALSE(Has(OwnerEvents(), "SendComplete"));
  EXPECT_TRUE(owner->socket()->pending.dataAvailable);
  // A delegate hears its events all the same.
  LoggingDelegate events;
  TCPSocketPosix* own = TCPSocketNew(nullptr, nullptr, &events);
  own->pending.dataAvailable = true;
  own->HandleEvents();
  EXPECT_EQ(events.log, std::vector<std::string>{"DataAvailable"});
  delete own;
  EXPECT_EQ(SocketReleaseEvents(), 0);
  RuntimePollSockets(false);
  EXPECT_TRUE(Has(OwnerEvents(), "DataAvailable"));
  EXPECT_TRUE(Has(OwnerEvents(), "SendProgress 2 0"));
  EXPECT_EQ(Text(owner->socket()->ReadAll()), "news");
  owner->socket()->Close(false);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, AnOwnerFreedInsideItsOwnHandlerGoesOnlyAfterTheEvents) {
  LoopbackPeer peer([](int fd) {
    SendAll(fd, "data", 4);
    WaitForClient(fd);
  });
  CountingSocket bystander;
  bystander.Listen(0);  // registered below the victim: polled after it
  TestOwner* owner = NewTestOwner();
  delete owner->socket();
  PoisonedSocket* socket = new PoisonedSocket(&owner->header, SocketObjectOwner(), nullptr);
  owner->core = socket;
  socket->Connect(string("127.0.0.1"), peer.port());
  int finalizedInHandler = -1;
  int polledBefore = 0;
  gOwnerEventHook = [&](TestOwner* o, const std::string& event) {
    if (event != "DataAvailable") return;
    // As the application would: close, then let go of its last reference.
    o->socket()->Close(false);
    RuntimeUnlockObject(&o->header);
    finalizedInHandler = gOwnersFinalized;
    polledBefore = bystander.polls;
  };
  ASSERT_TRUE(PollUntil([&] { return gOwnersFinalized == 1; }));
  EXPECT_EQ(finalizedInHandler, 0);
  EXPECT_EQ(OwnerEvents().back(), "Finalized");
  EXPECT_TRUE(UntouchedSinceFreed(socket));
  EXPECT_EQ(bystander.polls, polledBefore + 1);  // the walk went on
  EXPECT_EQ(SocketPollListCount(), 1);
  bystander.Close(false);
}

TEST_F(TCPSocketEvents, AnOwnerHeldOnlyByItsSocketGoesAfterTheErrorIsHandled) {
  LoopbackPeer peer([](int fd) { SendAll(fd, "x", 1); });
  TestOwner* owner = NewTestOwner();
  delete owner->socket();
  PoisonedSocket* socket = new PoisonedSocket(&owner->header, SocketObjectOwner(), nullptr);
  owner->core = socket;
  socket->Connect(string("127.0.0.1"), peer.port());
  RuntimeUnlockObject(&owner->header);  // the connection alone keeps it
  EXPECT_EQ(gOwnersFinalized, 0);
  ASSERT_TRUE(PollUntil([&] { return gOwnersFinalized == 1; }));
  ASSERT_GE(OwnerEvents().size(), 2u);
  EXPECT_EQ(OwnerEvents()[OwnerEvents().size() - 2], "Error 102");
  EXPECT_EQ(OwnerEvents().back(), "Finalized");
  EXPECT_TRUE(UntouchedSinceFreed(socket));
  EXPECT_EQ(SocketPollListCount(), 0);
}

TEST_F(TCPSocketEvents, ADelegateMayDeleteItsSocketInAHandler) {
  LoopbackPeer peer([](int fd) {
    SendAll(fd, "x", 1);
    WaitForClient(fd);
  });
  LoggingDelegate events;
  PoisonedSocket* socket = new PoisonedSocket(nullptr, nullptr, &events);
  bool deleted = false;
  events.after = [&](const std::string& event) {
    if (event == "DataAvailable" && !deleted) {
      deleted = true;
      delete socket;
    }
  };
  socket->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return deleted; }));
  RuntimePollSockets(false);
  EXPECT_TRUE(UntouchedSinceFreed(socket));
  EXPECT_EQ(events.log.back(), "DataAvailable");
  EXPECT_EQ(SocketPollListCount(), 0);
}

TEST_F(TCPSocketEvents, AbortingInSendProgressDropsTheRestAndSaysSoOnce) {
  LoopbackPeer peer(DrainUntilClosed);
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  gOwnerAbortsSending = true;
  owner->socket()->Write(string(std::string(8 << 20, 'z').c_str(), 8 << 20));
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "SendComplete(aborted)"); }));
  EXPECT_EQ(owner->socket()->BytesLeftToSend(), 0);
  gOwnerAbortsSending = false;
  OwnerEvents().clear();
  owner->socket()->Write(string("y"));
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "SendComplete"); }));
  EXPECT_FALSE(Has(OwnerEvents(), "SendComplete(aborted)"));
  owner->socket()->Close(false);
  RuntimeUnlockObject(&owner->header);
}

// Sends that the system takes whole go on with the next piece of the queue
// in the same poll; when one fails, what went out before it is reported
// ahead of the Error.
TEST_F(TCPSocketEvents, BytesSentBeforeAFailingSendAreReportedBeforeTheError) {
  LoopbackPeer peer(DrainUntilClosed);
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  static std::vector<size_t> offers;
  offers.clear();
  SocketFunctionSwap<decltype(SocketLibrary::send)> failSecond(
      &SocketLibrary::send, [](int, const void*, size_t n, int) {
        offers.push_back(n);
        if (offers.size() == 1) return (ssize_t)n;
        errno = ECONNRESET;
        return (ssize_t)-1;
      });
  owner->socket()->Write(string("abc"));  // copied into the queue
  owner->socket()->Write(string(std::string(100000, 'h').c_str(), 100000));  // held
  owner->socket()->Poll();  // one poll: both sends
  EXPECT_EQ(offers, (std::vector<size_t>{3, 100000}));
  EXPECT_EQ(OwnerEvents(), (std::vector<std::string>{"Connected", "SendProgress 3 100000",
                                                     "Error 102"}));
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, WritingToAPeerThatWentAwayIsError102NotASignal) {
  // At a socket file the first send after the peer's close fails with
  // EPIPE, which raises SIGPIPE unless the send says otherwise.
  ScratchFolder folder;
  std::string path = folder.Path("peer");
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  struct sockaddr_un at = {};
  at.sun_family = AF_UNIX;
  strcpy(at.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, (struct sockaddr*)&at, sizeof at), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  // The socket learns of the close only by sending.
  SocketFunctionSwap<ReceiveFunction> deaf(&SocketLibrary::recv, [](int, void*, size_t, int) {
    errno = EAGAIN;
    return (ssize_t)-1;
  });
  TestOwner* owner = NewTestOwner();
  owner->socket()->SetLocalPath(string(path.c_str()));
  owner->socket()->Connect(string(), 0);
  close(accept(listener, nullptr, nullptr));
  close(listener);
  owner->socket()->Write(string("after the close"));
  ASSERT_TRUE(PollUntil([&] { return owner->lastErrorCode != 0; }));
  EXPECT_EQ(owner->lastErrorCode, 102);
  EXPECT_TRUE(Has(OwnerEvents(), "Error 102"));
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketEvents, UrgentDataIsNoError) {
  static std::atomic<int> urgentSent{-1};
  urgentSent = -1;
  LoopbackPeer peer([](int fd) {
    SendAll(fd, "a", 1);
    urgentSent = send(fd, "!", 1, MSG_OOB) == 1 ? 1 : 0;
    SendAll(fd, "b", 1);
    WaitForClient(fd);
  });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  PollUntil([&] { return urgentSent >= 0 && (owner->socket()->BytesAvailable() >= 2 ||
                                             owner->lastErrorCode != 0); });
  if (urgentSent == 0) GTEST_SKIP() << "this system sends no urgent data";
  for (int i = 0; i < 20; ++i) RuntimePollSockets(false);
  EXPECT_EQ(owner->lastErrorCode, 0);
  EXPECT_TRUE(owner->socket()->IsConnected());
  EXPECT_EQ(Text(owner->socket()->ReadAll()), "ab");
  owner->socket()->Close(false);
  RuntimeUnlockObject(&owner->header);
}

// A socket made on a descriptor far above 1023 (where select could not
// watch it): a real socket moved there, which connects and reads.
int HighSocket(int domain, int type, int protocol) {
  int fd = socket(domain, type, protocol);
  if (fd < 0) return fd;
  int high = dup2(fd, 1500);
  close(fd);
  return high;
}

TEST_F(TCPSocketEvents, ADescriptorAbove1023IsWatchedLikeAnyOther) {
  struct rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= 1500) GTEST_SKIP() << "descriptor limit";
  struct rlimit raised = limit;
  if (raised.rlim_cur != RLIM_INFINITY && raised.rlim_cur <= 1500) raised.rlim_cur = 1501;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &raised), 0);
  {
    LoopbackPeer peer([](int fd) {
      WaitForClient(fd);
      SendAll(fd, "news", 4);
      WaitForClient(fd);
    });
    SocketFunctionSwap<SocketFunction> high(&SocketLibrary::socket, HighSocket);
    TestOwner* owner = NewTestOwner();
    owner->socket()->Connect(string("127.0.0.1"), peer.port());
    EXPECT_EQ(owner->socket()->GetHandle(), 1500);
    ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
    owner->socket()->Write(string("go"));
    ASSERT_TRUE(PollUntil([&] { return owner->socket()->BytesAvailable() == 4; }));
    owner->socket()->Close(false);
    RuntimeUnlockObject(&owner->header);
  }
  setrlimit(RLIMIT_NOFILE, &limit);
}

// A peer that sends without pause to an application that does not read:
// the queue stops growing near its limit (the kernel then holds the peer
// back), and reading lets the rest come.
TEST_F(TCPSocketEvents, APeerThatKeepsSendingIsHeldBackByABoundedQueue) {
  std::atomic<bool> stop{false};
  LoopbackPeer peer([&](int fd) {
    static char block[65536];
    while (!stop && send(fd, block, sizeof block, MSG_NOSIGNAL) > 0) {
    }
  });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  const int32_t limit = kTCPSocketReceiveQueueLimit;
  ASSERT_TRUE(PollUntil([&] { return owner->socket()->BytesAvailable() >= limit; }));
  PollUntil([] { return false; }, 1);  // a second of polls with the queue full
  int32_t held = owner->socket()->BytesAvailable();
  EXPECT_GE(held, limit);
  EXPECT_LE(held, limit + kTCPSocketBufferSize);
  EXPECT_EQ(owner->lastErrorCode, 0);

  string taken = owner->socket()->ReadAll();
  EXPECT_EQ(taken.Length(), held);
  ASSERT_TRUE(PollUntil([&] { return owner->socket()->BytesAvailable() >= limit; }));
  stop = true;
  owner->socket()->Close(false);
  RuntimeUnlockObject(&owner->header);
}

}  // namespace
