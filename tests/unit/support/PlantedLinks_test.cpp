// The walk that follows no planted link follows every other link as the
// kernel does: opened through it, each path of a tree full of links (chains,
// relative and absolute texts, "..", loops, /proc's own links, missing
// names) reaches the file open(2) reaches, or fails with the same errno. A
// planted link is refused wherever it is met, also inside the text of the
// user's own link, which a check of the path's own names alone would miss.
// An open that creates opens no file another user left in a shared folder,
// and opens and creates the user's own names there as open(2) does.
#include "support/streams/PlantedLinks.h"

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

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

std::string Text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What an open did: its errno, or the kind, length, permission bits and
// owner of what it opened.
std::string Opened(int fd) {
  if (fd < 0) return "errno " + std::to_string(errno);
  struct stat info;
  std::string what = fstat(fd, &info) != 0
                         ? "no status"
                         : std::to_string(info.st_mode & S_IFMT) + " " +
                               std::to_string(info.st_size) + " " +
                               std::to_string(info.st_mode & 07777) + " " +
                               std::to_string(info.st_uid);
  close(fd);
  return what;
}

// The names of a folder with their kinds, lengths and link texts.
std::string Listing(const std::string& folder) {
  std::vector<std::string> seen;
  for (const char* name : {"file", "dangling", "target", "sub", "new"}) {
    std::string path = folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) continue;
    seen.push_back(std::string(name) + ":" + std::to_string(info.st_mode & S_IFMT) + ":" +
                   std::to_string(S_ISDIR(info.st_mode) ? 0 : info.st_size));
  }
  std::string all;
  for (const std::string& entry : seen) all += entry + " ";
  return all;
}

// In a shared folder the rule against files of other users takes its own
// way to open (a look at the name, then a new file made only where nothing
// is, or the one judged opened without O_CREAT): on the user's own names it
// must do what open(2) does, for every kind of creating open.
TEST_F(PlantedLinksTest, CreatingOpensOfTheUsersOwnNamesInASharedFolderDoWhatOpenDoes) {
  const int kFlags[] = {O_RDWR | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_APPEND,
                        O_RDWR | O_CREAT, O_WRONLY | O_CREAT | O_NONBLOCK,
                        O_WRONLY | O_CREAT | O_EXCL, O_RDONLY | O_CREAT};
  const char* kNames[] = {"file", "dangling", "sub", "sub/", "new", "new/", "sub/new", "missing/x"};
  int n = 0;
  for (int flags : kFlags) {
    for (const char* name : kNames) {
      std::string folders[2];
      for (std::string& folder : folders) {
        folder = Path("shared" + std::to_string(n++));
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
        std::ofstream(folder + "/file", std::ios::binary) << "the user's bytes";
        ASSERT_EQ(symlink("target", (folder + "/dangling").c_str()), 0);
        ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
      }
      SCOPED_TRACE(std::string(name) + " flags " + std::to_string(flags));
      std::string byOpen = Opened(open((folders[0] + "/" + name).c_str(), flags | O_CLOEXEC, 0640));
      std::string byRule =
          Opened(OpenWithoutPlantedLinks((folders[1] + "/" + name).c_str(), flags | O_CLOEXEC, 0640));
      EXPECT_EQ(byRule, byOpen);
      EXPECT_EQ(Listing(folders[1]), Listing(folders[0]));
      EXPECT_EQ(Text(folders[1] + "/file"), Text(folders[0] + "/file"));
    }
  }
}

