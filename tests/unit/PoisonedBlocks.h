// Test objects whose memory outlives their delete until the test ends: a
// class that takes its operator new and delete from here has its block
// filled with a pattern when deleted, and kept, so that a use after the
// delete reads the pattern (and a virtual call through it crashes) instead
// of whatever the allocator put there. The fixture gives every kept block
// back when the test ends (ReleasePoisonedBlocks), so that nothing is left
// for a leak check to find.
#pragma once
#include <stdlib.h>
#include <string.h>

#include <vector>

struct PoisonedBlock {
  unsigned char* at;
  size_t size;
  bool deleted;
};

inline std::vector<PoisonedBlock>& PoisonedBlocks() {
  static std::vector<PoisonedBlock> blocks;
  return blocks;
}

// For a class's static operator new: zeroed memory, recorded.
inline void* NewPoisonableBlock(size_t size) {
  void* p = calloc(1, size);
  if (!p) abort();
  PoisonedBlocks().push_back({static_cast<unsigned char*>(p), size, false});
  return p;
}

// For a class's static operator delete: fills the block and keeps it.
inline void PoisonBlock(void* p, size_t size, unsigned char pattern) {
  if (!p) return;
  memset(p, pattern, size);
  for (PoisonedBlock& b : PoisonedBlocks())
    if (b.at == p) b.deleted = true;
}

// Whether an object was deleted and nothing wrote to it since.
inline bool UntouchedSinceDeleted(const void* p, unsigned char pattern) {
  for (const PoisonedBlock& b : PoisonedBlocks()) {
    if (b.at != p) continue;
    if (!b.deleted) return false;
    for (size_t i = 0; i < b.size; ++i)
      if (b.at[i] != pattern) return false;
    return true;
  }
  return false;
}

// Frees the deleted blocks (at the end of a test, after everything that
// might touch them has gone). A block not deleted yet stays recorded: its
// object is still in use, and its delete will fill it.
inline void ReleasePoisonedBlocks() {
  std::vector<PoisonedBlock> live;
  for (const PoisonedBlock& b : PoisonedBlocks()) {
    if (b.deleted)
      free(b.at);
    else
      live.push_back(b);
  }
  PoisonedBlocks().swap(live);
}

// The operators for a class body: POISONED_ON_DELETE(0xFF).
#define POISONED_ON_DELETE(pattern)                                                       \
  static void* operator new(size_t size) { return NewPoisonableBlock(size); }            \
  static void operator delete(void* p, size_t size) { PoisonBlock(p, size, (pattern)); }
