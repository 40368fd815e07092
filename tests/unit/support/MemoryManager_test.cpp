/*
 * Checks a byte queue built from a chain of chunks, whose emptied nodes go to a pool for later
 * appends. The first tests look at the nodes, the pool and the running total directly. The last
 * two run long random sequences beside a std::deque and compare bytes and totals, one filling the
 * queue by append and the other mostly by writing into the tail and committing.
 */
#include "support/containers/MemoryManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  // i * 7 alone repeats every 256 bytes; adding i / 251 makes bytes 256 apart differ, so a block
  // copied to the wrong place shows up.
  for (size_t i = 0; i < n; ++i) bytes[i] = (uint8_t)(i * 7 + i / 251);
  return bytes;
}

TEST(MemoryManager, OneMoreByteThanAChunkMakesTwoNodesAndComesOutIntact) {
  MemoryManager q;
  std::vector<uint8_t> in = Pattern(1048577);
  MemoryManagerAppend(&q, in.data(), (uint32_t)in.size());
  ASSERT_NE(q.head, nullptr);
  EXPECT_EQ(q.head->next, q.tail);
  EXPECT_EQ(q.tail->next, nullptr);
  EXPECT_EQ(q.total, 1048577u);
  uint32_t amount = 0;
  const uint8_t* head = MemoryManagerPeek(&q, &amount);
  EXPECT_EQ(amount, 1048576u);
  EXPECT_EQ(head[0], in[0]);

  // Ten bytes more than are queued: the read returns only what is there, and with consume false
  // the queue stays whole for the drain below.
  std::vector<uint8_t> out(in.size() + 10);
  EXPECT_EQ(MemoryManagerRead(&q, out.data(), (int32_t)out.size(), false), 1048577);
  EXPECT_EQ(q.total, 1048577u);
  out.resize(in.size());
  EXPECT_EQ(out, in);

  // Consumed piecewise through Peek, the bytes come out in order too.
  std::vector<uint8_t> drained;
  // Peek shows only the first node's bytes, so the first chunk goes in ten takes of 100000 and one
  // of 48576, then the second node gives its single byte. The bytes are copied before Consume,
  // which may hand their node to the pool.
  while (const uint8_t* p = MemoryManagerPeek(&q, &amount)) {
    uint32_t take = amount < 100000 ? amount : 100000;
    drained.insert(drained.end(), p, p + take);
    MemoryManagerConsume(&q, take);
  }
  EXPECT_EQ(drained, in);
  EXPECT_EQ(q.total, 0u);
  EXPECT_EQ(q.head, nullptr);
  EXPECT_EQ(q.tail, nullptr);
  EXPECT_EQ(q.pool.Count(), 2u);
}

TEST(MemoryManager, ConsumedChunksAreReused) {
  MemoryManager q;
  std::vector<uint8_t> in = Pattern(1000);
  MemoryManagerAppend(&q, in.data(), 1000);
  MemoryManagerNode* first = q.head;
  uint8_t* chunk = first->data;
  MemoryManagerConsume(&q, 1000);
  EXPECT_EQ(q.pool.Count(), 1u);
  // The pooled node comes back with its data buffer, so a steady flow of bytes needs no new chunk.
  MemoryManagerAppend(&q, in.data(), 10);
  EXPECT_EQ(q.head, first);
  EXPECT_EQ(q.head->data, chunk);
  EXPECT_EQ(q.pool.Count(), 0u);

  uint8_t out[20];
  EXPECT_EQ(MemoryManagerRead(&q, out, 0, true), 0);
  EXPECT_EQ(MemoryManagerRead(&q, out, 4, true), 4);
  EXPECT_EQ(q.total, 6u);
  // Four of the ten bytes are gone, so asking for 20 gives the remaining six, starting at in[4].
  EXPECT_EQ(MemoryManagerRead(&q, out, 20, true), 6);
  EXPECT_EQ(0, memcmp(out, in.data() + 4, 6));
  EXPECT_EQ(q.total, 0u);

  MemoryManagerAppend(&q, in.data(), 5);
  MemoryManagerClear(&q);
  EXPECT_EQ(q.total, 0u);
  EXPECT_EQ(MemoryManagerPeek(&q, nullptr), nullptr);  // reported, no crash
}

// Random appends, consumes, reads and clears against a plain deque, with
// chunks small enough that every operation crosses nodes.
TEST(MemoryManager, AgreesWithAPlainQueueAcrossSmallChunks) {
  // The fixed seed makes a failing step repeat on the next run.
  std::mt19937 rng(2);
  MemoryManager q;
  q.chunkSize = 97;
  std::deque<uint8_t> model;
  uint8_t next = 0;
  for (int step = 0; step < 20000; ++step) {
    int op = rng() % 4;
    if (op == 0) {
      std::vector<uint8_t> in(rng() % 300);
      for (uint8_t& b : in) b = next++;
      MemoryManagerAppend(&q, in.data(), (uint32_t)in.size());
      model.insert(model.end(), in.begin(), in.end());
    } else if (op == 1) {
      uint32_t n = rng() % 300;
      MemoryManagerConsume(&q, n);
      // Consuming more than is queued just empties the queue, hence the smaller of the two counts.
      model.erase(model.begin(), model.begin() + std::min<size_t>(n, model.size()));
    } else if (op == 2) {
      std::vector<uint8_t> out(rng() % 300);
      bool consume = rng() % 2;
      int32_t got = MemoryManagerRead(&q, out.data(), (int32_t)out.size(), consume);
      ASSERT_EQ((size_t)got, std::min(out.size(), model.size()));
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, model.begin()));
      if (consume) model.erase(model.begin(), model.begin() + got);
    } else if (rng() % 50 == 0) {
      MemoryManagerClear(&q);
      model.clear();
    }
    ASSERT_EQ(q.total, model.size());
  }
}

TEST(MemoryManager, BytesWrittenInPlaceAtTheTailQueueLikeAppendedOnes) {
  MemoryManager q;
  q.chunkSize = 97;
  std::mt19937 rng(7);
  std::deque<uint8_t> model;
  uint8_t next = 0;
  for (int step = 0; step < 20000; ++step) {
    if (rng() % 2) {
      uint32_t room = 0;
      uint32_t least = rng() % 150;  // above a chunk: a whole chunk
      uint8_t* at = MemoryManagerTailRoom(&q, least, &room);
      // A request above the chunk size is met only up to 97 bytes: asking for 149 promises 97,
      // asking for 50 promises at least 50.
      ASSERT_GE(room, std::min<uint32_t>(least, 97));
      uint32_t n = room ? rng() % (room + 1) : 0;  // a receive may bring nothing
      for (uint32_t i = 0; i < n; ++i) model.push_back(at[i] = next++);
      // Only the n bytes written count as queued, however much room was offered.
      MemoryManagerCommitTail(&q, n);
      if (rng() % 3 == 0) {
        uint8_t b = next++;
        // An append straight after a commit must continue behind the committed bytes, even when
        // none were committed.
        MemoryManagerAppend(&q, &b, 1);
        model.push_back(b);
      }
    } else {
      std::vector<uint8_t> out(rng() % 300);
      int32_t got = MemoryManagerRead(&q, out.data(), (int32_t)out.size(), true);
      ASSERT_EQ((size_t)got, std::min(out.size(), model.size()));
      ASSERT_TRUE(std::equal(out.begin(), out.begin() + got, model.begin()));
      model.erase(model.begin(), model.begin() + got);
    }
    ASSERT_EQ(q.total, model.size());
  }
}

}  // namespace
