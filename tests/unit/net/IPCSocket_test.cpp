// The runtime's inter-process socket: text both ways through a socket
// file, the file's removal, a second Listen or Connect that closes the
// first, paths that do not fit a socket address, and links another user
// planted in a shared folder, which no socket follows.
#include <dirent.h>
#include <stdlib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "NetTestSupport.h"
#include "net/core/SocketPollList.h"
#include "net/ipc/IPCSocket.h"
#include "net/tcp/TCPSocketPosix.h"

namespace {

class LoggingClient : public IPCSocketDelegate {
 public:
  void Connected(IPCSocket*) override { log.push_back("Connected"); }
  void DataAvailable(IPCSocket*) override { log.push_back("DataAvailable"); }
  void Error(IPCSocket*, int32_t code) override { log.push_back("Error " + std::to_string(code)); }
  std::vector<std::string> log;
};

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

int Entries(const std::string& folder) {
  int n = 0;
  if (DIR* dir = opendir(folder.c_str())) {
    while (struct dirent* entry = readdir(dir)) n += entry->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

int ListedTimes(const SocketCore* socket) {
  int n = 0;
  for (int32_t i = 0; i < SocketPollListCount(); ++i) n += SocketPollListAt(i) == socket;
  return n;
}

std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

TEST(IPCSocket, TalksThroughASocketFileThatGoesWithClose) {
  ScratchFolder folder;
  string path(folder.Path("talk").c_str());
  LoggingClient serverLog, clientLog;
  IPCSocket server(&serverLog), client(&clientLog);
  server.SetPath(path);
  server.Listen();
  EXPECT_TRUE(Exists(folder.Path("talk")));
  client.SetPath(path);
  client.Connect();
  ASSERT_TRUE(PollUntil([&] { return Has(serverLog.log, "Connected") && client.IsConnected(); }));
  client.Write(string("ping"));
  ASSERT_TRUE(PollUntil([&] { return server.BytesAvailable() == 4; }));
  EXPECT_EQ(Text(server.ReadAll()), "ping");
  server.Write(string("pong"));
  server.Flush();
  ASSERT_TRUE(PollUntil([&] { return client.BytesAvailable() == 4; }));
  EXPECT_EQ(Text(client.Lookahead()), "pong");
  EXPECT_EQ(Text(client.Read(2)), "po");
  client.Close();
  EXPECT_FALSE(Exists(folder.Path("talk")));
  ASSERT_TRUE(PollUntil([&] { return Has(serverLog.log, "Error 102"); }));
  EXPECT_EQ(SocketPollListCount(), 0);
}

TEST(IPCSocket, ASecondListenOrConnectClosesTheFirst) {
  ScratchFolder folder;
  LoggingClient log;
  IPCSocket socket(&log);
  socket.SetPath(string(folder.Path("first").c_str()));
  socket.Listen();
  socket.SetPath(string(folder.Path("second").c_str()));
  socket.Listen();
  EXPECT_EQ(SocketPollListCount(), 1);
  EXPECT_FALSE(Exists(folder.Path("first")));
  EXPECT_TRUE(Exists(folder.Path("second")));

  // A client that connects twice stands on the list once. (Its close of
  // the first connection removes the first listener's socket file: a close
  // on either side does.)
  LoggingClient thirdLog, clientLog;
  IPCSocket third(&thirdLog), client(&clientLog);
  third.SetPath(string(folder.Path("third").c_str()));
  third.Listen();
  client.SetPath(string(folder.Path("second").c_str()));
  client.Connect();
  client.SetPath(string(folder.Path("third").c_str()));
  client.Connect();
  EXPECT_TRUE(client.IsConnected());
  EXPECT_EQ(ListedTimes(client.implementation), 1);
  EXPECT_EQ(SocketPollListCount(), 3);
  EXPECT_FALSE(Exists(folder.Path("second")));
  third.Close();
  client.Close();
  socket.Close();
  EXPECT_EQ(SocketPollListCount(), 0);
}

TEST(IPCSocket, APathThatDoesNotFitIsAnErrorAndMakesNoFile) {
  ScratchFolder folder;
  LoggingClient log;
  IPCSocket socket(&log);
  for (size_t length : {107u, 108u, 150u}) {
    std::string path = folder.Path("");
    path += std::string(length - path.size(), 's');
    log.log.clear();
    socket.SetPath(string(path.c_str()));
    socket.Listen();
    if (length == 107) {
      // 107 bytes and the terminating zero fill the address exactly.
      EXPECT_TRUE(log.log.empty());
      EXPECT_TRUE(Exists(path));
    } else {
      ASSERT_EQ(log.log.size(), 1u) << length;
      EXPECT_EQ(log.log[0], "Error 36") << length;
    }
    socket.Close();
    EXPECT_EQ(Entries(folder.Path("")), 0) << length;
  }
  EXPECT_EQ(SocketPollListCount(), 0);
}

TEST(IPCSocket, ConnectWithoutAListenerIsError103) {
  ScratchFolder folder;
  // A socket file nobody listens at any more, and a file that is no socket.
  {
    LoggingClient goneLog;
    IPCSocket gone(&goneLog);
    gone.SetPath(string(folder.Path("gone").c_str()));
    gone.Listen();
    gone.implementation->path = string();  // closed without taking its file away
    gone.Close();
  }
  ASSERT_TRUE(Exists(folder.Path("gone")));
  std::ofstream(folder.Path("document")) << "text";
  for (const char* name : {"nobody", "gone", "document"}) {
    LoggingClient log;
    IPCSocket socket(&log);
    socket.SetPath(string(folder.Path(name).c_str()));
    socket.Connect();
    ASSERT_TRUE(PollUntil([&] { return !log.log.empty(); })) << name;
    EXPECT_EQ(log.log.back(), "Error 103") << name;
    EXPECT_EQ(socket.LastError(), 103) << name;
    EXPECT_FALSE(socket.IsConnected()) << name;
    socket.Close();
  }
  EXPECT_TRUE(Exists(folder.Path("document")));
  EXPECT_EQ(SocketPollListCount(), 0);
}

// A name longer than fits behind the folder's /proc path is bound in the
// folder itself (here a relative path from the working folder), and
// reached and removed as any other.
TEST(IPCSocket, ALongNameIsBoundConnectedAndRemovedInItsFolder) {
  ScratchFolder folder;
  char* before = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(folder.Path("").c_str()), 0);
  std::string name(100, 'n');
  LoggingClient serverLog, clientLog;
  IPCSocket server(&serverLog), client(&clientLog);
  server.SetPath(string(name.c_str()));
  server.Listen();
  EXPECT_TRUE(serverLog.log.empty());
  EXPECT_TRUE(Exists(folder.Path(name)));
  client.SetPath(string(name.c_str()));
  client.Connect();
  EXPECT_TRUE(PollUntil([&] { return Has(serverLog.log, "Connected") && client.IsConnected(); }));
  server.Close();
  client.Close();
  EXPECT_EQ(chdir(before), 0);
  free(before);
  EXPECT_EQ(Entries(folder.Path("")), 0);
  EXPECT_EQ(SocketPollListCount(), 0);
}

// Close takes away the file the socket bound or connected to, not another
// that has its name since (another listener's, after the first file was
// moved away).
TEST(IPCSocket, CloseRemovesOnlyTheFileItBoundOrReached) {
  ScratchFolder folder;
  string path(folder.Path("place").c_str());
  LoggingClient firstLog, clientLog, secondLog;
  IPCSocket first(&firstLog), client(&clientLog), second(&secondLog);
  first.SetPath(path);
  first.Listen();
  client.SetPath(path);
  client.Connect();
  ASSERT_TRUE(PollUntil([&] { return client.IsConnected(); }));
  ASSERT_EQ(rename(folder.Path("place").c_str(), folder.Path("moved").c_str()), 0);
  second.SetPath(path);
  second.Listen();
  ASSERT_TRUE(secondLog.log.empty());
  client.Close();
  first.Close();
  EXPECT_TRUE(Exists(folder.Path("place")));
  EXPECT_TRUE(Exists(folder.Path("moved")));
  second.Close();
  EXPECT_FALSE(Exists(folder.Path("place")));
  unlink(folder.Path("moved").c_str());
  EXPECT_EQ(SocketPollListCount(), 0);
}

// A link another user planted in a sticky world-writable folder, leading to
// a folder of the user's where another program of theirs listens: no
// Listen makes a socket file there, no Connect reaches that program, and no
// Close removes its socket file. Only root can make another user's link.
TEST(IPCSocket, ALinkAnotherUserPlantedInASharedFolderLeadsNoSocketAnywhere) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  ScratchFolder folder;
  ASSERT_EQ(mkdir(folder.Path("shared").c_str(), 01777), 0);
  ASSERT_EQ(chmod(folder.Path("shared").c_str(), 01777), 0);
  ASSERT_EQ(mkdir(folder.Path("theirs").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../theirs", folder.Path("shared/link").c_str()), 0);
  ASSERT_EQ(lchown(folder.Path("shared/link").c_str(), 65534, 65534), 0);
  LoggingClient otherLog;
  IPCSocket other(&otherLog);
  other.SetPath(string(folder.Path("theirs/sock").c_str()));
  other.Listen();
  ASSERT_TRUE(Exists(folder.Path("theirs/sock")));

  LoggingClient listenerLog, clientLog;
  IPCSocket listener(&listenerLog), client(&clientLog);
  listener.SetPath(string(folder.Path("shared/link/new").c_str()));
  listener.Listen();
  client.SetPath(string(folder.Path("shared/link/sock").c_str()));
  client.Connect();
  ASSERT_TRUE(PollUntil([&] { return !listenerLog.log.empty() && !clientLog.log.empty(); }));
  EXPECT_EQ(listenerLog.log.back(), "Error 107");
  EXPECT_EQ(clientLog.log.back(), "Error 107");
  EXPECT_FALSE(client.IsConnected());
  listener.Close();
  client.Close();
  EXPECT_EQ(Entries(folder.Path("theirs")), 1);
  EXPECT_TRUE(Exists(folder.Path("theirs/sock")));
  EXPECT_TRUE(otherLog.log.empty());
  other.Close();
  unlink(folder.Path("shared/link").c_str());
  rmdir(folder.Path("shared").c_str());
  rmdir(folder.Path("theirs").c_str());
  EXPECT_EQ(SocketPollListCount(), 0);
}

}  // namespace
