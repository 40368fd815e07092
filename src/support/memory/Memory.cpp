#include "support/memory/Memory.h"

#include "support/memory/MemoryPools.h"

#include <malloc.h>

#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "support/records/Hook.h"
#include "support/report/FailureReport.h"

namespace memory_pools {
State gState;
uint32_t gFailCountdown;
}  // namespace memory_pools

namespace {

constexpr uint32_t kChunkSize = 8192;
using memory_pools::kLargestPooled;
using memory_pools::gState;

// The runtime runs one thread at a time (the scheduler's baton), so the
// critical section only records that it was set up; it takes no lock.
inline void EnterSection() {
  if (!gState.sectionReady) gState.sectionReady = true;
}

typedef void (*MemoryExhaustedHook)();
QN_HOOK(MemoryExhaustedHook, gMemoryExhaustedHook, "SetMemoryExhaustedHook");

using memory_pools::gFailCountdown;
constexpr bool kPoolsBypassed = memory_pools::kBypassed;

// True when this allocation is the one the test switch fails.
inline bool FailThisAllocation() {
  if (gFailCountdown == 0) return false;
  return --gFailCountdown == 0;
}

[[noreturn]] void OutOfMemory() {
  // The pane layer ends the pane being drawn in (PaneClearCurrent, which
  // releases its pending drawing object) through the hook it registered,
  // so that no drawing is left open as the process ends; support cannot
  // reach up for it.
  static bool sRan = false;  // not again, should the hook run out too
  if (*gMemoryExhaustedHook && !sRan) {
    sRan = true;
    (*gMemoryExhaustedHook)();
  }
  // Nothing on screen can be trusted to work now; say it plainly and end
  // with a failure status so that a caller can tell.
  static const char kMessage[] = "This application has run out of memory and must quit now.\n";
  fputs(kMessage, stderr);
  exit(1);
}

}  // namespace

void SetMemoryExhaustedHook(void (*hook)()) { gMemoryExhaustedHook.Set(hook); }

void FailAllocationAfter(uint32_t countdown) { gFailCountdown = countdown; }

void initializeMemoryCriticalSection() { gState.sectionReady = true; }
void deleteMemoryCriticalSection() { gState.sectionReady = false; }
bool memoryCriticalSectionInitialized() { return gState.sectionReady; }

namespace {

void* AllocateBlock(int32_t size, int32_t handling) {
  void* p = malloc(size > 0 ? (size_t)size : 1);
  if (!p) {
    if (handling == kMemFullReturnNull) return nullptr;
    OutOfMemory();
  }
  return p;
}

// Large blocks (a received chunk of a socket, a converted text) lie above
// the C library's mapping threshold: each would be a fresh mapping, whose
// pages cost more than the work done in them. The few freed last are kept
// for the next large request of a size they hold, at most twice as large
// as asked, so that a small request does not pin a huge block. Blocks above
// 4 MB go back at once, so that what is kept stays below 16 MB.
constexpr int32_t kLargeBlock = 256 * 1024;
constexpr int32_t kLargestKept = 4 * 1024 * 1024;
constexpr int kLargeKept = 4;
struct LargeBlock {
  void* block;
  size_t size;  // what the C library says it holds
};
LargeBlock gLargeKept[kLargeKept];
int gLargeNext;  // the slot to fill next when all are taken

void* TakeLargeBlock(int32_t size) {
  int best = -1;
  for (int i = 0; i < kLargeKept; ++i) {
    size_t held = gLargeKept[i].size;
    if (gLargeKept[i].block && held >= (size_t)size && held / 2 <= (size_t)size &&
        (best < 0 || held < gLargeKept[best].size))
      best = i;
  }
  if (best < 0) return nullptr;
  void* block = gLargeKept[best].block;
  gLargeKept[best] = LargeBlock{nullptr, 0};
  return block;
}

// The block is kept (the oldest kept one goes back to the C library when
// all slots are taken).
void KeepLargeBlock(void* block) {
  int slot = -1;
  for (int i = 0; i < kLargeKept && slot < 0; ++i)
    if (!gLargeKept[i].block) slot = i;
  if (slot < 0) {
    slot = gLargeNext;
    gLargeNext = (gLargeNext + 1) % kLargeKept;
    free(gLargeKept[slot].block);
  }
  // The size the C library gives, not the one the caller named: a block is
  // never handed out for more than it holds.
  size_t held = malloc_usable_size(block);
  if (held > (size_t)kLargestKept + kLargestKept / 8) {
    free(block);  // bigger than the caller said: not worth keeping
    gLargeKept[slot] = LargeBlock{nullptr, 0};
    return;
  }
  gLargeKept[slot] = LargeBlock{block, held};
}

}  // namespace

