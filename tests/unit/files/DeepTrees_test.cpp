// Trees deeper than the descriptors a process may hold: DeleteTree and a
// move to another file system go all the way down and back with the usual
// limit of 1,024 descriptors, and a move that fails deep inside leaves
// neither its partial copy at the target nor a hole in the source.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "FilesTestSupport.h"
#include "files/folderitem/FolderItem.h"

namespace {

constexpr int kDepth = 5000;

// Lowers a limit of the process for the scope of the test.
class Limit {
 public:
  Limit(int resource, rlim_t soft) : resource_(resource) {
    ok_ = getrlimit(resource, &saved_) == 0;
    struct rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    ok_ = ok_ && setrlimit(resource, &lowered) == 0;
  }
  ~Limit() {
    if (ok_) setrlimit(resource_, &saved_);
  }
  bool ok() const { return ok_; }

 private:
  int resource_;
  struct rlimit saved_;
  bool ok_;
};

// Makes a chain of folders "d" kDepth deep under path (by descriptors: the
// whole path is far longer than the system takes), with a file "f" of
// the bytes at the bottom and a file beside every 1,000th folder.
bool MakeDeepTree(const std::string& path, const std::string& bottom) {
  if (mkdir(path.c_str(), 0755) != 0) return false;
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; fd >= 0 && level < kDepth; ++level) {
    if (level % 1000 == 0) {
      int file = openat(fd, "beside", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (file < 0 || write(file, "b", 1) != 1) return false;
      close(file);
    }
    int next = mkdirat(fd, "d", 0755) == 0 ? openat(fd, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                           : -1;
    close(fd);
    fd = next;
  }
  if (fd < 0) return false;
  int file = openat(fd, "f", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  close(fd);
  if (file < 0) return false;
  bool written = write(file, bottom.data(), bottom.size()) == (ssize_t)bottom.size();
  return close(file) == 0 && written;
}

// How deep the chain under path goes, and the bytes of its bottom file.
int DeepTreeDepth(const std::string& path, std::string* bottom) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int depth = 0;
  while (fd >= 0) {
    int next = openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) break;
    close(fd);
    fd = next;
    ++depth;
  }
  if (fd < 0) return -1;
  int file = openat(fd, "f", O_RDONLY | O_CLOEXEC);
  close(fd);
  bottom->clear();
  char buffer[4096];
  ssize_t n;
  while (file >= 0 && (n = read(file, buffer, sizeof buffer)) > 0) bottom->append(buffer, n);
  if (file >= 0) close(file);
  return depth;
}

// The names in a folder, "." and ".." left out.
std::string Names(const std::string& path) {
  std::string names;
  if (DIR* dir = opendir(path.c_str())) {
    while (struct dirent* entry = readdir(dir))
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        names += std::string(entry->d_name) + " ";
    closedir(dir);
  }
  return names;
}

// Removes what a failed test left (rm walks any depth).
void RemoveWhatever(const std::string& path) {
  if (PathExists(path)) EXPECT_EQ(system(("rm -rf '" + path + "'").c_str()), 0);
}

RuntimeObject* ItemOf(const std::string& path) { return FolderItemFromPath(path.c_str()); }

// Another file system than /tmp's for the moves, or empty.
std::string OtherFileSystem(const TempTree& here, const TempTree& there) {
  struct stat a, b;
  if (there.root().empty() || stat(here.root().c_str(), &a) != 0 ||
      stat(there.root().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    return std::string();
  return there.root();
}

TEST(DeepTrees, DeleteTreeRemovesATreeDeeperThanTheDescriptorsAProcessMayHold) {
  TempTree tree;
  std::string deep = tree.Path("deep");
  ASSERT_TRUE(MakeDeepTree(deep, "bottom"));
  {
    Limit descriptors(RLIMIT_NOFILE, 1024);
    ASSERT_TRUE(descriptors.ok());
    RuntimeObject* item = ItemOf(deep);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(FolderItemGetImp(item)->DeleteTree());
    EXPECT_EQ(FolderItemGetLastError(item, 0), 0);
    RuntimeUnlockObject(item);
  }
  EXPECT_FALSE(PathExists(deep));
  RemoveWhatever(deep);
}

TEST(DeepTrees, AMoveToAnotherFileSystemTakesATreeDeeperThanTheDescriptorsAProcessMayHold) {
  TempTree tree, shm("/dev/shm");
  std::string other = OtherFileSystem(tree, shm);
  if (other.empty()) GTEST_SKIP() << "no second file system to move to";
  std::string deep = tree.Path("deep"), moved = other + "/moved";
  ASSERT_TRUE(MakeDeepTree(deep, "the bottom's bytes"));
  {
    Limit descriptors(RLIMIT_NOFILE, 1024);
    ASSERT_TRUE(descriptors.ok());
    RuntimeObject* item = ItemOf(deep);
    RuntimeObject* to = ItemOf(moved);
    FolderItemMoveFileTo(item, to);
    EXPECT_EQ(FolderItemGetLastError(item, 0), 0);
    RuntimeUnlockObject(to);
    RuntimeUnlockObject(item);
  }
  std::string bottom;
  EXPECT_EQ(DeepTreeDepth(moved, &bottom), kDepth);
  EXPECT_EQ(bottom, "the bottom's bytes");
  EXPECT_FALSE(PathExists(deep));
  EXPECT_EQ(Names(other), "moved ");
  RemoveWhatever(deep);
  RemoveWhatever(moved);
}

// The copy fails at the bottom (a file larger than the process may write,
// which stops root too): nothing of it stays at the target, hidden or
// not, and the source is whole.
TEST(DeepTrees, AMoveThatFailsDeepInsideLeavesNothingBehind) {
  TempTree tree, shm("/dev/shm");
  std::string other = OtherFileSystem(tree, shm);
  if (other.empty()) GTEST_SKIP() << "no second file system to move to";
  std::string deep = tree.Path("deep"), moved = other + "/moved";
  ASSERT_TRUE(MakeDeepTree(deep, std::string(256 * 1024, 'x')));
  struct sigaction ignore = {}, saved;
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &saved), 0);
  int32_t error = 0;
  {
    Limit descriptors(RLIMIT_NOFILE, 1024);
    Limit size(RLIMIT_FSIZE, 64 * 1024);
    ASSERT_TRUE(descriptors.ok() && size.ok());
    RuntimeObject* item = ItemOf(deep);
    RuntimeObject* to = ItemOf(moved);
    FolderItemMoveFileTo(item, to);
    error = FolderItemGetLastError(item, 0);
    RuntimeUnlockObject(to);
    RuntimeUnlockObject(item);
  }
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(error, EFBIG);
  EXPECT_EQ(Names(other), "");
  std::string bottom;
  EXPECT_EQ(DeepTreeDepth(deep, &bottom), kDepth);
  EXPECT_EQ(bottom.size(), 256u * 1024);
  RemoveWhatever(deep);
  RemoveWhatever(moved);
}

}  // namespace
