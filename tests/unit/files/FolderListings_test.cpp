// Count and Item(i) over a folder: one reading of the folder for the whole
// loop while nothing changes, and any change, by this process or another,
// however soon after the last call, shows in the next call.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>

#include "FilesTestSupport.h"
#include "files/unix/FolderListing.h"

namespace {

// Runs body in a forked child (another process, no exec): its success.
bool InAnotherProcess(const std::function<bool()>& body) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) _exit(body() ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// Waits until a listing of the folder may be kept: its last change is
// older than the timestamps' step (a condition of the clock, checked).
bool WaitUntilSettled(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    struct timespec clock;
    struct stat status;
    if (clock_gettime(CLOCK_REALTIME_COARSE, &clock) != 0 || stat(path.c_str(), &status) != 0)
      return false;
    if (FolderListing::Settled(status, clock)) return true;
    usleep(10000);
  }
  return false;
}

// Every entry as Count and Item(i) show them: "name" or "name/" for a
// folder, sorted.
std::string Shown(FolderItemImpUnix* folder) {
  std::multiset<std::string> names;
  int32_t count = folder->GetCount();
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<FolderItemImp> item(folder->GetItem(i, true));
    if (!item) return "no item " + std::to_string(i);
    std::string path = Text(item->GetPath());
    names.insert(Text(item->GetName()) + (path.back() == '/' ? "/" : ""));
  }
  std::string all;
  for (const std::string& name : names) all += name + " ";
  return all;
}

