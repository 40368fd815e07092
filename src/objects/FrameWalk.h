// Finding the handler of a dialect exception: the walk along the chain of
// frame pointers, and the scan of compiled code for the handler blocks that
// the dialect's compiler leaves after protected calls.
//
// Handler block (little-endian):
//   +0  E9 (or EB) and a 4-byte displacement, so straight-line code jumps
//       over the block's data and the handler's first instruction
//   +5  mark: 0x411 handler, 0x412 nested region begins, 0x413 it ends
//   +9  2 bytes, unused
//   +11 signed 16-bit frame offset of the local receiving the exception
//       (0: none)
//   +13 the handler's first instruction
// Marks 0x412 and 0x413 are only the jump and the mark.
#pragma once
#include <stdint.h>

enum : uint32_t {
  kHandlerMark = 0x411,
  kNestedRegionBegin = 0x412,
  kNestedRegionEnd = 0x413,
};
enum : int32_t {
  kHandlerMarkOffset = 5,
  kHandlerLocalOffset = 11,
  kHandlerCodeOffset = 13,
  kMaxFrameStep = 4096,
};

// What the frame-pointer register points at in every function that keeps a
// frame.
struct FrameRecord {
  FrameRecord* savedFrame;
  uint8_t* returnAddress;
};
static_assert(sizeof(FrameRecord) == 8, "i386 frame records are two words");

// Compiled code that may hold handler blocks: the application image's code
// block always counts; further ranges can be declared (tests declare their
// hand-written functions). Only return addresses inside one of these are
// ever scanned, and a scan never reads past the end of its range.
void AddHandlerCodeRange(const void* begin, const void* end);
void RemoveHandlerCodeRange(const void* begin);
// The range holding address; false when the address lies in none.
bool FindHandlerCodeRange(const void* address, const uint8_t** begin, const uint8_t** end);

// Scans the code from start (inside [start, limit)) for the handler of the
// function that start belongs to; null when the function ends first or
// the range does.
const uint8_t* FindHandlerBlock(const uint8_t* start, const uint8_t* limit);

// The part of the stack a walk may read; records outside it end the walk.
struct StackWindow {
  uintptr_t low;
  uintptr_t high;  // one past the last byte
};
// The current thread's stack; {0, UINTPTR_MAX} when it cannot be told.
StackWindow CurrentStackWindow();

// Where a raise lands: record is the frame record whose return address is
// to be replaced, handlerFrame the frame pointer of the handler's function.
struct HandlerTarget {
  FrameRecord* record;
  uint8_t* handlerFrame;
  const uint8_t* block;
};

// Walks the chain from first and finds the nearest handler; false when the
// chain ends (it falls, loops, steps by more than kMaxFrameStep bytes or
// leaves the stack window) without one.
bool FindHandlerFrame(FrameRecord* first, const StackWindow& stack, HandlerTarget* target);
