// A race against another user who swaps a name of a shared folder while
// the program works with it: the test's way of showing that a name is
// looked up once. Header-only, for the unit tests of every layer.
//
//   REQUIRE_SECOND_USER();                       // root only; else a line and a skip
//   name_swap_race::Scene scene;                 // shared/ (1777, as /tmp) and victim/
//   scene.VictimFile("secret", "VICTIM 0123456789\n", 0640);
//   name_swap_race::Swapper swapper(scene.Shared(), "x", scene.Victim("secret"),
//                                   name_swap_race::Own::kFile);
//   std::string before = scene.RecordVictim();
//   auto figures = name_swap_race::Race(swapper, [&] { return Operation(scene.Shared("x")); });
//   EXPECT_EQ(scene.RecordVictim(), before);     // nothing of the victim's changed
//
// The swapper is a forked child of the test process (no exec) that runs as
// a second user (uid and gid 65534) and keeps exchanging the name between a
// thing of its own (a file, a folder, a pipe) and a symbolic link to the
// victim's file or folder, with renameat2(RENAME_EXCHANGE), or with
// renames through a spare name where the file system cannot exchange. Race
// runs the operation until it has run often enough and the swapper has
// swapped often enough while it ran, and counts what the operation did.
// The victim's files are recorded before and after (kind, bytes, modes,
// owners, modification and change times, link texts, and every name).
#pragma once
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace name_swap_race {

constexpr uid_t kSecondUser = 65534;

// Skips the test (with a line saying why) where no second user can be
// made: only root can switch a child to another user.
#define REQUIRE_SECOND_USER()                                                               \
  do {                                                                                      \
    if (geteuid() != 0) {                                                                   \
      printf("skipped: the race needs a second user, and only root can switch a process " \
             "to one\n");                                                                   \
      GTEST_SKIP() << "not root: no second user to race against";                          \
    }                                                                                       \
  } while (0)

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Removes the tree at path (links themselves, never followed).
inline void RemoveTree(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    unlink(path.c_str());
    return;
  }
  chmod(path.c_str(), 0700);
  if (DIR* dir = opendir(path.c_str())) {
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    for (const std::string& name : names) RemoveTree(path + "/" + name);
  }
  rmdir(path.c_str());
}

// What is at path and everything under it, one line per name: kind, modes,
// owners, length, times of modification and change (to the nanosecond),
// bytes (a file) or text (a link).
inline void Record(const std::string& path, const std::string& shown, std::string* out) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) {
    *out += shown + " missing\n";
    return;
  }
  char line[256];
  snprintf(line, sizeof line, " %o %u:%u %lld m%lld.%09ld c%lld.%09ld ", (unsigned)info.st_mode,
           (unsigned)info.st_uid, (unsigned)info.st_gid, (long long)info.st_size,
           (long long)info.st_mtim.tv_sec, info.st_mtim.tv_nsec, (long long)info.st_ctim.tv_sec,
           info.st_ctim.tv_nsec);
  *out += shown + line;
  if (S_ISREG(info.st_mode)) *out += "[" + ReadAll(path) + "]";
  if (S_ISLNK(info.st_mode)) {
    char text[4096];
    ssize_t n = readlink(path.c_str(), text, sizeof text);
    *out += "-> " + std::string(text, n > 0 ? (size_t)n : 0);
  }
  *out += "\n";
  if (!S_ISDIR(info.st_mode)) return;
  std::vector<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (struct dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) Record(path + "/" + name, shown + "/" + name, out);
}

