#include "MutantChild.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <ucontext.h>
#include <unistd.h>

#include "AppRunner.h"
#include "objects/exceptions/FrameWalk.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/startup/RuntimeMain.h"

namespace {

// The runtime's own code: this executable's text.
extern "C" char __executable_start[], etext[];

bool InImageCode(uintptr_t address) {
  uintptr_t code = (uintptr_t)GetImageCodeBase();
  return code && address >= code && address - code < GetImageCodeSize();
}

bool InRuntimeCode(uintptr_t address) {
  return address >= (uintptr_t)__executable_start && address < (uintptr_t)etext;
}

// A return address: it lies in the image's or the runtime's code, right
// behind a call (E8 rel32, or FF /2 through a register or memory).
bool ReturnAddress(uintptr_t v) {
  if (!(InImageCode(v) || InRuntimeCode(v))) return false;
  if (!(InImageCode(v - 6) || InRuntimeCode(v - 6))) return false;
  const uint8_t* p = (const uint8_t*)v;
  return p[-5] == 0xE8 || p[-2] == 0xFF || p[-3] == 0xFF || p[-6] == 0xFF;
}

// Who faulted: the image's code itself; or, for a fault in a shared library
// (or at an address holding no code), whoever called into it: the nearest
// return address above the stack pointer tells the image from the runtime.
// A fault in the runtime's own code is the runtime's.
bool ApplicationFault(uintptr_t eip, uintptr_t esp) {
  if (InImageCode(eip)) return true;
  if (InRuntimeCode(eip)) return false;
  // An instruction pointer outside the image and every loaded object: a
  // jump through an address that a damaged link left in the application's
  // code (the runtime only ever calls code it knows or the application
  // handed it).
  Dl_info info;
  if (dladdr((void*)eip, &info) == 0) return true;
  StackWindow stack = CurrentStackWindow();
  for (uintptr_t p = esp & ~(uintptr_t)3; p >= stack.low && p + 4 <= stack.high &&
                                          p - esp < 64 * 1024; p += 4) {
    uintptr_t v = *(const uint32_t*)p;
    if (ReturnAddress(v)) return InImageCode(v);
  }
  return false;
}

// A site that no link record reached (a damaged import block may lose
// records without any report: what is left is sound, only not complete)
// still holds a code or data offset, a small number; whoever is handed it as
// an address faults in the first pages, which nothing maps.
constexpr uintptr_t kUnlinkedOffsets = 0x10000;

void OnFault(int sig, siginfo_t* info, void* context) {
  const mcontext_t& m = static_cast<ucontext_t*>(context)->uc_mcontext;
  bool unlinked = sig == SIGSEGV && (uintptr_t)info->si_addr < kUnlinkedOffsets;
  if (unlinked || ApplicationFault((uintptr_t)m.gregs[REG_EIP], (uintptr_t)m.gregs[REG_ESP]))
    _exit(kApplicationFault);
  // Otherwise the handler is gone (SA_RESETHAND): the fault happens again
  // and ends the child with its signal.
}

void ClassifyFaults() {
  CurrentStackWindow();  // asked now, not inside the handler
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(sig, &action, nullptr);
}

}  // namespace

pid_t StartMutant(const Mutant& mutant, const std::string& folder, unsigned timeLimitSeconds) {
  std::string output = folder + "/output";
  std::string appended = folder + "/app";
  pid_t pid = fork();
  if (pid != 0) return pid;
  int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int in = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (out < 0 || in < 0 || chdir(folder.c_str()) != 0) _exit(120);
  dup2(in, 0);
  dup2(out, 1);
  dup2(out, 2);
  // No display: a GUI application ends when it registers, failures go to
  // standard error and nothing waits for a dialog.
  unsetenv("DISPLAY");
  ClassifyFaults();
  alarm(timeLimitSeconds);  // a hang ends with SIGALRM
  // Loose files: a bare name makes the runtime read its own executable,
  // which carries no image, and then the files of the working directory.
  char name[] = "apprunner";
  char* argv[] = {mutant.loose ? name : const_cast<char*>(appended.c_str()), nullptr};
  RuntimeSetArguments(1, argv);
  exit(RunApplicationImage());
}
