// A temporary folder for the tests of the files layer, removed with
// everything in it afterwards, and small helpers to make and read files
// there without going through the code under test.
#pragma once
#include <fcntl.h>
#include <ftw.h>
#include <grp.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "files/unix/FolderItemImpUnix.h"

class TempTree {
 public:
  // A new folder in base (another file system, say).
  explicit TempTree(const std::string& base = "/tmp") {
    std::string pattern = base + "/qn-files-XXXXXX";
    root_ = mkdtemp(&pattern[0]) ? pattern : "";
    // The test's own symbolic links must not hide the real path.
    if (char* real = realpath(root_.c_str(), nullptr)) {
      root_ = real;
      free(real);
    }
  }
  ~TempTree() {
    if (root_.empty()) return;
    // Folders made unwritable by a test become removable again.
    nftw(root_.c_str(), [](const char* p, const struct stat* s, int type, struct FTW*) {
      if (type == FTW_D) chmod(p, 0755);
      return 0;
    }, 16, FTW_PHYS);
    nftw(root_.c_str(), [](const char* p, const struct stat*, int, struct FTW*) {
      return remove(p);
    }, 16, FTW_DEPTH | FTW_PHYS);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& root() const { return root_; }
  // The absolute path of a name inside the tree.
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

inline bool PathExists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

inline std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

inline std::unique_ptr<FolderItemImpUnix> Item(const std::string& path) {
  return std::unique_ptr<FolderItemImpUnix>(
      new FolderItemImpUnix(string(path.data(), (int32_t)path.size(), kEncodingUTF8)));
}

// Texts of the dialect as compiled code passes them.
inline string Str(const std::string& text) {
  return string(text.data(), (int32_t)text.size(), kEncodingUTF8);
}

// Runs body in a forked child (no exec) as the user (and group) uid, the
// test process left as it is: body's answer (0 to 255), or -1 when the
// child could not switch or did not end by itself. Only root can switch.
inline int InChildAs(uid_t uid, const std::function<int()>& body) {
  fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
        setresuid(uid, uid, uid) != 0)
      _exit(255);
    int answer = body();
    fflush(nullptr);
    _exit(answer & 0xff);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status) == 255 ? -1 : WEXITSTATUS(status);
}
