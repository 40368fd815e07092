// no-i386-exec: runs a command as a kernel without i386 support would, on
// a machine whose kernel runs i386 programs. Every execve or execveat in
// the command's process tree of an i386 ELF program (or of a script whose
// interpreter is one) fails with ENOEXEC, "Exec format error"; everything
// else runs as usual, qemu-i386 itself included (it is a 64-bit program).
// A test that starts an i386 program by itself instead of through the
// configured emulator then fails on a developer's machine as it would on
// a machine that runs i386 only through the emulator.
//
//   no-i386-exec [--also-refuse FILE]... COMMAND [ARGUMENT...]
//
// --also-refuse refuses that file too (the same file, by whatever name),
// as if it were an i386 program: the supervisor's own test shows with it
// that refusing works on a machine whose kernel refuses i386 anyway.
//
// The command finds QN_NO_I386_EXEC=1 in its environment. Exits with the
// command's status (128 + the signal when a signal ended it, after ending
// itself with that signal where it can). A seccomp filter hands every exec to this process (a user
// notification, Linux 5.5 or later), which reads the program's first bytes
// and answers. Beneath another such supervisor the filter cannot be
// installed a second time (the kernel allows one listener in a chain); the
// command then runs beneath the outer one, which already answers.
//
// Built with the host's compiler, as a 64-bit program: it must not be
// refused itself.
#define _GNU_SOURCE
#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SECCOMP_USER_NOTIF_FLAG_CONTINUE
#define SECCOMP_USER_NOTIF_FLAG_CONTINUE (1UL << 0)
#endif

// System call numbers of both ABIs that can start a program on x86-64.
enum {
  kX64Execve = 59,
  kX64Execveat = 322,
  kX32Execve = 0x40000000 + 520,
  kX32Execveat = 0x40000000 + 545,
  kI386Execve = 11,
  kI386Execveat = 358,
};

// Nested scripts the kernel follows at most (binfmt_script), and the
// longest "#!" line it reads.
enum { kMaxScriptDepth = 4, kScriptLineLimit = 256 };

static pid_t gChild = -1;

enum { kMaxAlsoRefused = 8 };
static struct stat gAlsoRefused[kMaxAlsoRefused];
static int gAlsoRefusedCount = 0;

static void Forward(int signal) {
  if (gChild > 0) kill(gChild, signal);
}

static int Seccomp(unsigned operation, unsigned flags, void* argument) {
  return (int)syscall(SYS_seccomp, operation, flags, argument);
}

// The filter: execve and execveat of every ABI go to the listener, every
// other call is allowed.
static int InstallFilter(void) {
  struct sock_filter code[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 6),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kX64Execve, 9, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kX64Execveat, 8, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kX32Execve, 7, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kX32Execveat, 6, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kI386Execve, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kI386Execveat, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
  };
  struct sock_fprog program = {(unsigned short)(sizeof code / sizeof code[0]), code};
  // Root may install a filter as it is; anyone else only after giving up
  // gaining privileges through set-user-ID programs.
  int listener = Seccomp(SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
  if (listener < 0 && errno == EACCES) {
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    listener = Seccomp(SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program);
  }
  if (listener >= 0) fcntl(listener, F_SETFD, FD_CLOEXEC);
  return listener;
}

// Reads the zero-terminated text at address in the process's memory, a
// page at a time (a read must not cross into a page that is not mapped).
static int ReadText(int memory, uint64_t address, char* text, size_t size) {
  size_t got = 0;
  while (got + 1 < size) {
    uint64_t at = address + got;
    size_t room = 4096 - (size_t)(at % 4096);
    if (room > size - 1 - got) room = size - 1 - got;
    ssize_t n = pread(memory, text + got, room, (off_t)at);
    if (n <= 0) return -1;
    if (memchr(text + got, 0, (size_t)n)) return 0;
    got += (size_t)n;
  }
  return -1;  // longer than any path
}

