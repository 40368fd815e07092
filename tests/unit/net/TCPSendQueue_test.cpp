// The send queue: large texts held as they are, short ones copied into
// chunks, the bytes coming out in the order written however the sends cut
// them, and every held text let go once sent or dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/tcp/TCPSendQueue.h"

namespace {

std::string Pattern(size_t n, uint32_t seed) {
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    bytes[i] = (char)(seed >> 16);
  }
  return bytes;
}

string Text(const std::string& s) { return string(s.data(), (int32_t)s.size()); }

// Takes up to most bytes from the head, as a send of that many would.
std::string Send(TCPSendQueue& queue, uint32_t most) {
  uint32_t offered = 0;
  const uint8_t* at = queue.Peek(&offered);
  uint32_t n = offered < most ? offered : most;
  std::string sent((const char*)at, n);
  queue.Consume(n);
  return sent;
}

TEST(TCPSendQueue, MixedWritesComeOutInOrderHoweverTheSendsCutThem) {
  // Short and long texts interleaved, around the size from which a text is
  // held and across the byte queue's chunks.
  const std::vector<size_t> sizes = {1,      100,     kTCPSendHoldSize - 1, kTCPSendHoldSize,
                                     5,      3000000, 7,                    kTCPSendHoldSize + 1,
                                     900000, 400000,  2};
  for (uint32_t most : {1u, 999u, 65536u, 1u << 30}) {
    TCPSendQueue queue;
    std::string expected;
    uint32_t seed = 1;
    for (size_t n : sizes) {
      std::string piece = Pattern(n, seed++);
      queue.Append(Text(piece));
      expected += piece;
    }
    queue.Append(string());  // an empty text adds nothing
    ASSERT_EQ(queue.total, expected.size());
    std::string out;
    // A send of 1 byte at a time through 5 MB would take long: only the
    // first megabyte goes that slowly.
    while (queue.total > 0) {
      uint32_t step = most == 1 && out.size() > 1000000 ? 1u << 20 : most;
      uint32_t before = queue.total;
      out += Send(queue, step);
      ASSERT_LT(queue.total, before);
      ASSERT_EQ(queue.total, expected.size() - out.size());
    }
    EXPECT_TRUE(out == expected) << "sends of " << most;
    uint32_t none = 7;
    EXPECT_EQ(queue.Peek(&none), nullptr);
    EXPECT_EQ(none, 0u);
  }
}

TEST(TCPSendQueue, AHeldTextIsSharedUntilSentAndChangingItLaterChangesNothingQueued) {
  std::string original = Pattern(200000, 9);
  string text = Text(original);
  TCPSendQueue queue;
  queue.Append(text);
  EXPECT_EQ(text.Storage()->mRefCount, 2);  // held, not copied
  // The application changes its text: the queue sends what was written.
  *text.MutableChar(0) = (char)~original[0];
  std::string sent = Send(queue, 1000);
  EXPECT_TRUE(sent == original.substr(0, 1000));
  string again = Text(original);
  queue.Append(again);
  EXPECT_EQ(again.Storage()->mRefCount, 2);
  sent += Send(queue, 1u << 30);  // the first text, to its end
  EXPECT_TRUE(sent == original);
  EXPECT_EQ(again.Storage()->mRefCount, 2);
  EXPECT_EQ(Send(queue, 50), original.substr(0, 50));
  queue.Clear();  // dropped unsent: let go too
  EXPECT_EQ(again.Storage()->mRefCount, 1);
  EXPECT_EQ(queue.total, 0u);
  // A short text is copied at once.
  string shortText = Text("abc");
  queue.Append(shortText);
  EXPECT_EQ(shortText.Storage()->mRefCount, 1);
  EXPECT_EQ(Send(queue, 10), "abc");
}

}  // namespace
