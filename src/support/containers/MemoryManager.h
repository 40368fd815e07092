// A first-in first-out queue of bytes in large chunks: appended at the
// tail, read and consumed at the head. Emptied chunks go to a pool and are
// reused, never freed while the queue lives. Sockets keep their pending
// input and output in one each.
#pragma once
#include <stdint.h>

#include "support/containers/SimpleVector.h"

enum : uint32_t { kMemoryManagerChunkSize = 0x100000 };

struct MemoryManagerNode {
  // The chunk: byte 1 on of a block of MemoryManagerBlockSize(capacity)
  // bytes from OSalloclen, laid out as a text record's buffer (a byte in
  // front for the length, two behind for the ending zeros), so that a
  // whole chunk can become a string without a copy (MemoryManagerTakeWhole).
  // Null while the node waits in the pool without one.
  uint8_t* data;
  uint32_t capacity;  // its size
  uint32_t start;     // first unread byte
  uint32_t end;       // after the last written byte
  MemoryManagerNode* next;
  MemoryManagerNode* prev;
};

class MemoryManager {
 public:
  MemoryManager() = default;
  ~MemoryManager();
  MemoryManager(const MemoryManager&) = delete;
  MemoryManager& operator=(const MemoryManager&) = delete;

  MemoryManagerNode* head = nullptr;
  MemoryManagerNode* tail = nullptr;
  uint32_t chunkSize = kMemoryManagerChunkSize;
  uint32_t total = 0;  // bytes queued
  SimpleVector<MemoryManagerNode*> pool{0};
};

void MemoryManagerAppend(MemoryManager* q, const void* bytes, uint32_t n);
// The unread bytes of the head node and their number (null and 0 when the
// queue is empty).
const uint8_t* MemoryManagerPeek(MemoryManager* q, uint32_t* amount);
void MemoryManagerConsume(MemoryManager* q, uint32_t n);
// Copies up to n bytes from the head on; drops them too when consume is set.
// Answers the number copied.
int32_t MemoryManagerRead(MemoryManager* q, void* buffer, int32_t n, bool consume);
void MemoryManagerClear(MemoryManager* q);
// Room at the tail for bytes written in place (a receive straight into the
// queue): where they go and how many fit, at least `least` (up to a chunk)
// in a new chunk when the tail has less. MemoryManagerCommitTail then
// counts the n bytes written there as queued.
uint8_t* MemoryManagerTailRoom(MemoryManager* q, uint32_t least, uint32_t* room);
void MemoryManagerCommitTail(MemoryManager* q, uint32_t n);

// The bytes of the block around a chunk of `capacity` bytes.
inline uint32_t MemoryManagerBlockSize(uint32_t capacity) { return capacity + 3; }
// Empties the queue by handing its chunk over, where every queued byte lies
// in one chunk from its first byte on and fills at least half of it (a
// short text does not keep a whole chunk alive): answers the chunk's block
// (its text from byte 1 on, room for two bytes behind it; the caller frees
// it with OSfreelen(block, *blockSize)), with its size and the number of
// queued bytes. Otherwise null, and the queue is left as it was.
uint8_t* MemoryManagerTakeWhole(MemoryManager* q, uint32_t* blockSize, uint32_t* length);
