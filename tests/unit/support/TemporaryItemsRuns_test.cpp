// The user's folder of temporary items between runs: a run that quits does
// not take the folder from another run that still names items in it, and
// a temporary folder reached through another user's link is not used. Each
// run is a forked child (no exec) that reads TMPDIR afresh.
#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/streams/PlantedLinks.h"
#include "support/streams/TemporaryItems.h"

namespace {

class TemporaryItemsRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn_items_runs_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    base = folder;
    tmp = base + "/tmp";
    ASSERT_EQ(mkdir(tmp.c_str(), 01777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);
    user = tmp + "/qn-" + std::to_string(geteuid());
  }
  void TearDown() override { RemoveFromDisk(base, true); }

  // Starts a run (a forked child) whose temporary folder is tmpdir; its
  // body's answer is its exit status.
  pid_t Run(const std::string& tmpdir, const std::function<int()>& body) {
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      setenv("TMPDIR", tmpdir.c_str(), 1);
      // A process that read the temporary folder before cannot read it
      // again: such a run says so.
      if (std::string(g_get_tmp_dir()) != tmpdir) _exit(99);
      _exit(body());
    }
    return child;
  }
  static int Wait(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::string base, tmp, user;
};

bool IsPrivateFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         (info.st_mode & 07777) == 0700 && info.st_uid == geteuid();
}

// A one-byte signal through a pipe.
struct Signal {
  Signal() {
    if (pipe(ends) != 0) ends[0] = ends[1] = -1;
  }
  ~Signal() {
    close(ends[0]);
    close(ends[1]);
  }
  void Give() const { (void)!write(ends[1], "x", 1); }
  bool Take() const {
    char c;
    return read(ends[0], &c, 1) == 1;
  }
  int ends[2];
};

// Run A made the user's folder and wrote nothing; run B names an item in
// it. A quits: the folder stays, as B holds it, and B writes its item. B
// did not make the folder and leaves it with what it wrote; the last run
// that made it and finds it empty and unheld removes it.
TEST_F(TemporaryItemsRuns, AFolderAnotherRunHoldsIsNotRemovedWhenARunQuits) {
  Signal aMade, bNamed, aQuit, bWrite;
  pid_t a = Run(tmp, [&] {
    if (ApplicationTemporaryFolder() != user) return 1;
    aMade.Give();
    aQuit.Take();
    RemoveTemporaryItems();
    return 0;
  });
  ASSERT_TRUE(aMade.Take());
  pid_t b = Run(tmp, [&] {
    if (ApplicationTemporaryFolder() != user) return 1;
    std::string item = NewApplicationTemporaryItemName();
    if (item.empty()) return 2;
    bNamed.Give();
    bWrite.Take();
    int fd = OpenWithoutPlantedLinks(item.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return 3;
    close(fd);
    RemoveTemporaryItems();
    return 0;
  });
  ASSERT_TRUE(bNamed.Take());
  aQuit.Give();
  EXPECT_EQ(Wait(a), 0);
  EXPECT_TRUE(IsPrivateFolder(user)) << "the run that made it removed it under the other";
  bWrite.Give();
  EXPECT_EQ(Wait(b), 0);
  EXPECT_TRUE(IsPrivateFolder(user));
  RemoveFromDisk(user, true);
  // Alone, a run that made it and wrote nothing leaves nothing.
  pid_t alone = Run(tmp, [&] {
    bool made = ApplicationTemporaryFolder() == user && IsPrivateFolder(user);
    RemoveTemporaryItems();
    return made ? 0 : 1;
  });
  EXPECT_EQ(Wait(alone), 0);
  EXPECT_FALSE(IsPrivateFolder(user));
}

// TMPDIR names a folder through a link another user put in a shared
// folder: the runtime's temporary folders are not made where that user
// chose, and a line says why. Through the user's own link it serves.
TEST_F(TemporaryItemsRuns, ATemporaryFolderReachedThroughAPlantedLinkIsNotUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  const uid_t kNobody = 65534;
  std::string chosen = base + "/chosen";
  ASSERT_EQ(mkdir(chosen.c_str(), 0777), 0);
  ASSERT_EQ(chown(chosen.c_str(), kNobody, kNobody), 0);
  std::string planted = tmp + "/planted", own = tmp + "/own";
  ASSERT_EQ(symlink(chosen.c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), kNobody, kNobody), 0);
  std::string said = base + "/said";
  pid_t refused = Run(planted, [&] {
    int out = open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 2);
    errno = 0;
    bool none = ApplicationTemporaryFolder().empty() && errno == EACCES;
    none = none && PrivateTemporaryFolder().empty() && NewApplicationTemporaryItemName().empty();
    return none ? 0 : 1;
  });
  EXPECT_EQ(Wait(refused), 0);
  std::ifstream in(said);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(planted + ": not used as the temporary folder"), std::string::npos)
      << text.str();
  struct stat info;
  EXPECT_NE(lstat((chosen + "/qn-0").c_str(), &info), 0);

  ASSERT_EQ(symlink(chosen.c_str(), own.c_str()), 0);
  ASSERT_EQ(chown(chosen.c_str(), 0, 0), 0);
  pid_t followed = Run(own, [&] {
    bool made = ApplicationTemporaryFolder() == own + "/qn-0" && IsPrivateFolder(chosen + "/qn-0");
    RemoveTemporaryItems();
    return made ? 0 : 1;
  });
  EXPECT_EQ(Wait(followed), 0);
}

}  // namespace
