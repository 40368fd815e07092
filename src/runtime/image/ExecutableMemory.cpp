#include "runtime/image/ExecutableMemory.h"

#include <sys/mman.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <set>

// The leak checker scans the heap, stacks and the modules' own data for
// pointers, not regions of the process's own mapping. The application's
// globals live in its data block: what they hold at the end (a string it
// keeps for its whole run, one a debugger put there) is live, and the
// checker must see the block as a root to know it.
extern "C" void __lsan_register_root_region(const void* p, size_t size);
extern "C" void __lsan_unregister_root_region(const void* p, size_t size);
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
std::set<const uint8_t*>& RootRegions() {
  static auto* regions = new std::set<const uint8_t*>;
  return *regions;
}
#endif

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

uint8_t* AllocateDataMemory(uint32_t size) {
  uint8_t* bytes = AllocateGuarded(size, PROT_READ | PROT_WRITE);
#if defined(__SANITIZE_ADDRESS__)
  long page;
  if (bytes) {
    __lsan_register_root_region(bytes, (size_t)(RegionSize(size, &page) - page));
    RootRegions().insert(bytes);
  }
#endif
  return bytes;
}

void FreeImageMemory(uint8_t* bytes, uint32_t size) {
  long page;
  if (!bytes) return;
  uint64_t whole = RegionSize(size, &page);
#if defined(__SANITIZE_ADDRESS__)
  if (RootRegions().erase(bytes)) __lsan_unregister_root_region(bytes, (size_t)(whole - page));
#endif
  munmap(bytes, (size_t)whole);
}
