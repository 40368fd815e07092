#include "runtime/image/ExecutableMemory.h"

#include <sys/mman.h>
#include <unistd.h>

uint8_t* AllocateExecutableMemory(uint32_t size) {
  long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) page = 4096;
  uint64_t rounded = ((uint64_t)size + page - 1) / page * page;
  if (rounded == 0) rounded = page;
  if (rounded > 0xFFFFFFFFu) return nullptr;
  void* p = mmap(nullptr, (size_t)rounded, PROT_READ | PROT_WRITE | PROT_EXEC,
                 MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return p == MAP_FAILED ? nullptr : static_cast<uint8_t*>(p);
}
