// A byte stream over a MemoryBlock: reads and writes at a position, the
// block growing while it is written; the stream classes use it for streams
// over memory.
#pragma once
#include <stdint.h>

#include "builtins/data/MemoryBlock.h"
#include "support/streams/RandomAccessMechanism.h"

class MemoryBlockMechanism : public RandomAccessMechanism {
 public:
  MemoryBlockMechanism() = default;
  ~MemoryBlockMechanism() override;

  // Attaches the block (locked until Close), at position 0, with the
  // block's size as the stream's length. Nil raises NilObjectException.
  void SetBlock(RuntimeObject* block);

  bool Read(void* buffer, int32_t count, int32_t* actual) override;
  bool Write(const void* buffer, int32_t count) override;
  // Trims the block to what the stream holds and lets it go.
  bool Close() override;
  bool AtEnd() override;
  bool SetPosition(int64_t position) override;
  // The stream's length; -1 over a wrapped address.
  int64_t GetLength() override;
  bool SetLength(int64_t length) override;
  int64_t GetPosition() override;
  void Flush() override {}

  MemoryBlockObject* block() const { return mBlock; }

 private:
  // Makes room for count bytes at the position; false when it cannot.
  bool Grow(int32_t count);

  MemoryBlockObject* mBlock = nullptr;
  int32_t mPosition = 0;
  int32_t mLength = 0;  // bytes of the block the stream holds
};
