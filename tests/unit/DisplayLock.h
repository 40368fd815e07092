// Unit tests run in parallel as separate processes on one display, and
// some of what they touch belongs to the display, not the process: a
// pop-up's pointer and keyboard grab (two pop-ups at once take it from
// each other and close), the clipboard's selections (one test's owner
// takes them from another). Tests that touch such a thing hold the lock
// named after it for their run.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class DisplayLock {
 public:
  explicit DisplayLock(const char* what) {
    const char* display = getenv("DISPLAY");
    std::string path = std::string("/tmp/qn-") + what + (display ? display : "");
    fd_ = open(path.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~DisplayLock() {
    if (fd_ >= 0) close(fd_);
  }
  DisplayLock(const DisplayLock&) = delete;
  DisplayLock& operator=(const DisplayLock&) = delete;

 private:
  int fd_;
};