// A folder for one race: shared/ (root's, sticky and world-writable, as
// /tmp) where the other user plays, and victim/ (root's, 0755) with the
// files the other user must not reach. Removed with everything in it.
class Scene {
 public:
  explicit Scene(const std::string& base = "/tmp") {
    std::string pattern = base + "/qn-race-XXXXXX";
    if (!mkdtemp(&pattern[0])) return;
    root_ = pattern;
    chmod(root_.c_str(), 0755);
    mkdir(Shared().c_str(), 0755);
    chmod(Shared().c_str(), 01777);
    mkdir(Victim().c_str(), 0755);
  }
  ~Scene() {
    if (!root_.empty()) RemoveTree(root_);
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool Made() const { return !root_.empty(); }
  std::string Root(const std::string& name = "") const {
    return name.empty() ? root_ : root_ + "/" + name;
  }
  std::string Shared(const std::string& name = "") const { return Root(Join("shared", name)); }
  std::string Victim(const std::string& name = "") const { return Root(Join("victim", name)); }

  // A file of the victim's, with its bytes and modes.
  void VictimFile(const std::string& name, const std::string& bytes, mode_t mode = 0644) const {
    WriteAll(Victim(name), bytes);
    chmod(Victim(name).c_str(), mode);
  }
  void VictimFolder(const std::string& name, mode_t mode = 0755) const {
    mkdir(Victim(name).c_str(), mode);
    chmod(Victim(name).c_str(), mode);
  }
  // Everything of the victim's as it is now.
  std::string RecordVictim() const {
    std::string out;
    Record(Victim(), "victim", &out);
    return out;
  }

 private:
  static std::string Join(const std::string& a, const std::string& b) {
    return b.empty() ? a : a + "/" + b;
  }
  std::string root_;
};

// What the other user keeps at the name between its swaps to the link.
enum class Own { kFile, kFolder, kPipe };

class Swapper {
 public:
  // In folder (shared), name alternates between a thing of the second
  // user's own (a file holding ownBytes, a folder holding a file
  // ownChild with ownBytes, or a pipe) and a symbolic link to target. With
  // rebuild, the swapper makes its two entries again whenever they are
  // gone (the test removes the folder's contents, or the folder itself, and
  // makes it again).
  Swapper(const std::string& folder, const std::string& name, const std::string& target, Own own,
          const std::string& ownBytes = "theirs\n", const std::string& ownChild = "",
          bool rebuild = false)
      : folder_(folder), name_(name) {
    shared_ = static_cast<Shared*>(
        mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (shared_ == MAP_FAILED) {
      shared_ = nullptr;
      return;
    }
    new (shared_) Shared();
    // The child closes its end of the pipe once its two entries are made
    // (or failed to be), or by dying: either way the read below ends.
    int made[2];
    if (pipe2(made, O_CLOEXEC) != 0) {
      shared_->error.store(errno);
      return;
    }
    fflush(nullptr);
    child_ = fork();
    if (child_ == 0) {
      close(made[0]);
      readyFd_ = made[1];
      Run(target, own, ownBytes, ownChild, rebuild);  // never returns
    }
    close(made[1]);
    char byte;
    while (child_ > 0 && read(made[0], &byte, 1) < 0 && errno == EINTR) {
    }
    close(made[0]);
    if (child_ > 0 && !shared_->ready.load() && !shared_->error.load())
      shared_->error.store(ECHILD);  // it died before making them
  }
  ~Swapper() {
    Stop();
    if (shared_) munmap(shared_, sizeof(Shared));
  }
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;

  // Whether the swapper runs (its entries made, as the second user).
  bool Running() const { return child_ > 0 && shared_ && shared_->error.load() == 0; }
  int Error() const { return shared_ ? shared_->error.load() : ENOMEM; }
  long Swaps() const { return shared_ ? shared_->swaps.load() : 0; }
  // Whether it exchanges the names in one step (else renames through a
  // spare name, the name now and then holding nothing).
  bool Exchanges() const { return shared_ && shared_->exchanges.load(); }
  void Stop() {
    if (child_ <= 0) return;
    shared_->stop.store(1);
    int status;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
  }

 private:
  struct Shared {
    std::atomic<long> swaps{0};
    std::atomic<int> stop{0};
    std::atomic<int> ready{0};
    std::atomic<int> error{0};
    std::atomic<int> exchanges{1};
  };

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  int readyFd_ = -1;  // in the child: the pipe's end closed once ready

  // Makes the second user's own thing and the link, at name and the spare
  // name, where they are missing (taken away by the operation raced, or
  // with the folder's contents): the one that is left keeps its name.
  bool Make(const std::string& name, const std::string& spare, const std::string& target,
            Own kind, const std::string& bytes, const std::string& child) {
    struct stat info;
    bool nameThere = lstat(Path(name).c_str(), &info) == 0;
    bool nameIsLink = nameThere && S_ISLNK(info.st_mode);
    bool spareThere = lstat(Path(spare).c_str(), &info) == 0;
    bool spareIsLink = spareThere && S_ISLNK(info.st_mode);
    if (nameThere && spareThere) return true;
    if (!nameThere && !spareThere) return MakeOwn(name, kind, bytes, child) && MakeLink(spare, target);
    const std::string& missing = nameThere ? spare : name;
    bool linkLeft = nameThere ? nameIsLink : spareIsLink;
    return linkLeft ? MakeOwn(missing, kind, bytes, child) : MakeLink(missing, target);
  }

  bool MakeLink(const std::string& name, const std::string& target) {
    return symlink(target.c_str(), Path(name).c_str()) == 0;
  }

  bool MakeOwn(const std::string& name, Own kind, const std::string& bytes,
               const std::string& child) {
    switch (kind) {
      case Own::kFile:
        return WriteNew(Path(name), bytes);
      case Own::kFolder:
        return mkdir(Path(name).c_str(), 0777) == 0 &&
               (child.empty() || WriteNew(Path(name) + "/" + child, bytes));
      case Own::kPipe:
        return mkfifo(Path(name).c_str(), 0666) == 0;
    }
    return false;
  }

  static bool WriteNew(const std::string& path, const std::string& bytes) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool written = fd >= 0 && write(fd, bytes.data(), bytes.size()) == (ssize_t)bytes.size();
    if (fd >= 0) close(fd);
    return written;
  }