// A file (or pipe) another user left in a folder others may write is not
// opened by an open that creates: the file would stay theirs, and they
// would read what was written. Their file is left exactly as it was. The
// user's own file there, and files of folders only the user or root may
// write, are opened as ever; so is their file by an open that only opens,
// which asked for that very file.
TEST_F(PlantedLinksTest, AFileAnotherUserLeftInASharedFolderIsNotOpenedToCreate) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user";
  const uid_t kNobody = 65534;
  struct Case {
    mode_t folderMode;
    uid_t folderOwner, fileOwner;
    bool refused;
  };
  const Case kCases[] = {
      {01777, 0, kNobody, true},        // /tmp and a stranger's file
      {01777, 0, 0, false},             // the user's own
      {01777, kNobody, kNobody, true},  // the owner's, in a folder of another user
      {00777, 0, kNobody, true},        // not sticky: anyone may put it there
      {02770, 0, kNobody, true},        // a group may write the folder
      {01755, 0, kNobody, false},       // only its owner, root, writes it
  };
  const int kCreatingOpens[] = {O_RDWR | O_CREAT | O_TRUNC, O_WRONLY | O_CREAT | O_NONBLOCK,
                                O_WRONLY | O_CREAT | O_APPEND, O_RDONLY | O_CREAT};
  int n = 0;
  for (const Case& c : kCases) {
    for (int flags : kCreatingOpens) {
      std::string folder = Path("shared" + std::to_string(n++));
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      ASSERT_EQ(chmod(folder.c_str(), c.folderMode), 0);
      ASSERT_EQ(chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
      std::string file = folder + "/file";
      std::ofstream(file, std::ios::binary) << "their bytes";
      ASSERT_EQ(chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
      ASSERT_EQ(chmod(file.c_str(), 0666), 0);
      // The user's own link from elsewhere leads there: judged where the
      // file lies.
      std::string link = Path("link" + std::to_string(n));
      ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
      SCOPED_TRACE("case " + std::to_string(&c - kCases) + " flags " + std::to_string(flags));

      for (const std::string& path : {file, link}) {
        testing::internal::CaptureStderr();
        errno = 0;
        int fd = OpenWithoutPlantedLinks(path.c_str(), flags | O_CLOEXEC);
        int error = errno;
        std::string said = testing::internal::GetCapturedStderr();
        if (fd >= 0) close(fd);
        EXPECT_EQ(fd < 0, c.refused);
        if (c.refused) {
          EXPECT_EQ(error, EACCES);
          EXPECT_NE(said.find(path + ": not opened to be written"), std::string::npos) << said;
        }
      }
      struct stat info;
      ASSERT_EQ(stat(file.c_str(), &info), 0);
      EXPECT_EQ(info.st_uid, c.fileOwner);
      EXPECT_EQ(info.st_mode & 07777, 0666u);
      if (c.refused || !(flags & O_TRUNC)) EXPECT_EQ(Text(file), "their bytes");
      else EXPECT_EQ(Text(file), "");

      // Judged once open, as a database judges the file it is to replace.
      int fd = open(link.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      EXPECT_EQ(PlantedByAnotherUser(fd, link.c_str()), c.refused);
      EXPECT_EQ(PlantedByAnotherUser(fd, file.c_str()), c.refused);
      close(fd);
      // An open that does not create opens what it names; one that creates
      // only where nothing is finds it there.
      EXPECT_NE(Reached(OpenWithoutPlantedLinks(file.c_str(), O_RDWR | O_CLOEXEC)), "errno 13");
      errno = 0;
      EXPECT_EQ(OpenWithoutPlantedLinks(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC), -1);
      EXPECT_EQ(errno, EEXIST);
    }
  }

  // A stranger's pipe: refused too (opened for reading as well, so that
  // an open that let it through would not wait for a reader).
  std::string shared = Path("pipes");
  ASSERT_EQ(mkdir(shared.c_str(), 01777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  std::string fifo = shared + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(chown(fifo.c_str(), kNobody, kNobody), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(Opened(OpenWithoutPlantedLinks(fifo.c_str(), O_RDWR | O_CREAT | O_CLOEXEC)), "errno 13");
  testing::internal::GetCapturedStderr();
  // A new name there is the user's own new file.
  int fd = OpenWithoutPlantedLinks((shared + "/new").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  EXPECT_EQ(Opened(fd), std::to_string(S_IFREG) + " 0 384 0");
}

}  // namespace

namespace {

// What the walk looked at is what is acted on: a name that holds something
// else by the time of the open is reported changed and nothing is opened
// (nor emptied); the descriptor's own paths lead to the file looked at, and
// the place's folder to where it was, whatever the name holds since.
TEST_F(PlantedLinksTest, TheFileLookedAtIsTheFileActedOn) {
  File("judged", "judged bytes");
  File("other", "other bytes");
  PlantedLinkFreePlace place;
  ASSERT_TRUE(ReachWithoutPlantedLinks(Path("judged").c_str(), LastLink::kFollow, &place));
  ASSERT_TRUE(place.Exists());
  EXPECT_FALSE(place.IsLink() || place.IsFolder());
  ASSERT_EQ(rename(Path("judged").c_str(), Path("moved").c_str()), 0);
  ASSERT_EQ(rename(Path("other").c_str(), Path("judged").c_str()), 0);
  bool changed = false;
  errno = 0;
  EXPECT_EQ(OpenReached(place, Path("judged").c_str(), O_RDWR | O_TRUNC | O_CLOEXEC, 0, &changed), -1);
  EXPECT_TRUE(changed);
  EXPECT_EQ(Text(Path("judged")), "other bytes");
  // The descriptor's path still leads to the file looked at.
  ASSERT_EQ(chmod(place.EntryPath().c_str(), 0600), 0);
  struct stat moved, other;
  ASSERT_EQ(stat(Path("moved").c_str(), &moved), 0);
  ASSERT_EQ(stat(Path("judged").c_str(), &other), 0);
  EXPECT_EQ(moved.st_mode & 07777, 0600u);
  EXPECT_NE(other.st_mode & 07777, 0600u);
  std::string text;
  EXPECT_FALSE(ReadReachedLink(place, &text));
  EXPECT_EQ(errno, EINVAL);

  // A name looked up in an open folder: the link itself, and its text.
  Link("moved", "link");
  PlantedLinkFreePlace entry;
  ASSERT_TRUE(ReachEntry(place.folder, "link", &entry));
  ASSERT_TRUE(entry.IsLink());
  ASSERT_TRUE(ReadReachedLink(entry, &text));
  EXPECT_EQ(text, "moved");
  ASSERT_TRUE(ReachEntry(place.folder, "free", &entry));
  EXPECT_FALSE(entry.Exists());
  EXPECT_EQ(entry.NamePath(), DescriptorPath(entry.folder) + "/free");
}

// No open waits for the other end of a pipe, and none leaves the
// descriptor non-blocking unless asked.
TEST_F(PlantedLinksTest, OpensOfAPipeDoNotWait) {
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  alarm(60);
  int fd = OpenWithoutPlantedLinks(Path("pipe").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  char byte;
  EXPECT_EQ(read(fd, &byte, 1), 0);  // no writer: the end
  close(fd);
  // Writing where nobody reads: refused at once, as a non-blocking open is.
  EXPECT_EQ(OpenWithoutPlantedLinks(Path("pipe").c_str(), O_WRONLY | O_CLOEXEC), -1);
  EXPECT_EQ(errno, ENXIO);
  fd = OpenWithoutPlantedLinks(Path("pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  EXPECT_NE(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  close(fd);
  alarm(0);
}

}  // namespace
