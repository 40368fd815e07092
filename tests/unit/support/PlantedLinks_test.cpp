// The walk that follows no planted link follows every other link as the
// kernel does: opened through it, each path of a tree full of links (chains,
// relative and absolute texts, "..", loops, /proc's own links, missing
// names) reaches the file open(2) reaches, or fails with the same errno. A
// planted link is refused wherever it is met, also inside the text of the
// user's own link, which a check of the path's own names alone would miss.
#include "support/streams/PlantedLinks.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "support/streams/TemporaryItems.h"

namespace {

class PlantedLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn_planted_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override { RemoveFromDisk(dir, true); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Link(const std::string& text, const std::string& name, uid_t owner = (uid_t)-1) {
    ASSERT_EQ(symlink(text.c_str(), Path(name).c_str()), 0) << name;
    if (owner != (uid_t)-1) ASSERT_EQ(lchown(Path(name).c_str(), owner, owner), 0);
  }
  void File(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  std::string dir;
};

// The file an open reached (device and inode), or the errno of its failure.
std::string Reached(int fd) {
  if (fd < 0) return "errno " + std::to_string(errno);
  struct stat info;
  std::string what = fstat(fd, &info) == 0 ? std::to_string(info.st_dev) + ":" +
                                                  std::to_string(info.st_ino)
                                            : "no status";
  close(fd);
  return what;
}

TEST_F(PlantedLinksTest, LinksNobodyPlantedAreFollowedAsTheKernelFollowsThem) {
  ASSERT_EQ(mkdir(Path("a").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Path("a/b").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(Path("other").c_str(), 0755), 0);
  File("a/b/file", "b");
  File("a/file", "a");
  File("other/file", "o");
  Link("b/file", "a/relative");            // beside itself
  Link(Path("a/b"), "absolute");           // to a folder, absolute
  Link("a/relative", "chain");             // a link to a link
  Link("../a/b/../file", "other/dotted");  // ".." inside the text
  Link("../other", "a/b/up");              // a/b/up/.. is other/.., not a/b
  Link("missing", "dangling");
  Link("loop2", "loop1");
  Link("loop1", "loop2");
  Link("a/b/", "slashed");  // a text that ends in "/"
  Link("/", "root");
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  const std::string kPaths[] = {
      "a/b/file", "a/relative", "absolute/file", "chain", "other/dotted", "a/b/up/file",
      "a/b/up/../a/file", "absolute/../file", "dangling", "loop1", "loop2/x", "slashed",
      "slashed/file", "chain/", "a/b/", "a/./b//file", "root", "root" + dir + "/chain",
      "missing/file", "a/file/x", ".",
  };
  for (const std::string& name : kPaths) {
    std::string path = Path(name);
    SCOPED_TRACE(path);
    EXPECT_FALSE(PathCrossesPlantedLink(path.c_str()));
    EXPECT_EQ(Reached(OpenWithoutPlantedLinks(path.c_str(), O_RDONLY | O_CLOEXEC)),
              Reached(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
  }
  // Paths the kernel follows itself: /proc's links, the root, the working
  // folder for a relative path.
  char buffer[64];
  snprintf(buffer, sizeof buffer, "/proc/self/fd/%d", pipes[0]);
  char* saved = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(Path("a").c_str()), 0);
  for (const std::string& path : {std::string(buffer), std::string("/proc/self/cwd/file"),
                                  std::string("/"), std::string("b/file"), std::string("../chain"),
                                  std::string("relative")}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Reached(OpenWithoutPlantedLinks(path.c_str(), O_RDONLY | O_CLOEXEC)),
              Reached(open(path.c_str(), O_RDONLY | O_CLOEXEC)));
  }
  ASSERT_EQ(chdir(saved), 0);
  free(saved);
  close(pipes[0]);
  close(pipes[1]);

  // A new file through a dangling link lands at its target, as open makes it.
  int fd = OpenWithoutPlantedLinks(Path("dangling").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0640);
  ASSERT_GE(fd, 0);
  close(fd);
  struct stat info;
  ASSERT_EQ(stat(Path("missing").c_str(), &info), 0);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0640u & ~mask);

  // The walk's place: the folder and the last name, the link itself kept.
  PlantedLinkFreePlace place;
  ASSERT_TRUE(ReachWithoutPlantedLinks(Path("chain").c_str(), LastLink::kKeep, &place));
  EXPECT_EQ(place.name, "chain");
  EXPECT_EQ(place.PhysicalPath(""), Path("chain"));
  ASSERT_TRUE(ReachWithoutPlantedLinks(Path("chain").c_str(), LastLink::kFollow, &place));
  EXPECT_EQ(place.name, "file");
  EXPECT_EQ(place.PhysicalPath(""), Path("a/b/file"));
}

// Another user's link in a sticky world-writable folder is refused at the
// path's own names, along the path, and where the text of a link that may
// be followed leads through it. Only root can make another user's link.
TEST_F(PlantedLinksTest, APlantedLinkIsRefusedWhereverTheWalkMeetsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a link of another user";
  const uid_t kNobody = 65534;
  ASSERT_EQ(mkdir(Path("shared").c_str(), 0755), 0);
  ASSERT_EQ(chmod(Path("shared").c_str(), 01777), 0);
  ASSERT_EQ(mkdir(Path("victim").c_str(), 0755), 0);
  File("victim/file", "precious");
  Link("../victim", "shared/planted", kNobody);
  Link("../victim/file", "shared/planted-file", kNobody);
  Link("shared/planted/file", "own");                // own link, planted one in its text
  Link(Path("shared/planted-file"), "own-absolute");  // the same, absolute
  Link("../own", "shared/own-in-shared");             // own link in the shared folder
  for (const char* name : {"shared/planted", "shared/planted/", "shared/planted/file",
                           "shared/planted-file", "own", "own-absolute", "shared/own-in-shared",
                           "shared/planted/../victim/file"}) {
    std::string path = Path(name);
    SCOPED_TRACE(path);
    EXPECT_TRUE(PathCrossesPlantedLink(path.c_str()));
    errno = 0;
    EXPECT_EQ(OpenWithoutPlantedLinks(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC), -1);
    EXPECT_EQ(errno, EACCES);
  }
  // The link itself may be acted on (deleted, renamed): it is not followed.
  PlantedLinkFreePlace place;
  EXPECT_TRUE(
      ReachWithoutPlantedLinks(Path("shared/planted").c_str(), LastLink::kKeep, &place));
  EXPECT_EQ(place.name, "planted");
  EXPECT_FALSE(
      ReachWithoutPlantedLinks(Path("shared/planted").c_str(), LastLink::kFollow, &place));
  std::ifstream in(Path("victim/file"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "precious");
}

}  // namespace
