/*
 * Keeps a byte queue as a doubly linked list of chunk nodes. Appends fill the tail and link
 * further nodes when it runs full; a writer may instead take space from MemoryManagerTailRoom and
 * must then commit what it wrote. Reads start at the head, and consuming either advances its start
 * or retires the node to the pool, where TakeNode looks first. The total follows these moves, and
 * MemoryManagerTakeWhole compares it with the head node to tell that one chunk holds everything.
 */
#include "support/containers/MemoryManager.h"

#include <string.h>

#include "support/memory/Memory.h"
#include "support/report/FailureReport.h"

namespace {

uint8_t* NewChunk(uint32_t capacity) {
  return (uint8_t*)OSalloclen((int32_t)MemoryManagerBlockSize(capacity), kMemFullQuit) + 1;
}

void FreeChunk(MemoryManagerNode* node) {
  if (node->data) OSfreelen(node->data - 1, (int32_t)MemoryManagerBlockSize(node->capacity));
  node->data = nullptr;
}

MemoryManagerNode* TakeNode(MemoryManager* q) {
  if (q->pool.Count()) {
    MemoryManagerNode* node = q->pool.Pop();
    // A node whose chunk was handed over, or whose size is no longer the
    // queue's, gets a new one.
    if (!node->data || node->capacity != q->chunkSize) {
      // The old chunk goes first because FreeChunk works out the block size from the node's
      // capacity, which the next line changes.
      FreeChunk(node);
      node->capacity = q->chunkSize;
      node->data = NewChunk(node->capacity);
    }
    node->start = node->end = 0;
    node->next = node->prev = nullptr;
    return node;
  }
  return new MemoryManagerNode{NewChunk(q->chunkSize), q->chunkSize, 0, 0, nullptr, nullptr};
}

uint32_t Fill(MemoryManagerNode* node, const uint8_t* bytes, uint32_t n) {
  uint32_t room = node->capacity - node->end;
  uint32_t take = n < room ? n : room;
  memcpy(node->data + node->end, bytes, take);
  node->end += take;
  return take;
}

}  // namespace

MemoryManager::~MemoryManager() {
  // Clearing moves the queued nodes into the pool, so the one loop below frees them together with
  // the idle ones.
  MemoryManagerClear(this);
  while (pool.Count()) {
    MemoryManagerNode* node = pool.Pop();
    FreeChunk(node);
    delete node;
  }
}

void MemoryManagerAppend(MemoryManager* q, const void* bytes, uint32_t n) {
  if (!n) return;
  if (!bytes) {
    QNReportAssertion(__FILE__, __LINE__, "bytes");
    return;
  }
  const uint8_t* at = (const uint8_t*)bytes;
  if (!q->tail) {
    QN_ASSERT(!q->head);
    q->head = q->tail = TakeNode(q);
  }
  QN_ASSERT(!q->tail->next);
  uint32_t done = Fill(q->tail, at, n);
  // With 10 bytes of room, a chunk size of 10 and 25 bytes to add, the fills take 10, 10 and 5.
  while (done < n) {
    MemoryManagerNode* node = TakeNode(q);
    node->prev = q->tail;
    q->tail->next = node;
    q->tail = node;
    done += Fill(node, at + done, n - done);
  }
  q->total += n;
}

const uint8_t* MemoryManagerPeek(MemoryManager* q, uint32_t* amount) {
  if (!amount) {
    QNReportAssertion(__FILE__, __LINE__, "amountOfData");
    return nullptr;
  }
  if (!q->head) {
    *amount = 0;
    return nullptr;
  }
  *amount = q->head->end - q->head->start;
  // Offers the head node's bytes alone; for more, the caller consumes these and peeks again. The
  // pointer must not be used once the node is retired, as its chunk may be refilled.
  return q->head->data + q->head->start;
}

void MemoryManagerConsume(MemoryManager* q, uint32_t n) {
  uint32_t dropped = 0;
  while (q->head && dropped < n) {
    MemoryManagerNode* node = q->head;
    uint32_t avail = node->end - node->start;
    uint32_t take = n - dropped < avail ? n - dropped : avail;
    dropped += take;
    // Only a partly read node stays at the head: of 8 unread bytes, consuming 3 advances start by
    // 3, while consuming 8 retires the node.
    if (take < avail) {
      node->start += take;
      break;
    }
    q->head = node->next;
    if (q->head) q->head->prev = nullptr;
    else q->tail = nullptr;
    node->next = node->prev = nullptr;
    q->pool.Append(node);
  }
  // Subtracts what was really dropped, so a request beyond the queued bytes empties the queue
  // without wrapping the total.
  q->total -= dropped;
}

int32_t MemoryManagerRead(MemoryManager* q, void* buffer, int32_t n, bool consume) {
  if (n <= 0 || !q->head || !buffer) return 0;
  uint8_t* out = (uint8_t*)buffer;
  uint32_t copied = 0;
  for (MemoryManagerNode* node = q->head; node && copied < (uint32_t)n; node = node->next) {
    uint32_t avail = node->end - node->start;
    uint32_t take = (uint32_t)n - copied < avail ? (uint32_t)n - copied : avail;
    memcpy(out + copied, node->data + node->start, take);
    copied += take;
  }
  if (consume) MemoryManagerConsume(q, copied);
  return (int32_t)copied;
}

void MemoryManagerClear(MemoryManager* q) {
  MemoryManagerNode* node = q->head;
  while (node) {
    MemoryManagerNode* next = node->next;
    node->next = node->prev = nullptr;
    q->pool.Append(node);
    node = next;
  }
  q->head = q->tail = nullptr;
  q->total = 0;
}

uint8_t* MemoryManagerTailRoom(MemoryManager* q, uint32_t least, uint32_t* room) {
  if (least > q->chunkSize) least = q->chunkSize;
  if (!q->tail || q->tail->capacity - q->tail->end < least) {
    MemoryManagerNode* node = TakeNode(q);
    node->prev = q->tail;
    if (q->tail) q->tail->next = node;
    else q->head = node;
    q->tail = node;
  }
  *room = q->tail->capacity - q->tail->end;
  return q->tail->data + q->tail->end;
}

void MemoryManagerCommitTail(MemoryManager* q, uint32_t n) {
  if (!q->tail || n > q->tail->capacity - q->tail->end) {
    QNReportAssertion(__FILE__, __LINE__, "n <= room");
    return;
  }
  q->tail->end += n;
  q->total += n;
}

uint8_t* MemoryManagerTakeWhole(MemoryManager* q, uint32_t* blockSize, uint32_t* length) {
  MemoryManagerNode* node = q->head;
  if (!node || node != q->tail || node->start != 0 || node->end != q->total || !node->data ||
      q->total < node->capacity / 2)
    return nullptr;
  uint8_t* block = node->data - 1;
  *blockSize = MemoryManagerBlockSize(node->capacity);
  *length = node->end;
  // Must precede the clear, which pools the node: with data still set, TakeNode could reuse a
  // block that now belongs to the caller.
  node->data = nullptr;  // the pool gives the node a new chunk when it is taken
  MemoryManagerClear(q);
  return block;
}
