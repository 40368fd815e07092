// Whole folders by descriptors: removed and copied without following a
// link anywhere inside, with what a copy keeps (bytes, modes, times, link
// texts) and what a failed copy leaves (nothing).
#include "support/streams/FolderTrees.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/streams/TemporaryItems.h"

namespace {

// Gives each test a new folder under /tmp and a descriptor of it. The functions under test get
// names relative to the descriptor, while the helpers build and inspect the same entries by full
// path.
class FolderTreesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn_trees_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
    // An O_PATH descriptor marks a place but cannot be used to list the folder, so the functions
    // have to open what they read themselves.
    at = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(at, 0);
  }
  void TearDown() override {
    close(at);
    RemoveFromDisk(dir, true);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void File(const std::string& name, const std::string& text, mode_t mode = 0644) {
    std::ofstream(Path(name), std::ios::binary) << text;
    // The umask may cut the mode at creation, so it is set exactly here. It comes after the
    // writing, which lets a file of mode 0 be filled first.
    chmod(Path(name).c_str(), mode);
  }
  std::string Text(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  bool There(const std::string& name) {
    struct stat info;
    // lstat looks at the entry itself, so a link counts as there even when its target is gone.
    return lstat(Path(name).c_str(), &info) == 0;
  }
  std::string dir;
  int at = -1;
};

// Links inside the tree go themselves; what they lead to stays.
TEST_F(FolderTreesTest, RemovingATreeFollowsNoLinkInside) {
  mkdir(Path("outside").c_str(), 0755);
  File("outside/kept", "kept");
  mkdir(Path("tree").c_str(), 0755);
  mkdir(Path("tree/a").c_str(), 0755);
  mkdir(Path("tree/a/b").c_str(), 0);  // not even readable: emptied all the same
  File("tree/a/file", "x");
  ASSERT_EQ(symlink(Path("outside").c_str(), Path("tree/a/to-folder").c_str()), 0);
  ASSERT_EQ(symlink("../../outside/kept", Path("tree/a/to-file").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("tree/pipe").c_str(), 0600), 0);

  // "outside" is an entry of the emptied folder and goes in its own right; that a link's target
  // survives is checked with "keep" below.
  ASSERT_TRUE(EmptyFolderAt(at)) << errno;  // "tree" and "outside", through a descriptor
  EXPECT_FALSE(There("tree"));
  EXPECT_FALSE(There("outside"));

  mkdir(Path("tree").c_str(), 0755);
  mkdir(Path("keep").c_str(), 0755);
  File("keep/kept", "kept");
  ASSERT_EQ(symlink(Path("keep").c_str(), Path("tree/link").c_str()), 0);
  EXPECT_TRUE(RemoveTreeAt(at, "tree"));
  EXPECT_FALSE(There("tree"));
  EXPECT_EQ(Text("keep/kept"), "kept");
  // A name that is already gone is a failure, not a silent success.
  EXPECT_FALSE(RemoveTreeAt(at, "tree"));
  EXPECT_EQ(errno, ENOENT);
}

TEST_F(FolderTreesTest, ACopyKeepsBytesModesTimesAndLinksAndAFailedOneLeavesNothing) {
  mkdir(Path("from").c_str(), 0750);
  mkdir(Path("from/inner").c_str(), 0700);
  File("from/inner/file", "bytes", 0640);
  // The target does not exist: the copy must carry over the link's text without resolving it.
  ASSERT_EQ(symlink("../elsewhere", Path("from/link").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("from/pipe").c_str(), 0620), 0);
  // A usual umask of 022 would have turned 0620 into 0600.
  chmod(Path("from/pipe").c_str(), 0620);
  // The first entry is the access time, the second the modification time; the checks below look at
  // the second.
  struct timespec times[2] = {{1000000000, 5}, {1100000000, 7}};
  utimensat(AT_FDCWD, Path("from/inner/file").c_str(), times, 0);
  // Set after the file was made, because a new entry changes its folder's modification time. A
  // copy has to keep the same order.
  utimensat(AT_FDCWD, Path("from/inner").c_str(), times, 0);

  ASSERT_TRUE(CopyTreeAt(at, "from", at, "to")) << errno;
  EXPECT_EQ(Text("to/inner/file"), "bytes");
  struct stat file, inner, folder, pipe;
  ASSERT_EQ(lstat(Path("to/inner/file").c_str(), &file), 0);
  ASSERT_EQ(lstat(Path("to/inner").c_str(), &inner), 0);
  ASSERT_EQ(lstat(Path("to").c_str(), &folder), 0);
  ASSERT_EQ(lstat(Path("to/pipe").c_str(), &pipe), 0);
  EXPECT_EQ(file.st_mode & 07777, 0640u);
  EXPECT_EQ(inner.st_mode & 07777, 0700u);
  EXPECT_EQ(folder.st_mode & 07777, 0750u);
  EXPECT_TRUE(S_ISFIFO(pipe.st_mode));
  EXPECT_EQ(pipe.st_mode & 07777, 0620u);
  EXPECT_EQ(file.st_mtim.tv_sec, 1100000000);
  EXPECT_EQ(inner.st_mtim.tv_sec, 1100000000);
  char text[64] = {};
  // readlink adds no ending zero; the cleared buffer and the byte held back supply it.
  ASSERT_GT(readlink(Path("to/link").c_str(), text, sizeof text - 1), 0);
  EXPECT_STREQ(text, "../elsewhere");

  // A taken name is not copied over, nor removed.
  EXPECT_FALSE(CopyTreeAt(at, "from", at, "to"));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Text("to/inner/file"), "bytes");

  // A file inside that cannot be read: the copy fails with its reason, and
  // what it had made goes again.
  File("from/unreadable", "secret", 0);
  auto copyFails = [&] {
    // The order matters: errno is read straight after the copy, before the lstat in There can
    // overwrite it.
    return !CopyTreeAt(at, "from", at, "again") && errno == EACCES && !There("again");
  };
  if (geteuid() != 0) {
    EXPECT_TRUE(copyFails());
  } else {
    // Root reads anything: another user runs the copy.
    ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0) << strerror(errno);
    // "from" and "from/inner" shut other users out, so the new user must own them to get as far as
    // the unreadable file. Its mode of 0 stops even its owner.
    for (const char* name : {"from", "from/inner", "from/inner/file", "from/unreadable"})
      ASSERT_EQ(chown(Path(name).c_str(), 65534, 65534), 0) << name << ": " << strerror(errno);
    // Empties the output buffers, so the child does not inherit unwritten text.
    fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
      // Groups go first and the user last, since a process that has given up root may no longer
      // change its groups.
      bool switched = setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
                      setresuid(65534, 65534, 65534) == 0;
      // _exit ends the child without running the parent's exit handlers or the fixture's TearDown;
      // the exit status carries the result back.
      _exit(switched && copyFails() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(chown(dir.c_str(), 0, 0), 0) << strerror(errno);
  }
}

}  // namespace