  [[noreturn]] void Run(const std::string& target, Own kind, const std::string& bytes,
                        const std::string& child, bool rebuild) {
    int error = 0;
    if (setgroups(0, nullptr) != 0 || setresgid(kSecondUser, kSecondUser, kSecondUser) != 0 ||
        setresuid(kSecondUser, kSecondUser, kSecondUser) != 0)
      error = errno ? errno : EPERM;
    umask(0);
    std::string spare = name_ + ".other";
    if (!error && !Make(name_, spare, target, kind, bytes, child)) error = errno ? errno : EIO;
    shared_->error.store(error);
    shared_->ready.store(1);
    close(readyFd_);
    if (error) _exit(1);
    bool exchange = true;
    while (!shared_->stop.load()) {
      if (exchange) {
        if (renameat2(AT_FDCWD, Path(name_).c_str(), AT_FDCWD, Path(spare).c_str(),
                      RENAME_EXCHANGE) == 0) {
          shared_->swaps.fetch_add(1);
          continue;
        }
        if (errno == EINVAL || errno == ENOSYS) {
          exchange = false;  // renames through the spare names below
          shared_->exchanges.store(0);
          continue;
        }
      } else {
        // The name holds its own thing, nothing, the link, nothing, and its
        // own thing again: the own thing waits at a parking name meanwhile.
        std::string park = name_ + ".park";
        if (rename(Path(name_).c_str(), Path(park).c_str()) == 0) {
          bool in = rename(Path(spare).c_str(), Path(name_).c_str()) == 0;
          if (in) shared_->swaps.fetch_add(1);
          bool out = in && rename(Path(name_).c_str(), Path(spare).c_str()) == 0;
          if (rename(Path(park).c_str(), Path(name_).c_str()) == 0 && out) {
            shared_->swaps.fetch_add(1);
            continue;
          }
        }
      }
      // Gone: the test removed them (or the folder) to build again.
      if (rebuild) {
        Make(name_, spare, target, kind, bytes, child);
        sched_yield();
      }
    }
    _exit(0);
  }

  std::string folder_, name_;
  Shared* shared_ = nullptr;
  pid_t child_ = -1;
};

// What a race did.
struct Figures {
  long runs = 0;   // times the operation ran
  long swaps = 0;  // swaps the other user made meanwhile
  long acted = 0;  // runs the operation reported done
  double seconds = 0;
};

inline double Now() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Runs the operation (true: it reported done) again and again while the
// swapper runs, until it ran at least runs times and the swapper swapped at
// least swaps times meanwhile; at most limit seconds. Prints its figures.
inline Figures Race(const char* what, Swapper& swapper, const std::function<bool()>& operation,
                    long runs = 1000, long swaps = 1000, double limit = 120) {
  Figures figures;
  long first = swapper.Swaps();
  double start = Now();
  while ((figures.runs < runs || swapper.Swaps() - first < swaps) && Now() - start < limit) {
    if (operation()) figures.acted++;
    figures.runs++;
  }
  figures.swaps = swapper.Swaps() - first;
  figures.seconds = Now() - start;
  printf("race %s: %ld runs (%ld done), %ld swaps, %.1f s%s\n", what, figures.runs, figures.acted,
         figures.swaps, figures.seconds, swapper.Exchanges() ? "" : " (renames)");
  fflush(stdout);
  return figures;
}

}  // namespace name_swap_race
