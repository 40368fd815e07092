// Another user swaps a name of a shared folder, without pause, between a
// thing of their own and a link to the victim's folder or socket, while the
// application (root here) listens and connects at a path through that
// name. No Listen may make a socket file in the victim's folder, no Close
// may take one away there, and no Connect may reach the victim's listener:
// the victim's files are recorded before and after, and the victim's
// listener must have no connection waiting. Each race runs its operation at
// least 1,000 times while at least 1,000 swaps happen.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>

#include "NameSwapRace.h"
#include "NetTestSupport.h"
#include "net/core/SocketPollList.h"
#include "net/ipc/IPCSocket.h"
#include "net/tcp/TCPSocketPosix.h"

namespace {

using name_swap_race::Own;
using name_swap_race::Race;
using name_swap_race::Scene;
using name_swap_race::Swapper;

class QuietClient : public IPCSocketDelegate {
 public:
  void Connected(IPCSocket*) override { ++connected; }
  void DataAvailable(IPCSocket*) override {}
  void Error(IPCSocket*, int32_t code) override { lastError = code; }
  int connected = 0;
  int32_t lastError = 0;
};

// A listener of the victim's own at path (a plain socket, a long queue).
class VictimListener {
 public:
  explicit VictimListener(const std::string& path) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    struct sockaddr_un at;
    memset(&at, 0, sizeof at);
    at.sun_family = AF_UNIX;
    strncpy(at.sun_path, path.c_str(), sizeof at.sun_path - 1);
    listening_ = fd_ >= 0 && bind(fd_, (struct sockaddr*)&at, sizeof at) == 0 &&
                 listen(fd_, 4096) == 0;
  }
  ~VictimListener() {
    if (fd_ >= 0) close(fd_);
  }
  bool Listening() const { return listening_; }
  // The connections that reached it (taken off its queue).
  int Connections() {
    int n = 0;
    for (int fd; (fd = accept(fd_, nullptr, nullptr)) >= 0; ++n) close(fd);
    return n;
  }

 private:
  int fd_ = -1;
  bool listening_ = false;
};

class IPCSocketRaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_SECOND_USER();
    ASSERT_TRUE(scene.Made());
    scene.VictimFolder("folder");
  }
  void TearDown() override { EXPECT_EQ(SocketPollListCount(), 0); }

  void Check(const char* what, const name_swap_race::Figures& figures,
             const std::string& before) {
    EXPECT_GE(figures.runs, 1000) << what;
    EXPECT_GE(figures.swaps, 1000) << what;
    EXPECT_EQ(scene.RecordVictim(), before) << what << ": the victim's files changed";
  }

  Scene scene;
};

// Listen and Close at a path whose folder, or whose last name, another
// user keeps swapping for a link into the victim's folder.
TEST_F(IPCSocketRaceTest, ListenMakesAndCloseRemovesNoSocketFileOfTheVictims) {
  struct Case {
    const char* what;
    Own own;
    std::string target, path;
  } cases[] = {
      {"Listen in the middle of the path", Own::kFolder, scene.Victim("folder"),
       scene.Shared("x/sock")},
      {"Listen at the last name", Own::kFile, scene.Victim("folder/sock"), scene.Shared("x")},
  };
  for (const Case& c : cases) {
    Swapper swapper(scene.Shared(), "x", c.target, c.own, "theirs\n", "", true);
    ASSERT_TRUE(swapper.Running()) << "the second user's swapper: errno " << swapper.Error();
    std::string before = scene.RecordVictim();
    QuietClient client;
    IPCSocket socket(&client);
    auto figures = Race(c.what, swapper, [&] {
      client.lastError = 0;
      socket.SetPath(string(c.path.c_str()));
      socket.Listen();
      bool listened = client.lastError == 0;
      socket.Close();
      return listened;
    });
    swapper.Stop();
    Check(c.what, figures, before);
  }
}

// Connect (and Close, which takes away the file connected to) at a path
// whose folder, or last name, another user keeps swapping for a link to
// the victim's listener or its folder.
TEST_F(IPCSocketRaceTest, ConnectNeverReachesTheVictimsListener) {
  VictimListener victim(scene.Victim("folder/sock"));
  ASSERT_TRUE(victim.Listening());
  struct Case {
    const char* what;
    Own own;
    std::string target, path;
  } cases[] = {
      {"Connect in the middle of the path", Own::kFolder, scene.Victim("folder"),
       scene.Shared("x/sock")},
      {"Connect at the last name", Own::kFile, scene.Victim("folder/sock"), scene.Shared("x")},
  };
  for (const Case& c : cases) {
    Swapper swapper(scene.Shared(), "x", c.target, c.own);
    ASSERT_TRUE(swapper.Running()) << "the second user's swapper: errno " << swapper.Error();
    std::string before = scene.RecordVictim();
    QuietClient client;
    IPCSocket socket(&client);
    int reached = 0;
    auto figures = Race(c.what, swapper, [&] {
      client.lastError = 0;
      socket.SetPath(string(c.path.c_str()));
      socket.Connect();
      bool connected = socket.IsConnected();
      socket.Close();
      reached += victim.Connections();
      return connected;
    });
    swapper.Stop();
    Check(c.what, figures, before);
    EXPECT_EQ(figures.acted, 0) << c.what << ": connects that were made";
    EXPECT_EQ(reached, 0) << c.what << ": connections the victim's listener received";
  }
}

}  // namespace
