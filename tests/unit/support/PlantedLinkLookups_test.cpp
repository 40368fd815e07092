// The walk takes a path with no link on the way in one lookup (openat2,
// or an open checked by the name the system gives what it opened), and
// name by name only where that cannot be: every way reaches the same
// place for the same path, with the same judgment, and questions and
// listings find the same status, links of every owner, "..", missing
// names, a trailing "/" and /proc's links included.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/streams/PlantedLinks.h"
#include "support/streams/PlantedLinksInternal.h"
#include "support/streams/TemporaryItems.h"

using planted_links::Lookup;
using planted_links::Shortcut;
using planted_links::ShortcutAfter;
using planted_links::UseLookupForTesting;

namespace {

// What a look at the path found: whether it was reached (or refused, or
// failed with which errno), the folder, the last name, the entry and its
// kind, and the judgments made of them.
std::string Look(const std::string& path, LastLink last) {
  PlantedLinkFreePlace place;
  errno = 0;
  bool reached = ReachWithoutPlantedLinks(path.c_str(), last, &place, true);
  if (!reached)
    return (place.refusedLink ? "refused " : "failed ") + std::to_string(errno);
  struct stat folder;
  if (fstat(place.folder, &folder) != 0) return "no folder";
  std::string what = "folder " + std::to_string(folder.st_ino) + " name " + place.name +
                     (place.systemFollowsLast ? " (system follows)" : "");
  if (place.Exists())
    what += " entry " + std::to_string(place.status.st_ino) + " kind " +
            std::to_string(place.status.st_mode & S_IFMT) +
            (place.HeldByAnotherUser() ? " theirs" : " trusted") +
            (place.InSharedFolder() ? " shared" : "");
  return what;
}

// What a question about the path finds (StatusWithoutPlantedLinks), and
// what a listing opens (OpenFolderToList).
std::string Asked(const std::string& path, LastLink last) {
  struct stat status;
  errno = 0;
  std::string what = StatusWithoutPlantedLinks(path.c_str(), last, &status)
                         ? "status " + std::to_string(status.st_ino) + " kind " +
                               std::to_string(status.st_mode & S_IFMT)
                         : "errno " + std::to_string(errno);
  if (last == LastLink::kKeep) return what;
  int folder = OpenFolderToList(path.c_str(), &status);
  if (folder < 0) return what + ", list errno " + std::to_string(errno);
  struct stat opened;
  bool same = fstat(folder, &opened) == 0 && opened.st_ino == status.st_ino;
  close(folder);
  return what + ", list " + std::to_string(status.st_ino) + (same ? "" : " (another)");
}

class PlantedLinkLookupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/qn_lookups_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir = folder;
  }
  void TearDown() override {
    UseLookupForTesting(Lookup::kShortest);
    RemoveFromDisk(dir, true);
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Link(const std::string& text, const std::string& name, uid_t owner = (uid_t)-1) {
    ASSERT_EQ(symlink(text.c_str(), Path(name).c_str()), 0) << name;
    if (owner != (uid_t)-1) ASSERT_EQ(lchown(Path(name).c_str(), owner, owner), 0);
  }
  std::string dir;
};

TEST_F(PlantedLinkLookupsTest, EveryLookupReachesWhatTheWalkNameByNameReaches) {
  bool root = geteuid() == 0;
  const uid_t kNobody = 65534;
  for (const char* folder : {"a", "a/b", "a/b/c", "shared", "theirs", "other"})
    ASSERT_EQ(mkdir(Path(folder).c_str(), 0755), 0);
  ASSERT_EQ(chmod(Path("shared").c_str(), 01777), 0);
  std::ofstream(Path("a/b/c/file")) << "x";
  std::ofstream(Path("shared/mine")) << "x";
  Link("b/c", "a/own");                       // the user's own link, on the way
  Link(Path("a/b"), "absolute");              // absolute text
  Link("../a/b/c/file", "shared/own-link");   // the user's link in a shared folder
  Link("missing", "dangling");
  if (root) {
    Link("../a", "shared/planted", kNobody);  // another user's, in a shared folder
    ASSERT_EQ(chown(Path("theirs").c_str(), kNobody, kNobody), 0);
    Link("../a", "theirs/their-own", kNobody);  // theirs, in their own folder
    std::ofstream(Path("shared/their-file")) << "x";
    ASSERT_EQ(chown(Path("shared/their-file").c_str(), kNobody, kNobody), 0);
  }
  char pipeLink[64];
  int pipes[2];
  ASSERT_EQ(pipe(pipes), 0);
  snprintf(pipeLink, sizeof pipeLink, "/proc/self/fd/%d", pipes[0]);
  const std::string kNames[] = {
      "a/b/c/file", "a/b/c/", "a/b/c", "a/./b//c/file", "a/b/../b/c/file", "a/b/..",
      "a/own/file", "a/own", "a/own/", "absolute/c/file", "absolute", "shared/mine",
      "shared/own-link", "dangling", "dangling/x", "missing", "missing/x", "a/b/c/file/x",
      "a/b/c/file/", "shared/planted", "shared/planted/b", "theirs/their-own/b", "theirs/x",
      "shared/their-file", ".", "a/.",
  };
  std::vector<std::string> paths;
  for (const std::string& name : kNames) paths.push_back(Path(name));
  for (const char* path : {"/", "/proc/self/cwd", "/proc/self/cwd/", "/proc/self/fd/", "//"})
    paths.push_back(path);
  paths.push_back(pipeLink);
  paths.push_back(std::string("/proc/self/cwd") + Path("a/b/c/file"));
  for (const std::string& path : paths) {
    for (LastLink last : {LastLink::kFollow, LastLink::kKeep}) {
      SCOPED_TRACE(path + (last == LastLink::kFollow ? " (followed)" : " (kept)"));
      UseLookupForTesting(Lookup::kNameByName);
      std::string walked = Look(path, last), asked = Asked(path, last);
      UseLookupForTesting(Lookup::kShortest);
      EXPECT_EQ(Look(path, last), walked);
      EXPECT_EQ(Asked(path, last), asked);
      UseLookupForTesting(Lookup::kNamedAsGiven);
      EXPECT_EQ(Look(path, last), walked);
      EXPECT_EQ(Asked(path, last), asked);
    }
  }
  close(pipes[0]);
  close(pipes[1]);
}

// Which answers of a lookup in one call send the walk name by name, and
// which are the answer itself (the walk would meet them before any link).
TEST(PlantedLinkLookups, AFailedLookupInOneCallWalksWhereALinkOrTheCallCouldBeWhy) {
  const struct {
    int error;
    Shortcut expected;
  } kCases[] = {
      {ELOOP, Shortcut::kWalk},         {EXDEV, Shortcut::kWalk},
      {ENOSYS, Shortcut::kWalk},        {E2BIG, Shortcut::kWalk},
      {EAGAIN, Shortcut::kWalk},        {ENAMETOOLONG, Shortcut::kWalk},
      {EPERM, Shortcut::kWalk},         {EINVAL, Shortcut::kWalk},
      {ENOENT, Shortcut::kFailed},      {ENOTDIR, Shortcut::kFailed},
      {EACCES, Shortcut::kFailed},      {EMFILE, Shortcut::kFailed},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ShortcutAfter(c.error), c.expected);
  }
}

}  // namespace