// Whether the program the file open as fd holds is one a kernel without
// i386 support refuses: an i386 ELF program, or a script whose interpreter
// is one.
static int RefusedProgram(int fd, int depth) {
  struct stat file;
  if (gAlsoRefusedCount > 0 && fstat(fd, &file) == 0) {
    for (int i = 0; i < gAlsoRefusedCount; ++i)
      if (file.st_dev == gAlsoRefused[i].st_dev && file.st_ino == gAlsoRefused[i].st_ino)
        return 1;
  }
  unsigned char head[kScriptLineLimit];
  ssize_t n = pread(fd, head, sizeof head - 1, 0);
  if (n < 0) return 0;
  if (n >= EI_NIDENT + 4 && memcmp(head, ELFMAG, SELFMAG) == 0) {
    if (head[EI_CLASS] != ELFCLASS32) return 0;
    unsigned machine = head[EI_DATA] == ELFDATA2MSB ? (unsigned)(head[18] << 8 | head[19])
                                                    : (unsigned)(head[18] | head[19] << 8);
    return machine == EM_386 || machine == 6 /* EM_486, which the kernel also takes */;
  }
  if (n < 2 || head[0] != '#' || head[1] != '!' || depth >= kMaxScriptDepth) return 0;
  head[n] = 0;
  char* start = (char*)head + 2;
  while (*start == ' ' || *start == '\t') ++start;
  size_t length = strcspn(start, " \t\n");
  if (length == 0) return 0;
  start[length] = 0;
  int interpreter = open(start, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (interpreter < 0) return 0;
  int refused = RefusedProgram(interpreter, depth + 1);
  close(interpreter);
  return refused;
}

// Whether the exec the notification stands for starts a refused program.
// What cannot be read is let through: the kernel then answers as usual.
static int RefusedExec(int listener, const struct seccomp_notif* request) {
  int nr = request->data.nr;
  int at = nr == kX64Execveat || nr == kX32Execveat || nr == kI386Execveat;
  uint64_t address = request->data.args[at ? 1 : 0];
  int folder = at ? (int)request->data.args[0] : AT_FDCWD;
  int flags = at ? (int)request->data.args[4] : 0;

  char where[64], text[4096];
  snprintf(where, sizeof where, "/proc/%d/mem", (int)request->pid);
  int memory = open(where, O_RDONLY | O_CLOEXEC);
  if (memory < 0) return 0;
  int got = ReadText(memory, address, text, sizeof text);
  close(memory);
  // The process may have gone and its number been taken since.
  if (got != 0 || ioctl(listener, SECCOMP_IOCTL_NOTIF_ID_VALID, &request->id) != 0) return 0;

  // The name as the process sees it: from its working folder, or from the
  // folder (or the file itself) its descriptor holds.
  char path[4096 + 64];
  if (text[0] == '/') {
    snprintf(path, sizeof path, "%s", text);
  } else if (folder == AT_FDCWD) {
    snprintf(path, sizeof path, "/proc/%d/cwd/%s", (int)request->pid, text);
  } else if (text[0] == 0 && (flags & AT_EMPTY_PATH)) {
    snprintf(path, sizeof path, "/proc/%d/fd/%d", (int)request->pid, folder);
  } else {
    snprintf(path, sizeof path, "/proc/%d/fd/%d/%s", (int)request->pid, folder, text);
  }
  int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  int refused = RefusedProgram(fd, 0);
  close(fd);
  return refused;
}

static void Answer(int listener, struct seccomp_notif* request,
                   struct seccomp_notif_resp* response) {
  int refused = RefusedExec(listener, request);
  response->id = request->id;
  response->val = 0;
  response->error = refused ? -ENOEXEC : 0;
  response->flags = refused ? 0 : SECCOMP_USER_NOTIF_FLAG_CONTINUE;
  // A process that died meanwhile gives ENOENT: nothing to answer.
  if (ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, response) != 0 && errno != ENOENT &&
      errno != EINTR)
    perror("no-i386-exec: answering an exec");
}

