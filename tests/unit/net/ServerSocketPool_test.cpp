// A ServerSocket's listener and its pool: the first fill, refills in steps
// of ten, a handler that keeps answering nil, hand-offs up to the limit,
// returned connections, and the listener's close.
#include <gtest/gtest.h>

#include "NetTestSupport.h"
#include "net/core/SocketPollList.h"
#include "net/objects/ServerSocketObject.h"
#include "net/tcp/TCPSocketPool.h"
#include "../builtins/ValueClassTestSupport.h"

namespace {

int gAddSocketCalls;
// How many more AddSocket calls answer a socket; after that, nil.
int gSocketsToGive;
std::vector<std::string> gServerErrors;

RuntimeObject* OnAddSocket(RuntimeObject*) {
  ++gAddSocketCalls;
  if (gSocketsToGive <= 0) return nullptr;
  --gSocketsToGive;
  return &NewTestOwner()->header;
}

void OnServerError(RuntimeObject*, int32_t code) {
  gServerErrors.push_back("Error " + std::to_string(code));
}

// A ServerSocket subclass whose AddSocket answers new test owners.
RuntimeClass* ServerClass() {
  static RuntimeClass* c = SubclassWithHandlers(
      ServerSocketClassDefinition(), "TestServerSocket",
      {{"AddSocket", (void*)OnAddSocket}, {"Error", (void*)OnServerError}});
  return c;
}

class ServerSocketPool : public ::testing::Test {
 protected:
  void SetUp() override {
    OwnerEvents().clear();
    gOwnersFinalized = 0;
    gAddSocketCalls = 0;
    gSocketsToGive = 1 << 30;
    gServerErrors.clear();
  }
  void TearDown() override {
    if (mServer) RuntimeUnlockObject(&mServer->header);
    EXPECT_EQ(SocketPollListCount(), 0);
  }

  // A listening server (at least two sockets waiting, one connection at a
  // time) on a port of the system's choice, its first fill done.
  TCPSocketPosix* Listen() {
    mServer = ServerSocketFields(RuntimeNewObject(ServerClass()));
    mServer->minimumSocketsAvailable = 2;
    mServer->maximumSocketsConnected = 1;
    mServer->socket->Listen(0);
    EXPECT_TRUE(mServer->socket->poolListener);
    RuntimePollSockets(false);
    return mServer->socket;
  }
  int32_t Port() { return mServer->socket->GetLocalPort(); }
  TCPSocketPool* Pool() { return mServer->socket->serverPool; }

