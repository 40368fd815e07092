// Flush and the end of sending: Flush returns on a socket that cannot send
// (it never spins), and an abort asked by SendProgress stops the bytes
// still queued from going out.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "NetTestSupport.h"
#include "net/core/SocketPollList.h"

namespace {

class TCPSocketFlush : public ::testing::Test {
 protected:
  void SetUp() override {
    OwnerEvents().clear();
    gOwnerAbortsSending = false;
  }
  void TearDown() override { gOwnerAbortsSending = false; }

  // A connected socket's owner, with a peer that counts what it receives.
  TestOwner* ConnectToCountingPeer() {
    mPeer.reset(new LoopbackPeer([this](int fd) {
      char buffer[65536];
      ssize_t n;
      while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) mReceived += n;
    }));
    TestOwner* owner = NewTestOwner();
    owner->socket()->Connect(string("127.0.0.1"), mPeer->port());
    EXPECT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Connected"); }));
    return owner;
  }
  // What the peer received once the owner's socket closed.
  long ReceivedAfterClose(TestOwner* owner) {
    owner->socket()->Close(false);
    mPeer->Join();
    RuntimeUnlockObject(&owner->header);
    return mReceived.load();
  }

  std::unique_ptr<LoopbackPeer> mPeer;
  std::atomic<long> mReceived{0};
};

TEST_F(TCPSocketFlush, ReturnsOnASocketThatIsNeitherConnectedNorConnecting) {
  TestOwner* owner = NewTestOwner();
  owner->socket()->Write(string("never sent"));
  owner->socket()->Flush();  // no descriptor, not on the poll list
  EXPECT_EQ(owner->socket()->BytesLeftToSend(), 0);

  // A connection that failed: off the poll list, with an error.
  owner->socket()->Connect(string("127.0.0.1"), ClosedPort());
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Error 103"); }));
  owner->socket()->Write(string("never sent either"));
  owner->socket()->Flush();
  EXPECT_EQ(owner->socket()->BytesLeftToSend(), 0);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketFlush, SendsEverythingOnAConnectedSocket) {
  TestOwner* owner = ConnectToCountingPeer();
  const int total = 3 << 20;
  owner->socket()->Write(string(std::string(total, 'f').c_str(), total));
  owner->socket()->Flush();
  EXPECT_EQ(owner->socket()->BytesLeftToSend(), 0);
  EXPECT_EQ(ReceivedAfterClose(owner), total);
}

TEST_F(TCPSocketFlush, NothingQueuedGoesOutAfterAnAbort) {
  TestOwner* owner = ConnectToCountingPeer();
  gOwnerAbortsSending = true;
  const int total = 32 << 20;
  owner->socket()->Write(string(std::string(total, 'a').c_str(), total));
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "SendComplete(aborted)"); }));
  // Polls after the abort send nothing more.
  for (int i = 0; i < 50; ++i) RuntimePollSockets(false);
  long received = ReceivedAfterClose(owner);
  EXPECT_GT(received, 0);
  EXPECT_LT(received, total / 2);
}

}  // namespace
