// The size-class pools behind OSalloclen and OSfreelen, and the inline fast
// paths that serve a block from, or give one back to, a pool's free list
// without a call: texts are made and released once for every line read or
// field split, and a call (with its position-independent set-up) costs
// more there than the work itself. Anything the fast paths do not cover
// (an empty list, the test switch armed, large blocks) goes to OSalloclen
// or OSfreelen, which do the same bookkeeping.
#pragma once
#include <stdint.h>

namespace memory_pools {

constexpr int kClasses = 64;            // index = size in 32-bit words
constexpr int32_t kLargestPooled = 252;  // bytes

struct State {
  void* freeList[kClasses];
  uint8_t* chunk;      // unused part of the carving chunk
  uint32_t chunkLeft;  // bytes left in it
  uint32_t bytesUsed;  // requested sizes of pooled blocks handed out
  bool sectionReady;
};

// Zero-initialised before any constructor runs, so allocations made by
// static initialisers (before main) are served too.
extern State gState;
extern uint32_t gFailCountdown;  // FailAllocationAfter; 0: off

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer every block comes from malloc, so that it sees each
// one: blocks carved from a chunk would hide an overrun into a neighbour, and
// a pooled block's reuse a use after its release. The byte count is kept.
constexpr bool kBypassed = true;
#else
constexpr bool kBypassed = false;
#endif

}  // namespace memory_pools

// A block of size bytes from its pool's free list, as OSalloclen would hand
// it out; null when the list is empty or the request is not for it (the
// caller then asks OSalloclen).
inline void* TakePooledBlock(int32_t size) {
  using namespace memory_pools;
  if (kBypassed || size <= 0 || size > kLargestPooled || gFailCountdown) return nullptr;
  void*& head = gState.freeList[((uint32_t)size + 3) / 4];
  void* block = head;
  if (!block) return nullptr;
  head = *(void**)block;
  gState.bytesUsed += (uint32_t)size;
  gState.sectionReady = true;
  return block;
}

// Gives back a block of size bytes that OSalloclen handed out, as
// OSfreelen would; false (nothing done) when the size is not a pool's.
inline bool GivePooledBlock(void* block, int32_t size) {
  using namespace memory_pools;
  if (kBypassed || !block || size <= 0 || size > kLargestPooled) return false;
  void*& head = gState.freeList[((uint32_t)size + 3) / 4];
  *(void**)block = head;
  head = block;
  gState.bytesUsed -= (uint32_t)size;
  gState.sectionReady = true;
  return true;
}
