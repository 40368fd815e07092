#include "MutantChild.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include "AppRunner.h"
#include "ChildPool.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/core/RuntimeMain.h"

namespace {

// Set in the child once its link is done, before its code runs; read by
// the signal handler, which may not allocate.
bool gLinkDiffers = false;
char gDifference[512];

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __lsan_disable(void);
#endif

// Whether the linker put a stand-in at any site of the link.
bool HasStandIns(const SiteLinks& links) {
  for (const auto& site : links)
    for (const SiteEvent& e : site.second)
      if (e.target.compare(0, 7, "refused") == 0) return true;
  return false;
}

// The mutant's link, compared with the undamaged image's when it is done.
class MutantLink : public SiteLinkRecorder {
 public:
  explicit MutantLink(const SiteLinks& seed) : mSeed(seed) {}
  void Finished() override {
    std::string where;
    gLinkDiffers = LinkDiffers(mSeed, links, &where);
    snprintf(gDifference, sizeof gDifference, "%s", where.c_str());
#if defined(__SANITIZE_ADDRESS__)
    // A stand-in does not do the work of the function it stands in for:
    // where the application's release of a string or an object lost its
    // function, what it held stays (a leak of the damaged application, not
    // of the runtime). From here on the leak check leaves such a mutant
    // alone; every other mutant keeps it.
    if (HasStandIns(links)) __lsan_disable();
#endif
  }

 private:
  const SiteLinks& mSeed;
};

bool InImageCode(uintptr_t address) {
  uintptr_t code = (uintptr_t)GetImageCodeBase();
  return code && address >= code && address - code < GetImageCodeSize();
}

// The verdict, written from the signal handler with async-signal-safe
// calls only.
void Append(char* out, size_t size, const char* text) {
  size_t n = strlen(out);
  while (*text && n + 1 < size) out[n++] = *text++;
  out[n] = 0;
}
void AppendHex(char* out, size_t size, uintptr_t v) {
  char digits[11] = "0x";
  for (int i = 0; i < 8; i++) digits[2 + i] = "0123456789abcdef"[(v >> (28 - 4 * i)) & 0xF];
  digits[10] = 0;
  Append(out, size, digits);
}

[[noreturn]] void LeaveToApplication(const char* rule, const char* detail) {
  char line[640] = "";
  Append(line, sizeof line, rule);
  Append(line, sizeof line, "\t");
  Append(line, sizeof line, detail);
  Append(line, sizeof line, "\n");
  int fd = open("verdict", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    ssize_t ignored = write(fd, line, strlen(line));
    (void)ignored;
    close(fd);
  }
  _exit(kApplicationFault);
}

void OnSignal(int sig, siginfo_t* info, void* context) {
  const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
  uintptr_t pc = (uintptr_t)m.gregs[REG_EIP];
  const char* what = sig == SIGALRM ? "still running at " : "fault at ";
  if (InImageCode(pc)) {
    char detail[96] = "";
    Append(detail, sizeof detail, what);
    Append(detail, sizeof detail, "code offset ");
    AppendHex(detail, sizeof detail, pc - (uintptr_t)GetImageCodeBase());
    LeaveToApplication("own code", detail);
  }
  if (gLinkDiffers) {
    char detail[sizeof gDifference + 64] = "";
    Append(detail, sizeof detail, what);
    AppendHex(detail, sizeof detail, pc);
    Append(detail, sizeof detail, "; ");
    Append(detail, sizeof detail, gDifference);
    LeaveToApplication("link differs", detail);
  }
  // The runtime's: the handler is gone (SA_RESETHAND), so a fault happens
  // again and ends the child with its signal; the alarm is raised anew.
  if (sig == SIGALRM) raise(SIGALRM);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));

// A sanitizer report ends the child as a fault does, and is judged the
// same way: after a link that differs from the undamaged image's, what the
// code passed the runtime is the application's business (in the normal
// build the same bad pointer faults, or reads something harmless). Any
// other report is the runtime's, and the child goes on to its abort.
void SanitizerDeath() {
  if (!gLinkDiffers) return;
  char detail[sizeof gDifference + 64] = "";
  Append(detail, sizeof detail, "sanitizer report; ");
  Append(detail, sizeof detail, gDifference);
  LeaveToApplication("link differs", detail);
}
#endif

void ClassifySignals() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(SanitizerDeath);
#endif
  // A stack overflow (code that recurses without end) is judged too: the
  // handler runs on a stack of its own.
  static char alternate[64 * 1024];
  stack_t stack = {};
  stack.ss_sp = alternate;
  stack.ss_size = sizeof alternate;
  sigaltstack(&stack, nullptr);
  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  // SIGTRAP too: damaged code that runs into int3 padding traps, as it
  // would fault on any other byte it cannot execute.
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGALRM})
    sigaction(sig, &action, nullptr);
}

// The child's standard streams and working folder.
bool EnterFolder(const std::string& folder) {
  std::string output = folder + "/output";
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) return false;
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  // No display: a GUI application ends when it registers, failures go to
  // standard error and nothing waits for a dialog.
  unsetenv("DISPLAY");
  return true;
}

[[noreturn]] void RunImage(bool loose, const std::string& folder) {
  // Loose files: a bare name makes the runtime read its own executable,
  // which carries no image, and then the files of the working directory.
  static char name[] = "apprunner";
  static std::string appended;
  appended = folder + "/app";
  char* argv[] = {loose ? name : const_cast<char*>(appended.c_str()), nullptr};
  RuntimeSetArguments(1, argv);
  exit(RunApplicationImage());
}

// The undamaged image's link, written out as soon as it is done.
class SeedLink : public SiteLinkRecorder {
 public:
  void Finished() override { _exit(WriteSiteLinks(links, "link") ? 0 : 121); }
};

}  // namespace

pid_t StartMutant(const Mutant& mutant, const SiteLinks& seed, const std::string& folder,
                  unsigned timeLimitSeconds) {
  pid_t pid = ForkChild();
  if (pid != 0) return pid;
  if (!EnterFolder(folder)) _exit(120);
  static MutantLink* link = new MutantLink(seed);
  SetLinkWatcher(link);
  ClassifySignals();
  alarm(timeLimitSeconds);  // a hang ends with SIGALRM
  RunImage(mutant.loose, folder);
}

bool LinkUndamaged(const ImageUnderTest& image, const std::string& folder, SiteLinks* links,
                   std::string* problem) {
  Mutant undamaged;
  undamaged.app = image.name;
  for (int i = 0; i < QN_IMAGE_BLOCK_COUNT; i++) undamaged.blocks[i] = image.blocks[i];
  if (!WriteMutant(undamaged, folder)) {
    *problem = "cannot write the undamaged image of " + image.name;
    return false;
  }
  pid_t pid = ForkChild();
  if (pid < 0) {
    *problem = "cannot fork";
    return false;
  }
  if (pid == 0) {
    if (!EnterFolder(folder)) _exit(120);
    static SeedLink* link = new SeedLink;
    SetLinkWatcher(link);
    alarm(60);
    RunImage(false, folder);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ReadSiteLinks(folder + "/link", links)) {
    *problem = "the undamaged image of " + image.name + " did not link (see " + folder + ")";
    return false;
  }
  return true;
}
