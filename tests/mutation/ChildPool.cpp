#include "ChildPool.h"

#include <errno.h>
#include <unistd.h>

double MonotonicSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

pid_t ForkChild() {
  pid_t pid = fork();
  if (pid == 0) {
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    sigprocmask(SIG_UNBLOCK, &childSignal, nullptr);
  }
  return pid;
}

ChildSignals::ChildSignals() {
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childSignal, &mBefore);
}

ChildSignals::~ChildSignals() { sigprocmask(SIG_SETMASK, &mBefore, nullptr); }

pid_t ChildSignals::WaitForChild(double seconds, int* status) {
  double until = MonotonicSeconds() + (seconds > 0 ? seconds : 0);
  for (;;) {
    // A child that ended before the wait left its signal pending, so the
    // reap comes first and the wait after it cannot miss one.
    pid_t pid = waitpid(-1, status, WNOHANG);
    if (pid > 0) return pid;
    double left = until - MonotonicSeconds();
    if (left <= 0) return 0;
    timespec wait;
    wait.tv_sec = (time_t)left;
    wait.tv_nsec = (long)((left - (double)wait.tv_sec) * 1e9);
    sigset_t childSignal;
    sigemptyset(&childSignal);
    sigaddset(&childSignal, SIGCHLD);
    if (sigtimedwait(&childSignal, nullptr, &wait) < 0 && errno == EAGAIN) return 0;
    // The signal came (or the wait was interrupted): reap again.
  }
}
