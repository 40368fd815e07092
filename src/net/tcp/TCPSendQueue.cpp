#include "net/tcp/TCPSendQueue.h"

void TCPSendQueue::Append(const string& text) {
  uint32_t n = (uint32_t)text.Length();
  if (n == 0) return;
  if (n >= kTCPSendHoldSize) {
    mSegments.push_back(Segment{text, 0, n});
  } else {
    MemoryManagerAppend(&mBytes, text.CString(), n);
    if (!mSegments.empty() && mSegments.back().text.IsEmpty()) mSegments.back().left += n;
    else mSegments.push_back(Segment{string(), 0, n});
  }
  total += n;
}

const uint8_t* TCPSendQueue::Peek(uint32_t* amount) {
  if (mSegments.empty()) {
    *amount = 0;
    return nullptr;
  }
  Segment& head = mSegments.front();
  if (!head.text.IsEmpty()) {
    *amount = head.left;
    return (const uint8_t*)head.text.CString() + head.offset;
  }
  // The byte queue's head chunk may hold bytes of a later segment too.
  uint32_t inChunk = 0;
  const uint8_t* at = MemoryManagerPeek(&mBytes, &inChunk);
  *amount = inChunk < head.left ? inChunk : head.left;
  return at;
}

void TCPSendQueue::Consume(uint32_t n) {
  while (n > 0 && !mSegments.empty()) {
    Segment& head = mSegments.front();
    uint32_t take = n < head.left ? n : head.left;
    if (head.text.IsEmpty()) MemoryManagerConsume(&mBytes, take);
    else head.offset += take;
    head.left -= take;
    total -= take;
    n -= take;
    // A held text is let go as soon as its last byte is sent.
    if (head.left == 0) mSegments.pop_front();
  }
}

void TCPSendQueue::Clear() {
  mSegments.clear();
  MemoryManagerClear(&mBytes);
  total = 0;
}
