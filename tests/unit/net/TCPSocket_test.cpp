// TCP sockets against real peers on 127.0.0.1 and at socket files: connect,
// transfer, the peer's close, refusal, listening, local mode.
#include <errno.h>
#include <fcntl.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "NetTestSupport.h"
#include "net/core/SocketLayer.h"
#include "net/core/SocketPollList.h"

namespace {

class TCPSocketTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OwnerEvents().clear();
  }
  void TearDown() override { gOwnerEventHook = nullptr; }
};

std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

std::string Pattern(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    bytes[i] = (char)(x >> 16);
  }
  return bytes;
}

TEST_F(TCPSocketTest, FiveMegabytesGoOutInReportedPiecesAndComeBackExact) {
  LoopbackPeer peer(EchoUntilClosed);
  TestOwner* owner = NewTestOwner();
  TCPSocketPosix* socket = owner->socket();
  socket->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  // The socket asked for large buffers, and receives as much at once.
  int sendBuffer = 0;
  socklen_t length = sizeof sendBuffer;
  getsockopt(socket->GetHandle(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, &length);
  EXPECT_GT(sendBuffer, 65536);
  EXPECT_GT(socket->receiveChunk, 8192);
  const std::string data = Pattern(5 * 1024 * 1024);
  // Written in pieces short and long: short ones are copied into the queue,
  // long ones held as they are, and the bytes keep their order.
  const size_t pieces[] = {3, 70000, 300, 1048579, 65536, 1, 2000000};
  for (size_t at = 0, i = 0; at < data.size(); ++i) {
    size_t n = std::min(pieces[i % 7], data.size() - at);
    socket->Write(string(data.data() + at, (int32_t)n));
    at += n;
  }
  EXPECT_EQ(socket->BytesLeftToSend(), (int32_t)data.size());
  std::string echoed;
  gOwnerEventHook = [&](TestOwner*, const std::string& event) {
    if (event == "DataAvailable") echoed += Text(socket->ReadAll());
  };
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "SendComplete"); }));
  ASSERT_TRUE(PollUntil([&] { return echoed.size() >= data.size(); }));
  EXPECT_TRUE(echoed == data);

  // The SendProgress pieces add up to everything written, the bytes left
  // falling to 0 just before SendComplete.
  uint64_t sum = 0;
  int reports = 0;
  std::string lastProgress;
  for (const std::string& e : OwnerEvents()) {
    unsigned long sent, left;
    if (sscanf(e.c_str(), "SendProgress %lu %lu", &sent, &left) == 2) {
      sum += sent;
      ++reports;
      lastProgress = e;
    }
  }
  EXPECT_EQ(sum, data.size());
  EXPECT_GT(reports, 1);
  EXPECT_EQ(lastProgress.substr(lastProgress.rfind(' ')), " 0");
  EXPECT_EQ(OwnerEvents().front(), "Connected");
  EXPECT_EQ(socket->BytesLeftToSend(), 0);
  EXPECT_EQ(Text(socket->RemoteAddress()), "127.0.0.1");
  EXPECT_EQ(socket->LastError(), 0);
  socket->Close(false);
  RuntimeUnlockObject(&owner->header);
}

