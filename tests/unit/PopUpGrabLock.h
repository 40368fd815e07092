// A pop-up grabs the pointer and the keyboard of the display, which the
// unit tests (run in parallel) share: two pop-ups at once take the grab
// from each other and close. Tests that pop up hold this for their run.
#pragma once
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

class PopUpGrabLock {
 public:
  PopUpGrabLock() {
    std::string path = std::string("/tmp/qn-popup-grab") + (getenv("DISPLAY") ? getenv("DISPLAY") : "");
    fd_ = open(path.c_str(), O_CREAT | O_RDWR, 0666);
    if (fd_ >= 0) flock(fd_, LOCK_EX);
  }
  ~PopUpGrabLock() {
    if (fd_ >= 0) close(fd_);
  }

 private:
  int fd_;
};
