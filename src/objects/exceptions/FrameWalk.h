// Finding the handler of a dialect exception: the walk along the chain of
// frame pointers, and the scan of compiled code for the handler blocks that
// the dialect's compiler leaves after protected calls.
// The handler block's layout is in objects/exceptions/HandlerBlock.h.
#pragma once
#include <stdint.h>

#include "objects/exceptions/HandlerBlock.h"

enum : uint32_t {
  kHandlerMark = QN_HANDLER_MARK,
  kNestedRegionBegin = QN_NESTED_REGION_BEGIN,
  kNestedRegionEnd = QN_NESTED_REGION_END,
};
enum : int32_t {
  kHandlerMarkOffset = QN_HANDLER_MARK_OFFSET,
  kHandlerLocalOffset = QN_HANDLER_LOCAL_OFFSET,
  kHandlerCodeOffset = QN_HANDLER_CODE_OFFSET,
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
// to be replaced, handlerFrame the frame pointer of the handler's function;
// callSite is the return address into record's function held by the record
// below it (null when record is the first of the walk).
struct HandlerTarget {
  FrameRecord* record;
  uint8_t* handlerFrame;
  const uint8_t* block;
  const uint8_t* callSite;
};

// Walks the chain from first and finds the nearest handler; false when the
// chain ends (it falls, loops, steps by more than kMaxFrameStep bytes,
// leaves the stack window or reaches a frame value that is not aligned)
// without one.
bool FindHandlerFrame(FrameRecord* first, const StackWindow& stack, HandlerTarget* target);
