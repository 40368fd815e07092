#include "runtime/image/ExecutableMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The pages of a region for size bytes, its guard page included.
uint64_t RegionSize(uint32_t size, long* pageSize) {
  long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) page = 4096;
  uint64_t rounded = ((uint64_t)size + page - 1) / page * page;
  if (rounded == 0) rounded = page;
  *pageSize = page;
  return rounded + page;
}

uint8_t* AllocateGuarded(uint32_t size, int protection) {
  long page;
  uint64_t whole = RegionSize(size, &page);
  uint64_t rounded = whole - page;
  if (whole > 0xFFFFFFFFu) return nullptr;
  void* p = mmap(nullptr, (size_t)whole, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
  if (mprotect(p, (size_t)rounded, protection) != 0) {
    munmap(p, (size_t)whole);
    return nullptr;
  }
  return static_cast<uint8_t*>(p);
}

}  // namespace

uint8_t* AllocateExecutableMemory(uint32_t size) {
  return AllocateGuarded(size, PROT_READ | PROT_WRITE | PROT_EXEC);
}

uint8_t* AllocateDataMemory(uint32_t size) { return AllocateGuarded(size, PROT_READ | PROT_WRITE); }

void FreeImageMemory(uint8_t* bytes, uint32_t size) {
  long page;
  if (bytes) munmap(bytes, (size_t)RegionSize(size, &page));
}