  ServerSocketObject* mServer = nullptr;
};

int ConnectedEvents() {
  int n = 0;
  for (const std::string& e : OwnerEvents()) n += e == "Connected";
  return n;
}

// A peer's end of a connection the listener dropped reads end of file.
bool DroppedByPeer(int fd) {
  char c;
  return recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

TEST_F(ServerSocketPool, FirstFillAsksForMinimumPlusTenAndKeepsThemPolled) {
  Listen();
  EXPECT_EQ(gAddSocketCalls, 12);
  ASSERT_EQ(Pool()->pool.Count(), 12u);
  EXPECT_TRUE(Pool()->filled);
  for (uint32_t i = 0; i < Pool()->pool.Count(); ++i) {
    TestOwner* pooled = (TestOwner*)Pool()->pool[i];
    EXPECT_TRUE(pooled->socket()->ownerLocked);
    EXPECT_TRUE(SocketPollListContains(pooled->socket()));
    EXPECT_EQ(RefCount(pooled), 1);  // the pool's, now the socket's hold
  }
  // Enough in the pool: later polls ask for nothing.
  RuntimePollSockets(false);
  EXPECT_EQ(gAddSocketCalls, 12);
  mServer->socket->Close(false);
  EXPECT_EQ(gOwnersFinalized, 12);
}

TEST_F(ServerSocketPool, RefillsInStepsOfTenUntilTheMinimumIsMet) {
  Listen();
  Pool()->minimumAvailable = 30;  // 12 waiting: two rounds bring 32
  mServer->socket->pending.poolRefill = true;
  RuntimePollSockets(false);
  EXPECT_EQ(gAddSocketCalls, 32);
  EXPECT_FALSE(mServer->socket->pending.poolRefill);
  mServer->socket->Close(false);
}

TEST_F(ServerSocketPool, AHandlerThatKeepsAnsweringNilCostsOneRoundPerPoll) {
  gSocketsToGive = 0;
  // Each nil answer raises NilObjectException in the application.
  std::vector<RaisedException> raised = ExceptionsRaisedBy([&] { Listen(); });
  EXPECT_EQ(gAddSocketCalls, 12);  // the first fill asks once for each
  ASSERT_EQ(raised.size(), 12u);
  EXPECT_EQ(raised[0].className, "NilObjectException");
  EXPECT_EQ(Pool()->pool.Count(), 0u);
  mServer->socket->pending.poolRefill = true;
  for (int poll = 1; poll <= 3; ++poll) {
    raised = ExceptionsRaisedBy([] { RuntimePollSockets(false); });
    EXPECT_EQ(gAddSocketCalls, 12 + 10 * poll);
    EXPECT_EQ(raised.size(), 10u);
    EXPECT_TRUE(mServer->socket->pending.poolRefill);
  }
  // Once the handler answers again, the pool fills and the refill ends.
  gSocketsToGive = 100;
  RuntimePollSockets(false);
  EXPECT_EQ(Pool()->pool.Count(), 10u);
  EXPECT_FALSE(mServer->socket->pending.poolRefill);
  mServer->socket->Close(false);
}

TEST_F(ServerSocketPool, HandsOffUpToTheLimitAndTakesClosedConnectionsBack) {
  Listen();
  int first = ConnectBlocking(Port());
  ASSERT_TRUE(PollUntil([] { return ConnectedEvents() == 1; }));
  ASSERT_EQ(Pool()->active.Count(), 1u);
  TestOwner* firstOwner = (TestOwner*)Pool()->active[0];
  EXPECT_EQ(firstOwner->socket()->acceptingListener, mServer->socket);
  EXPECT_EQ(Pool()->pool.Count(), 11u);
  EXPECT_EQ(Pool()->connectionsRemaining, 0);

  // The limit is reached: the next client is dropped without an event.
  int second = ConnectBlocking(Port());
  ASSERT_TRUE(PollUntil([&] { return DroppedByPeer(second); }));
  EXPECT_EQ(ConnectedEvents(), 1);
  EXPECT_EQ(Pool()->pool.Count(), 11u);

  // The first connection ends: it is given back, and the next client is
  // accepted.
  close(first);
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Error 102"); }));
  EXPECT_EQ(Pool()->active.Count(), 0u);
  EXPECT_EQ(Pool()->connectionsRemaining, 1);
  int third = ConnectBlocking(Port());
  ASSERT_TRUE(PollUntil([] { return ConnectedEvents() == 2; }));
  ASSERT_EQ(Pool()->active.Count(), 1u);
  TestOwner* thirdOwner = (TestOwner*)Pool()->active[0];
  RuntimeLockObject(&thirdOwner->header);

  // The listener closes: the waiting sockets go, the connection stays.
  int finalizedBefore = gOwnersFinalized;
  mServer->socket->Close(false);
  mServer->socket->Reset(true);
  EXPECT_EQ(gOwnersFinalized - finalizedBefore, 10);
  EXPECT_TRUE(thirdOwner->socket()->IsConnected());
  EXPECT_EQ(thirdOwner->socket()->acceptingListener, nullptr);
  EXPECT_TRUE(SendAll(third, "hi", 2));
  ASSERT_TRUE(PollUntil([&] { return thirdOwner->socket()->BytesAvailable() == 2; }));
  EXPECT_EQ(Pool()->pool.Count(), 0u);  // a new, empty pool

  // Its later close gives nothing back to anyone.
  thirdOwner->socket()->Close(false);
  RuntimeUnlockObject(&thirdOwner->header);
  close(second);
  close(third);
  EXPECT_TRUE(gServerErrors.empty());
}

TEST_F(ServerSocketPool, ASocketClosedWhileItWaitsLeavesThePool) {
  Listen();
  TestOwner* closed = (TestOwner*)Pool()->pool[11];  // the next to be handed out
  RuntimeLockObject(&closed->header);                // the application keeps it
  closed->socket()->Close(false);
  EXPECT_EQ(Pool()->pool.Count(), 11u);
  EXPECT_EQ(RefCount(closed), 1);  // the pool's hold went with the close
  int client = ConnectBlocking(Port());
  ASSERT_TRUE(PollUntil([] { return ConnectedEvents() == 1; }));
  ASSERT_EQ(Pool()->active.Count(), 1u);
  EXPECT_NE(Pool()->active[0], &closed->header);
  EXPECT_FALSE(closed->socket()->IsConnected());
  RuntimeUnlockObject(&closed->header);
  mServer->socket->Close(false);
  close(client);
  // The connection handed out sees its client go.
  ASSERT_TRUE(PollUntil([] { return SocketPollListCount() == 0; }));
}

TEST_F(ServerSocketPool, AListenerErrorGoesToTheServer) {
  TCPSocketPosix* listener = Listen();
  listener->SetError(105);
  ASSERT_EQ(gServerErrors.size(), 1u);
  EXPECT_EQ(gServerErrors[0], "Error 105");
  EXPECT_EQ(mServer->lastErrorCode, 105);
  EXPECT_FALSE(SocketPollListContains(listener));
  // The close after the error took the waiting sockets with it.
  EXPECT_EQ(gOwnersFinalized, 12);
}

}  // namespace
