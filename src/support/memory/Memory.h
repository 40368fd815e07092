// Guarded memory: every block handed out by operator new carries an 8-byte
// header {size, guard}; small blocks come from size-class pools.
#pragma once
#include <stddef.h>
#include <stdint.h>

// MemFullHandling: kMemFullReturnNull asks for null on exhaustion; any other
// value ends the process.
enum { kMemFullQuit = 0, kMemFullReturnNull = 1 };

enum : uint32_t { kBlockGuardLive = 0xdeadbeefu, kBlockGuardDead = 0xdeaddeadu };

struct BlockHeader {
  uint32_t size;   // requested size in bytes
  uint32_t guard;  // kBlockGuardLive while the block is live
};
static_assert(sizeof(BlockHeader) == 8, "object header is two 32-bit words");

void* OSalloc(int32_t size, int32_t handling);
void OSfree(void* p);
void* OSalloclen(int32_t size, int32_t handling);
void OSfreelen(void* p, int32_t size);

// Called once, before the process ends for want of memory (handling other
// than kMemFullReturnNull): the pane layer registers PaneClearCurrent.
void SetMemoryExhaustedHook(void (*hook)());

// Test switch, exhaustion on request: the countdown-th allocation from now
// (1: the very next one) through OSalloc or OSalloclen, operator new
// included, fails as if memory had run out; what follows is served again.
// 0 turns the switch off. An allocation that asked for kMemFullQuit ends
// the process as on real exhaustion, so a test arms the switch just before
// the call whose null path it checks.
void FailAllocationAfter(uint32_t countdown);

void initializeMemoryCriticalSection();
void deleteMemoryCriticalSection();
bool memoryCriticalSectionInitialized();

extern "C" uint32_t RuntimeDebugMemoryUsed();