// What was received, read whole and in part. A chunk that holds all of it
// becomes the string itself: the string keeps its bytes while the queue
// goes on receiving into a chunk of its own.
TEST_F(TCPSocketTest, ReadsOfAWholeChunkAPartAndSeveralChunksGiveTheBytesReceived) {
  TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, nullptr);
  MemoryManager& queue = socket->receiveQueue;
  const std::string first = Pattern(700000), second = Pattern(1500000).substr(3);

  MemoryManagerAppend(&queue, first.data(), (uint32_t)first.size());
  EXPECT_EQ(Text(socket->Lookahead()), first);
  string whole = socket->ReadAll();
  EXPECT_EQ(socket->BytesAvailable(), 0);
  ASSERT_EQ(Text(whole), first);
  EXPECT_EQ(0, whole.CString()[whole.Length()]);
  EXPECT_EQ(255, whole.PString()[0]);
  // Received again into the node that gave its chunk away.
  MemoryManagerAppend(&queue, second.data(), 800000);
  string next = socket->ReadAll();
  EXPECT_EQ(Text(next), second.substr(0, 800000));
  EXPECT_EQ(Text(whole), first);
  whole.SetEncoding(kEncodingUTF16);  // a second ending zero fits behind the text
  EXPECT_EQ(Text(whole), first);
  // Read as bytes: UTF-16 text in a record starts at an odd address.
  EXPECT_EQ(0, whole.CString()[whole.Length()]);
  EXPECT_EQ(0, whole.CString()[whole.Length() + 1]);
  *whole.MutableChar(0) = 'X';
  EXPECT_EQ('X', whole.CString()[0]);
  EXPECT_EQ(Text(whole).substr(1), first.substr(1));

  // A part, then the rest (which no longer starts the chunk).
  MemoryManagerAppend(&queue, first.data(), (uint32_t)first.size());
  EXPECT_EQ(Text(socket->Read(1000)), first.substr(0, 1000));
  EXPECT_EQ(Text(socket->ReadAll()), first.substr(1000));
  // Across two chunks, and a few bytes.
  MemoryManagerAppend(&queue, second.data(), (uint32_t)second.size());
  EXPECT_EQ(Text(socket->ReadAll()), second);
  MemoryManagerAppend(&queue, "abc", 3);
  EXPECT_EQ(Text(socket->ReadAll()), "abc");
  EXPECT_EQ(socket->ReadAll().Length(), 0);
  EXPECT_EQ(Text(next), second.substr(0, 800000));
  delete socket;
}

TEST_F(TCPSocketTest, ThePeersCloseIsError102AndTheBytesStayReadable) {
  LoopbackPeer peer([](int fd) { SendAll(fd, "hello", 5); });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), peer.port());
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Error 102"); }));
  EXPECT_EQ(owner->lastErrorCode, 102);
  EXPECT_EQ(owner->socket()->LastError(), 102);
  EXPECT_TRUE(Has(OwnerEvents(), "DataAvailable"));
  EXPECT_FALSE(owner->socket()->IsConnected());
  EXPECT_EQ(owner->socket()->GetHandle(), -1);  // closed after the Error
  EXPECT_EQ(SocketPollListCount(), 0);
  EXPECT_EQ(RefCount(owner), 1);  // the socket let its owner go
  EXPECT_EQ(Text(owner->socket()->Read(3)), "hel");
  EXPECT_EQ(Text(owner->socket()->Lookahead()), "lo");
  EXPECT_EQ(Text(owner->socket()->Read(-1)), "lo");
  EXPECT_EQ(owner->socket()->BytesAvailable(), 0);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketTest, AClosedPortIsError103WithoutConnected) {
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("127.0.0.1"), ClosedPort());
  ASSERT_TRUE(PollUntil([&] { return !OwnerEvents().empty(); }));
  EXPECT_EQ(OwnerEvents(), std::vector<std::string>{"Error 103"});
  EXPECT_EQ(owner->lastErrorCode, 103);
  EXPECT_EQ(SocketPollListCount(), 0);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketTest, AnAddressThatCannotBeFoundIsError103) {
  SocketFunctionSwap<struct hostent* (*)(const char*)> noHost(
      &SocketLibrary::gethostbyname, [](const char*) { return (struct hostent*)nullptr; });
  TestOwner* owner = NewTestOwner();
  owner->socket()->Connect(string("nowhere"), 80);
  EXPECT_EQ(OwnerEvents(), std::vector<std::string>{"Error 103"});
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketTest, AListeningSocketAcceptsOneClientAndBecomesThatConnection) {
  TestOwner* owner = NewTestOwner();
  TCPSocketPosix* socket = owner->socket();
  socket->Listen(0);
  ASSERT_EQ(socket->LastError(), 0);
  int port = socket->GetLocalPort();
  ASSERT_GT(port, 0);
  EXPECT_EQ(RefCount(owner), 2);  // held while listening
  int client = ConnectBlocking(port);
  ASSERT_GE(client, 0);
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Connected"); }));
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_FALSE(socket->listeningDescriptor);
  // The accepted descriptor never blocks the poll.
  EXPECT_TRUE(fcntl(socket->GetHandle(), F_GETFL) & O_NONBLOCK);
  // A second client finds nobody listening.
  EXPECT_LT(ConnectBlocking(port), 0);

  SendAll(client, "ping", 4);
  ASSERT_TRUE(PollUntil([&] { return socket->BytesAvailable() == 4; }));
  EXPECT_EQ(Text(socket->ReadAll()), "ping");
  socket->Write(string("pong"));
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "SendComplete"); }));
  char reply[4];
  ASSERT_EQ(recv(client, reply, 4, MSG_WAITALL), 4);
  EXPECT_EQ(std::string(reply, 4), "pong");
  close(client);
  ASSERT_TRUE(PollUntil([&] { return Has(OwnerEvents(), "Error 102"); }));
  EXPECT_EQ(RefCount(owner), 1);
  RuntimeUnlockObject(&owner->header);
}

