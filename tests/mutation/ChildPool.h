// The children a mutation tool runs at once, each with the tool's record of
// what it runs. Waiting for one blocks until a child ends (its SIGCHLD,
// held pending while the pool lives, wakes the wait) or until the first
// child passes the time limit, which is then killed and reaped: no polling
// between the two.
#pragma once
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>

#include <map>
#include <utility>

// Seconds on the monotonic clock.
double MonotonicSeconds();

// Forks a child whose signal mask is the one the tool started with (the
// pool holds SIGCHLD blocked in the tool, never in its children).
pid_t ForkChild();

// Holds SIGCHLD blocked for its lifetime; WaitForChild reaps one ended
// child, waiting for one at most the given seconds: its pid (status set),
// or 0 when the time passed first.
class ChildSignals {
 public:
  ChildSignals();
  ~ChildSignals();
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;
  pid_t WaitForChild(double seconds, int* status);

 private:
  sigset_t mBefore;
};

template <class Record>
class ChildPool {
 public:
  struct Ended {
    pid_t pid;
    Record record;
    int status;    // as waitpid gives it
    bool overdue;  // killed past the time limit (status says SIGKILL)
  };

  explicit ChildPool(double limitSeconds) : mLimit(limitSeconds) {}

  void Add(pid_t pid, Record record) {
    mChildren.emplace(pid, Child{std::move(record), MonotonicSeconds()});
  }
  size_t Size() const { return mChildren.size(); }
  bool Empty() const { return mChildren.empty(); }

  // Blocks until a child of the pool ends or one is past the limit; the
  // pool must not be empty.
  Ended Wait() {
    for (;;) {
      double now = MonotonicSeconds();
      double firstDue = 0;
      bool any = false;
      for (auto& child : mChildren) {
        double due = child.second.started + mLimit;
        if (due <= now) {
          kill(child.first, SIGKILL);
          int status = 0;
          waitpid(child.first, &status, 0);
          return Take(child.first, status, true);
        }
        if (!any || due < firstDue) firstDue = due;
        any = true;
      }
      int status = 0;
      pid_t pid = mSignals.WaitForChild(firstDue - now, &status);
      if (pid > 0 && mChildren.count(pid)) return Take(pid, status, false);
    }
  }

 private:
  struct Child {
    Record record;
    double started;
  };

  Ended Take(pid_t pid, int status, bool overdue) {
    auto found = mChildren.find(pid);
    Ended ended{pid, std::move(found->second.record), status, overdue};
    mChildren.erase(found);
    return ended;
  }

  double mLimit;
  ChildSignals mSignals;
  std::map<pid_t, Child> mChildren;
};
