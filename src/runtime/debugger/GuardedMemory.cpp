#include "runtime/debugger/GuardedMemory.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>

#include "support/strings/StringRecord.h"
#include "support/strings/TextEncoding.h"

namespace {

enum Method { kNotChosen, kProcessVm, kPipe };
Method gMethod = kNotChosen;
int gPipe[2] = {-1, -1};

// A text longer than this is not believed to be one.
constexpr int32_t kMaxStringBytes = 16 << 20;

bool VmCopy(bool toTarget, uintptr_t address, void* local, size_t n) {
  struct iovec here = {local, n}, there = {(void*)address, n};
  ssize_t done = toTarget ? process_vm_writev(getpid(), &here, 1, &there, 1, 0)
                          : process_vm_readv(getpid(), &here, 1, &there, 1, 0);
  return done == (ssize_t)n;
}

// Whether process_vm_readv works on this process and copies what it should
// (it is missing under some emulators).
Method ChooseMethod() {
  static volatile uint32_t probe = 0x5A17C0DE;
  uint32_t copy = 0;
  if (VmCopy(false, (uintptr_t)&probe, &copy, sizeof copy) && copy == probe) return kProcessVm;
  return kPipe;
}

void DrainPipe() {
  char scratch[512];
  while (read(gPipe[0], scratch, sizeof scratch) > 0) {
  }
}

// The kernel copies from and to the caller's buffers through a pipe and
// answers EFAULT for an address it cannot use. The system calls are made
// directly: the environment asks for bytes of its own choosing (eight at
// the address of a four-byte variable, say), which a checking build's
// wrappers of read and write would take for the program's own overflow.
ssize_t RawWrite(int fd, const void* from, size_t n) { return syscall(SYS_write, fd, from, n); }
ssize_t RawRead(int fd, void* to, size_t n) { return syscall(SYS_read, fd, to, n); }

bool PipeCopy(const void* from, void* to, size_t n) {
  if (gPipe[0] < 0 && pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  const char* source = static_cast<const char*>(from);
  char* target = static_cast<char*>(to);
  while (n > 0) {
    size_t piece = std::min(n, (size_t)PIPE_BUF);
    ssize_t in = RawWrite(gPipe[1], source, piece);
    ssize_t out = in == (ssize_t)piece ? RawRead(gPipe[0], target, piece) : -1;
    if (out != (ssize_t)piece) {
      DrainPipe();
      return false;
    }
    source += piece;
    target += piece;
    n -= piece;
  }
  return true;
}

bool Copy(bool toTarget, uintptr_t address, void* local, size_t n) {
  if (n == 0) return true;
  if (address == 0 || address + n < address) return false;
  if (gMethod == kNotChosen) gMethod = ChooseMethod();
  if (gMethod == kProcessVm) return VmCopy(toTarget, address, local, n);
  return toTarget ? PipeCopy(local, (void*)address, n) : PipeCopy((void*)address, local, n);
}

}  // namespace

bool GuardedRead(uintptr_t address, void* out, size_t n) { return Copy(false, address, out, n); }

bool GuardedWrite(uintptr_t address, const void* in, size_t n) {
  return Copy(true, address, const_cast<void*>(in), n);
}

bool GuardedStringBytes(const stringStorage* record, std::string* bytes, uint32_t* encoding) {
  bytes->clear();
  *encoding = kEncodingASCII;
  if (!record) return true;
  stringStorage head;
  if (!GuardedLoad(record, &head) || head.mLength < 0 || head.mLength > kMaxStringBytes)
    return false;
  *encoding = head.mEncoding;
  if (head.mLength == 0) return true;
  bytes->resize((size_t)head.mLength);
  return GuardedRead((uintptr_t)head.mBuffer + 1, &(*bytes)[0], bytes->size());
}
