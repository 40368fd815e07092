// Flush and the end of sending: Flush returns on a socket that cannot send
// (it never spins), and an abort asked by SendProgress stops the bytes
// still queued from going out.
#include <gtest/gtest.h>

#include <atomic>

#include "NetTestSupport.h"
#include "net/core/SocketPollList.h"

namespace {

class TCPSocketFlush : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallTestOwnerHooks();
    OwnerEvents().clear();
    gOwnerAbortsSending = false;
  }
  void TearDown() override { gOwnerAbortsSending = false; }
};

TEST_F(TCPSocketFlush, ReturnsOnASocketThatIsNeitherConnectedNorConnecting) {
  TestOwner* owner = NewTestOwner();
  owner->socket->Write(string("never sent"));
  owner->socket->Flush();  // no descriptor, not on the poll list
  EXPECT_EQ(owner->socket->BytesLeftToSend(), 0);

  // A connection that failed: off the poll list, with an error.
  owner->socket->Connect(string("127.0.0.1"), ClosedPort());
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Error 103"); }));
  owner->socket->Write(string("never sent either"));
  owner->socket->Flush();
  EXPECT_EQ(owner->socket->BytesLeftToSend(), 0);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketFlush, SendsEverythingOnAConnectedSocket) {
  std::atomic<long> received{0};
  LoopbackPeer peer([&](int fd) {
    char buffer[65536];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) received += n;
  });
  TestOwner* owner = NewTestOwner();
  owner->socket->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Connected"); }));
  const int total = 3 << 20;
  owner->socket->Write(string(std::string(total, 'f').c_str(), total));
  owner->socket->Flush();
  EXPECT_EQ(owner->socket->BytesLeftToSend(), 0);
  owner->socket->Close(false);
  peer.Join();
  EXPECT_EQ(received.load(), total);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketFlush, NothingQueuedGoesOutAfterAnAbort) {
  std::atomic<long> received{0};
  LoopbackPeer peer([&](int fd) {
    char buffer[65536];
    ssize_t n;
    while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0) received += n;
  });
  TestOwner* owner = NewTestOwner();
  owner->socket->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "Connected"); }));
  gOwnerAbortsSending = true;
  const int total = 32 << 20;
  owner->socket->Write(string(std::string(total, 'a').c_str(), total));
  ASSERT_TRUE(PollUntil([] { return Has(OwnerEvents(), "SendComplete(aborted)"); }));
  // Polls after the abort send nothing more.
  for (int i = 0; i < 50; ++i) RuntimePollSockets(false);
  owner->socket->Close(false);
  peer.Join();
  EXPECT_GT(received.load(), 0);
  EXPECT_LT(received.load(), total / 2);
  RuntimeUnlockObject(&owner->header);
}

}  // namespace
