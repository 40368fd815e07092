// The bytes a TCP socket has still to send, in the order they were written.
// A text of kTCPSendHoldSize bytes or more is kept as it is: the queue holds
// one more reference on its record until its last byte is sent, so writing
// a large text copies nothing. Shorter texts are copied into the chunks of a
// byte queue, so that many small writes still leave in large sends.
#pragma once
#include <stdint.h>

#include <deque>

#include "support/containers/MemoryManager.h"
#include "support/strings/String.h"

enum : uint32_t { kTCPSendHoldSize = 64 * 1024 };

class TCPSendQueue {
 public:
  TCPSendQueue() = default;
  TCPSendQueue(const TCPSendQueue&) = delete;
  TCPSendQueue& operator=(const TCPSendQueue&) = delete;

  void Append(const string& text);
  // The next bytes to send, which lie in one piece, and their number (null
  // and 0 when nothing is queued).
  const uint8_t* Peek(uint32_t* amount);
  // Drops the first n bytes (at most those queued).
  void Consume(uint32_t n);
  void Clear();

  uint32_t total = 0;  // bytes queued

 private:
  // A held text (its unsent bytes from offset on), or, with no text,
  // `left` bytes at the head of the byte queue.
  struct Segment {
    string text;
    uint32_t offset;
    uint32_t left;
  };
  std::deque<Segment> mSegments;
  MemoryManager mBytes;
};
