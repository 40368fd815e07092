#include "support/platform/ProgramStart.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<char*> ArgumentVector(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& a : argv) pointers.push_back(const_cast<char*>(a.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// In the child, between fork and exec: only calls that are safe there. The
// program gets the default signal handling and none of our descriptors
// beyond the standard three (a listening socket of ours must not outlive
// us in a program we started). With output >= 0 its standard output and
// error go there.
[[noreturn]] void ExecInChild(char* const* argv, int errorPipe, int output = -1) {
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    if (output > STDERR_FILENO) close(output);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
#if defined(SYS_close_range)
  if (syscall(SYS_close_range, 3u, ~0u, 4u /* CLOSE_RANGE_CLOEXEC */) != 0)
#endif
  {
    long limit = sysconf(_SC_OPEN_MAX);
    if (limit < 0 || limit > 65536) limit = 65536;
    for (int fd = 3; fd < limit; ++fd)
      if (fd != errorPipe) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  execvp(argv[0], argv);
  int error = errno;
  ssize_t ignored = write(errorPipe, &error, sizeof error);
  (void)ignored;
  _exit(127);
}

pid_t WaitFor(pid_t pid, int* status) {
  pid_t done;
  do done = waitpid(pid, status, 0);
  while (done < 0 && errno == EINTR);
  return done;
}

// The errno the child reported before its exec failed, 0 when the exec
// succeeded (the pipe closed with it).
int32_t ReadExecError(int readEnd) {
  int error = 0;
  ssize_t n;
  do n = read(readEnd, &error, sizeof error);
  while (n < 0 && errno == EINTR);
  return n == (ssize_t)sizeof error ? error : 0;
}

// Makes the pipe through which a child reports a failed exec (both ends
// closed on exec) and forks: 0 in the child, the child in the parent, -1
// with *error set (and the pipe closed) when either failed.
pid_t ForkWithErrorPipe(int pipeEnds[2], int32_t* error) {
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
    *error = errno;
    return -1;
  }
  pid_t child = fork();
  if (child < 0) {
    *error = errno;
    close(pipeEnds[0]);
    close(pipeEnds[1]);
  }
  return child;
}

// Forks and execs argv in the child, its output to `output` when >= 0, and
// answers the child (-1 with *error set when the fork failed) and the exec's
// errno (0 once the exec succeeded). The caller reaps the child.
pid_t Spawn(const std::vector<std::string>& argv, int output, int32_t* execError,
            int32_t* error) {
  std::vector<char*> pointers = ArgumentVector(argv);
  int pipeEnds[2];
  pid_t child = ForkWithErrorPipe(pipeEnds, error);
  if (child < 0) return -1;
  if (child == 0) ExecInChild(pointers.data(), pipeEnds[1], output);
  close(pipeEnds[1]);
  *execError = ReadExecError(pipeEnds[0]);
  close(pipeEnds[0]);
  return child;
}

}  // namespace

bool StartDetached(const std::vector<std::string>& argv, int32_t* error, ProgramOutput output) {
  if (argv.empty() || argv[0].empty() || argv[0][0] != '/') {
    *error = ENOENT;
    return false;
  }
  std::vector<char*> pointers = ArgumentVector(argv);
  int pipeEnds[2];
  pid_t middle = ForkWithErrorPipe(pipeEnds, error);
  if (middle < 0) return false;
  if (middle == 0) {
    close(pipeEnds[0]);
    int devNull = output == ProgramOutput::Discarded ? open("/dev/null", O_RDWR) : -1;
    pid_t program = fork();
    if (program == 0) ExecInChild(pointers.data(), pipeEnds[1], devNull);
    if (program < 0) {
      int failure = errno;
      ssize_t ignored = write(pipeEnds[1], &failure, sizeof failure);
      (void)ignored;
    }
    _exit(0);
  }
  close(pipeEnds[1]);
  int status = 0;
  WaitFor(middle, &status);
  int32_t failure = ReadExecError(pipeEnds[0]);
  close(pipeEnds[0]);
  if (failure) {
    *error = failure;
    return false;
  }
  return true;
}

int32_t RunAndWait(const std::vector<std::string>& argv, int32_t* error) {
  if (argv.empty()) {
    *error = EINVAL;
    return -1;
  }
  int32_t failure = 0;
  pid_t child = Spawn(argv, -1, &failure, error);
  if (child < 0) return -1;
  int status = 0;
  if (WaitFor(child, &status) < 0) {
    *error = errno;
    return -1;
  }
  if (failure) {
    *error = failure;
    return -1;
  }
  if (!WIFEXITED(status)) {
    *error = EINTR;
    return -1;
  }
  return WEXITSTATUS(status);
}

bool RunCaptured(const std::vector<std::string>& argv, std::string* output, int32_t* error) {
  output->clear();
  if (argv.empty()) {
    *error = EINVAL;
    return false;
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    *error = errno;
    return false;
  }
  int32_t failure = 0;
  pid_t child = Spawn(argv, ends[1], &failure, error);
  close(ends[1]);
  if (child >= 0) {
    char chunk[512];
    for (;;) {
      ssize_t n = read(ends[0], chunk, sizeof chunk);
      if (n > 0)
        output->append(chunk, (size_t)n);
      else if (!(n < 0 && errno == EINTR))
        break;
    }
  }
  close(ends[0]);
  if (child < 0) return false;
  int status = 0;
  WaitFor(child, &status);
  if (failure) {
    *error = failure;
    return false;
  }
  return true;
}