TEST_F(TCPSocketTest, LocalModeConnectsAtAPathAndCloseRemovesTheSocketFile) {
  ScratchFolder folder;
  std::string path = folder.Path("listener");
  LoggingDelegate serverEvents, clientEvents;
  TCPSocketPosix* server = TCPSocketNew(nullptr, nullptr, &serverEvents);
  TCPSocketPosix* client = TCPSocketNew(nullptr, nullptr, &clientEvents);
  server->SetLocalPath(string(path.c_str()));
  server->Listen(0);
  ASSERT_EQ(server->LastError(), 0);
  struct stat info;
  ASSERT_EQ(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISSOCK(info.st_mode));
  client->SetLocalPath(string(path.c_str()));
  client->Connect(string(), 0);
  ASSERT_TRUE(PollUntil([&] { return Has(serverEvents.log, "Connected"); }));
  ASSERT_TRUE(PollUntil([&] { return Has(clientEvents.log, "Connected"); }));
  EXPECT_EQ(Text(client->RemoteAddress()), path);
  client->Write(string("over the file"));
  ASSERT_TRUE(PollUntil([&] { return server->BytesAvailable() == 13; }));
  EXPECT_EQ(Text(server->ReadAll()), "over the file");
  server->Close(false);
  EXPECT_NE(lstat(path.c_str(), &info), 0);
  EXPECT_TRUE(server->path.IsEmpty());
  delete client;
  delete server;
}

TEST_F(TCPSocketTest, LocalModeWithNobodyListeningIsError103AndLeavesOtherFilesAlone) {
  ScratchFolder folder;
  std::string path = folder.Path("document");
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("keep me", f);
  fclose(f);
  LoggingDelegate events;
  TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, &events);
  socket->SetLocalPath(string(path.c_str()));
  socket->Connect(string(), 0);
  PollUntil([&] { return !events.log.empty(); });
  EXPECT_EQ(events.log, std::vector<std::string>{"Error 103"});
  // The close after the Error removes socket files only.
  struct stat info;
  EXPECT_EQ(lstat(path.c_str(), &info), 0);
  delete socket;
  EXPECT_EQ(lstat(path.c_str(), &info), 0);
}

TEST_F(TCPSocketTest, ALocalPathTooLongForTheAddressIsAnError) {
  ScratchFolder folder;
  std::string path = folder.Path(std::string(200, 'p'));
  for (bool listen : {false, true}) {
    LoggingDelegate events;
    TCPSocketPosix* socket = TCPSocketNew(nullptr, nullptr, &events);
    socket->SetLocalPath(string(path.c_str()));
    if (listen) socket->Listen(0);
    else socket->Connect(string(), 0);
    EXPECT_EQ(events.log, std::vector<std::string>{"Error " + std::to_string(ENAMETOOLONG)});
    EXPECT_EQ(socket->GetHandle(), -1);
    delete socket;
  }
}

}  // namespace