void* OSalloc(int32_t size, int32_t handling) {
  EnterSection();
  if (FailThisAllocation()) {
    if (handling == kMemFullReturnNull) return nullptr;
    OutOfMemory();
  }
  return AllocateBlock(size, handling);
}

void OSfree(void* p) {
  EnterSection();
  free(p);
}

void* OSalloclen(int32_t size, int32_t handling) {
  if (size <= 0) return nullptr;
  uint32_t words = ((uint32_t)size + 3) / 4;
  if (size >= kLargeBlock && !kPoolsBypassed) {
    EnterSection();
    if (FailThisAllocation()) {
      if (handling == kMemFullReturnNull) return nullptr;
      OutOfMemory();
    }
    if (void* block = TakeLargeBlock(size)) return block;
    return AllocateBlock(size, handling);
  }
  if (size > kLargestPooled) return OSalloc(size, handling);
  EnterSection();
  if (FailThisAllocation()) {
    if (handling == kMemFullReturnNull) return nullptr;
    OutOfMemory();
  }
  if (kPoolsBypassed) {
    void* block = AllocateBlock(size, handling);
    if (block) gState.bytesUsed += (uint32_t)size;
    return block;
  }
  if (void* head = gState.freeList[words]) {
    gState.freeList[words] = *(void**)head;
    gState.bytesUsed += (uint32_t)size;
    return head;
  }
  uint32_t need = words * 4;
  if (need > gState.chunkLeft) {
    // What is left of the old chunk is abandoned.
    uint8_t* chunk = (uint8_t*)malloc(kChunkSize);
    if (!chunk) {
      if (handling == kMemFullReturnNull) return nullptr;
      OutOfMemory();
    }
    gState.chunk = chunk;
    gState.chunkLeft = kChunkSize;
  }
  void* block = gState.chunk;
  gState.chunk += need;
  gState.chunkLeft -= need;
  gState.bytesUsed += (uint32_t)size;
  return block;
}

void OSfreelen(void* p, int32_t size) {
  if (!p) return;
  if (size >= kLargeBlock && size <= kLargestKept && !kPoolsBypassed) {
    EnterSection();
    KeepLargeBlock(p);
    return;
  }
  if (size > kLargestPooled) {
    OSfree(p);
    return;
  }
  // OSalloclen never hands out a block for a size of 0 or less, so such a
  // release names the wrong size: the block can be neither pooled (there is
  // no class for it) nor given to free (it may be carved from a chunk). It is
  // left alone, and the byte count with it.
  if (size <= 0) return;
  uint32_t words = ((uint32_t)size + 3) / 4;
  EnterSection();
  gState.bytesUsed -= (uint32_t)size;
  if (kPoolsBypassed) {
    free(p);
    return;
  }
  *(void**)p = gState.freeList[words];
  gState.freeList[words] = p;
}

extern "C" uint32_t RuntimeDebugMemoryUsed() { return gState.bytesUsed; }

// The program's own allocator: exported, so the standard library's array
// forms and plug-ins allocate through it as well. A plug-in's own build of
// this library (QN_SUPPORT_IN_PLUGIN) leaves it out: the plug-in allocates
// through the process's operator new, like the code it shares blocks with.
#ifndef QN_SUPPORT_IN_PLUGIN
void* operator new(size_t n) {
  // The block size must fit OSalloclen's signed 32-bit size: anything larger
  // cannot be served, which is exhaustion.
  if (n > (size_t)INT32_MAX - sizeof(BlockHeader)) OutOfMemory();
  BlockHeader* h = (BlockHeader*)OSalloclen((int32_t)(n + sizeof(BlockHeader)), kMemFullQuit);
  h->size = (uint32_t)n;
  h->guard = kBlockGuardLive;
  return h + 1;
}

void operator delete(void* p) noexcept {
  if (!p) return;
  BlockHeader* h = (BlockHeader*)p - 1;
  if (h->guard != kBlockGuardLive) {
    // A damaged guard, or a block deleted twice. Its size word cannot be
    // trusted, so after the report the block is leaked, not freed: freeing
    // by a damaged size would corrupt the pools.
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/dump", 105, "0",
                         "overwrote start of block");
    return;
  }
  h->guard = kBlockGuardDead;
  OSfreelen(h, (int32_t)(h->size + sizeof(BlockHeader)));
}

void operator delete(void* p, size_t) noexcept { operator delete(p); }
void* operator new[](size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return operator new(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return operator new(n); }
#endif