// The status to leave with: the command's, or 128 + the signal that ended
// it after ending this process with the same signal where it can.
static int StatusOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    int signal = WTERMSIG(status);
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    sigprocmask(SIG_UNBLOCK, &only, NULL);
    struct sigaction plain;
    memset(&plain, 0, sizeof plain);
    plain.sa_handler = SIG_DFL;
    sigaction(signal, &plain, NULL);
    raise(signal);
    return 128 + signal;
  }
  return 1;
}

int main(int argc, char** argv) {
  int first = 1;
  while (first + 1 < argc && strcmp(argv[first], "--also-refuse") == 0) {
    if (gAlsoRefusedCount == kMaxAlsoRefused ||
        stat(argv[first + 1], &gAlsoRefused[gAlsoRefusedCount]) != 0) {
      fprintf(stderr, "no-i386-exec: cannot refuse %s\n", argv[first + 1]);
      return 2;
    }
    ++gAlsoRefusedCount;
    first += 2;
  }
  if (first >= argc) {
    fprintf(stderr, "usage: no-i386-exec [--also-refuse FILE]... COMMAND [ARGUMENT...]\n");
    return 2;
  }
  char** command = argv + first;
  setenv("QN_NO_I386_EXEC", "1", 1);
  int listener = InstallFilter();
  if (listener < 0) {
    if (errno == EBUSY) {
      // Already beneath a supervisor, whose filter this process carries.
      execvp(command[0], command);
      int failed = errno;
      fprintf(stderr, "no-i386-exec: %s: %s\n", command[0], strerror(failed));
      return failed == ENOENT ? 127 : 126;
    }
    fprintf(stderr, "no-i386-exec: cannot install the exec filter (%s); it needs Linux 5.5 "
                    "or later with seccomp user notifications\n", strerror(errno));
    return 125;
  }
  struct seccomp_notif_sizes sizes;
  if (Seccomp(SECCOMP_GET_NOTIF_SIZES, 0, &sizes) != 0) {
    perror("no-i386-exec: seccomp notification sizes");
    return 125;
  }
  struct seccomp_notif* request = calloc(1, sizes.seccomp_notif);
  struct seccomp_notif_resp* response = calloc(1, sizes.seccomp_notif_resp);
  if (!request || !response) return 125;

  gChild = fork();
  if (gChild < 0) {
    perror("no-i386-exec: fork");
    return 125;
  }
  if (gChild == 0) {
    // The command's own exec is the first the listener answers.
    execvp(command[0], command);
    int failed = errno;
    fprintf(stderr, "no-i386-exec: %s: %s\n", command[0], strerror(failed));
    _exit(failed == ENOENT ? 127 : 126);
  }
  int child = (int)syscall(SYS_pidfd_open, gChild, 0);
  if (child < 0) {
    perror("no-i386-exec: pidfd_open");
    kill(gChild, SIGKILL);
    return 125;
  }
  struct sigaction forward;
  memset(&forward, 0, sizeof forward);
  forward.sa_handler = Forward;
  int forwarded[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  for (size_t i = 0; i < sizeof forwarded / sizeof forwarded[0]; ++i)
    sigaction(forwarded[i], &forward, NULL);

  for (;;) {
    struct pollfd watched[2] = {{listener, POLLIN, 0}, {child, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      perror("no-i386-exec: poll");
      return 125;
    }
    if (watched[0].revents & POLLIN) {
      memset(request, 0, sizes.seccomp_notif);
      if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, request) == 0) {
        memset(response, 0, sizes.seccomp_notif_resp);
        Answer(listener, request, response);
      }
      continue;  // the command's end waits for the execs already asked
    }
    if (watched[1].revents & POLLIN) {
      int status;
      while (waitpid(gChild, &status, 0) < 0) {
        if (errno != EINTR) {
          perror("no-i386-exec: waitpid");
          return 125;
        }
      }
      return StatusOf(status);
    }
  }
}