TEST(FolderListings, CountAndItemOverAnUnchangedFolderReadItOnce) {
  TempTree tree;
  std::string folder = tree.Path("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  std::string expected;
  for (int i = 0; i < 200; ++i) {
    std::string name = "file" + std::to_string(1000 + i);
    WriteFile(folder + "/" + name, "x");
    expected += name + " ";
  }
  ASSERT_EQ(mkdir((folder + "/sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("sub", (folder + "/to-sub").c_str()), 0);
  expected += "sub/ sub/ ";  // the link resolved is the folder it names
  ASSERT_TRUE(WaitUntilSettled(folder));
  auto item = Item(folder);
  uint64_t before = FolderListing::Readings();
  EXPECT_EQ(Shown(item.get()), expected);
  EXPECT_EQ(FolderListing::Readings() - before, 1u);
  // A copy of the item lists for itself.
  std::unique_ptr<FolderItemImp> copy(item->Clone());
  EXPECT_EQ(copy->GetCount(), 202);
}

// A change right after a call (within the same clock tick, by another
// process or through the runtime) shows in the next call, whether the
// folder had long been unchanged (its listing kept) or had just changed.
TEST(FolderListings, AChangeShowsInTheNextCallHoweverSoonItComes) {
  struct Change {
    const char* what;
    std::function<bool(const std::string&)> make;
    const char* shown;
  };
  const Change kChanges[] = {
      {"a file added by another process",
       [](const std::string& f) {
         return InAnotherProcess([&] {
           int fd = open((f + "/c").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
           return fd >= 0 && close(fd) == 0;
         });
       },
       "a b c "},
      {"a file removed by another process",
       [](const std::string& f) {
         return InAnotherProcess([&] { return unlink((f + "/b").c_str()) == 0; });
       },
       "a "},
      {"a file renamed by another process (the count unchanged)",
       [](const std::string& f) {
         return InAnotherProcess(
             [&] { return rename((f + "/b").c_str(), (f + "/z").c_str()) == 0; });
       },
       "a z "},
      {"a file replaced by a folder by another process",
       [](const std::string& f) {
         return InAnotherProcess([&] {
           return unlink((f + "/b").c_str()) == 0 && mkdir((f + "/b").c_str(), 0755) == 0;
         });
       },
       "a b/ "},
      {"a folder made through the runtime",
       [](const std::string& f) { return Item(f + "/made")->CreateAsFolder(); }, "a b made/ "},
      {"a file deleted through the runtime",
       [](const std::string& f) { return Item(f + "/a")->Delete(); }, "b "},
  };
  for (bool settled : {false, true}) {
    for (const Change& change : kChanges) {
      SCOPED_TRACE(std::string(change.what) + (settled ? ", listing kept" : ", just changed"));
      TempTree tree;
      std::string folder = tree.Path("folder");
      ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
      WriteFile(folder + "/a", "a");
      WriteFile(folder + "/b", "b");
      if (settled) ASSERT_TRUE(WaitUntilSettled(folder));
      auto item = Item(folder);
      ASSERT_EQ(Shown(item.get()), "a b ");
      ASSERT_TRUE(change.make(folder));
      EXPECT_EQ(Shown(item.get()), change.shown);
    }
  }
}

// A change within the same clock tick may leave every timestamp, the size
// and the link count of the folder as they were (coarse timestamps, a
// directory block with room left): a listing read while the folder had
// just changed is read again even when the status looks the same, and one
// read under a settled status is kept until the status moves.
TEST(FolderListings, AListingOfAFolderThatJustChangedIsReadAgainUnderTheSameStatus) {
  TempTree tree;
  std::string folder = tree.Path("folder");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFile(folder + "/a", "a");
  int fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct stat before;
  FolderListing listing;
  // Read while the folder had just changed: the change no older than the
  // clock just after the reading, by less than the timestamps' step (on a
  // slow machine, changed again and read again until so).
  bool fresh = false;
  for (int attempt = 0; attempt < 100 && !fresh; ++attempt) {
    WriteFile(folder + "/touch", "");
    ASSERT_EQ(unlink((folder + "/touch").c_str()), 0);
    ASSERT_EQ(fstat(fd, &before), 0);
    ASSERT_TRUE(listing.Refresh(fd, before));
    struct timespec after;
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME_COARSE, &after), 0);
    fresh = !FolderListing::Settled(before, after);
  }
  ASSERT_TRUE(fresh);
  EXPECT_EQ(listing.Entries().size(), 1u);
  WriteFile(folder + "/b", "b");
  // The status as it was, as a change within the tick could leave it.
  ASSERT_TRUE(listing.Refresh(fd, before));
  EXPECT_EQ(listing.Entries().size(), 2u);

  ASSERT_TRUE(WaitUntilSettled(folder));
  struct stat settled;
  ASSERT_EQ(fstat(fd, &settled), 0);
  ASSERT_TRUE(listing.Refresh(fd, settled));
  uint64_t readings = FolderListing::Readings();
  ASSERT_TRUE(listing.Refresh(fd, settled));
  EXPECT_EQ(FolderListing::Readings(), readings);
  EXPECT_EQ(listing.Entries().size(), 2u);
  close(fd);
}

// When a listing may be kept: only when the folder's last change (status
// and contents) is older than the clock by more than its timestamps' step.
TEST(FolderListings, AListingIsKeptOnlyUnderTimestampsThatAnyChangeMustMove) {
  const struct timespec kNow = {1700000000, 500000000};
  const struct {
    struct timespec changed;  // ctime and mtime
    bool settled;
  } kCases[] = {
      {{1700000000, 499999000}, false},  // within the step of fine timestamps
      {{1700000000, 300000000}, true},   // a fifth of a second before
      {{1700000000, 600000000}, false},  // in the future
      {{1699999999, 0}, false},          // whole seconds: within two of them
      {{1699999997, 0}, true},
      {{1600000000, 0}, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.changed.tv_sec) + "." + std::to_string(c.changed.tv_nsec));
    struct stat status = {};
    status.st_ctim = status.st_mtim = c.changed;
    EXPECT_EQ(FolderListing::Settled(status, kNow), c.settled);
  }
  struct stat a = {}, b = {};
  a.st_ctim = b.st_ctim = {1, 2};
  EXPECT_TRUE(FolderListing::SameStatus(a, b));
  for (auto change : std::initializer_list<std::function<void(struct stat*)>>{
           [](struct stat* s) { s->st_ino = 9; }, [](struct stat* s) { s->st_dev = 9; },
           [](struct stat* s) { s->st_mtim.tv_nsec = 9; },
           [](struct stat* s) { s->st_ctim.tv_nsec = 9; }, [](struct stat* s) { s->st_size = 9; },
           [](struct stat* s) { s->st_nlink = 9; }}) {
    struct stat c = a;
    change(&c);
    EXPECT_FALSE(FolderListing::SameStatus(a, c));
  }
}

}  // namespace
