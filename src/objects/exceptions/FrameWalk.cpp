#include "objects/exceptions/FrameWalk.h"

#include <pthread.h>
#include <string.h>

#include <vector>

#include "objects/core/EntryPointHooks.h"
#include "support/records/ByteOrder.h"

namespace {

struct CodeRange {
  const uint8_t* begin;
  const uint8_t* end;
};

std::vector<CodeRange>& DeclaredRanges() {
  static std::vector<CodeRange>* ranges = new std::vector<CodeRange>();
  return *ranges;
}

bool Inside(const uint8_t* p, const uint8_t* begin, const uint8_t* end) {
  return p >= begin && p < end;
}

// The stack of the current thread, asked once per thread.
thread_local bool tStackKnown;
thread_local StackWindow tStack;

}  // namespace

void AddHandlerCodeRange(const void* begin, const void* end) {
  if (!begin || !end || end <= begin) return;
  DeclaredRanges().push_back({(const uint8_t*)begin, (const uint8_t*)end});
}

void RemoveHandlerCodeRange(const void* begin) {
  std::vector<CodeRange>& ranges = DeclaredRanges();
  for (size_t i = 0; i < ranges.size(); i++)
    if (ranges[i].begin == begin) {
      ranges.erase(ranges.begin() + (long)i);
      return;
    }
}

bool FindHandlerCodeRange(const void* address, const uint8_t** begin, const uint8_t** end) {
  const uint8_t* p = (const uint8_t*)address;
  const uint8_t* codeBegin = nullptr;
  const uint8_t* codeEnd = nullptr;
  if (ImageCodeRange(&codeBegin, &codeEnd) && Inside(p, codeBegin, codeEnd)) {
    *begin = codeBegin;
    *end = codeEnd;
    return true;
  }
  for (const CodeRange& r : DeclaredRanges())
    if (Inside(p, r.begin, r.end)) {
      *begin = r.begin;
      *end = r.end;
      return true;
    }
  return false;
}

const uint8_t* FindHandlerBlock(const uint8_t* start, const uint8_t* limit) {
  int32_t depth = 0;
  for (const uint8_t* p = start; p + 1 < limit;) {
    uint8_t b = p[0];
    // leave; ret or pop ebp; ret: the function ends here.
    if ((b == 0xC9 || b == 0x5D) && p[1] == 0xC3) return nullptr;
    if (b != 0xE9 && b != 0xEB) {
      p++;
      continue;
    }
    // A jump that may begin a block; its mark must lie inside the range.
    uint32_t mark = p + kHandlerMarkOffset + 4 <= limit ? LoadLittle32(p + kHandlerMarkOffset) : 0;
    if (mark == kNestedRegionBegin) {
      depth++;
    } else if (mark == kNestedRegionEnd) {
      if (depth >= 1) depth--;
    } else if (mark == kHandlerMark) {
      if (depth == 0) {
        // A handler whose first instruction would lie outside the code is
        // no handler: nothing past the range may be run or read.
        return p + kHandlerCodeOffset < limit ? p : nullptr;
      }
    } else {
      p += b == 0xE9 ? 5 : 2;
      continue;
    }
    p++;
  }
  return nullptr;
}

StackWindow CurrentStackWindow() {
  if (!tStackKnown) {
    tStackKnown = true;
    tStack = {0, UINTPTR_MAX};
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      void* low = nullptr;
      size_t size = 0;
      if (pthread_attr_getstack(&attr, &low, &size) == 0 && low && size)
        tStack = {(uintptr_t)low, (uintptr_t)low + size};
      pthread_attr_destroy(&attr);
    }
  }
  return tStack;
}

// The walk reads words of stack frames that are not its own, by design:
// frames of compiled code, and after a damaged link any word of the stack
// window, a sanitizer's red zones included. It checks every record against
// the window itself and is exempt from the address sanitizer's checks.
__attribute__((no_sanitize_address)) bool FindHandlerFrame(FrameRecord* first,
                                                           const StackWindow& stack,
                                                           HandlerTarget* target) {
  // Both words of a record must lie inside the stack, at a frame pointer's
  // alignment: a frame value that is not (code without frame pointers keeps
  // anything in the register) ends the walk before it is read through.
  auto readable = [&stack](const FrameRecord* r) {
    uintptr_t a = (uintptr_t)r;
    return a % alignof(FrameRecord) == 0 && a >= stack.low && a < stack.high &&
           stack.high - a >= sizeof(FrameRecord);
  };
  FrameRecord* r = first;
  const uint8_t* callSite = nullptr;
  if (!r || !readable(r)) return false;
  for (;;) {
    FrameRecord* next = r->savedFrame;
    // The chain has ended when it falls, stands still, jumps too far (a
    // frame of code built without frame pointers) or leaves the stack.
    if ((uintptr_t)next <= (uintptr_t)r || (uintptr_t)next - (uintptr_t)r > kMaxFrameStep ||
        !readable(next))
      return false;
    const uint8_t* begin;
    const uint8_t* end;
    const uint8_t* address = r->returnAddress;
    if (address && FindHandlerCodeRange(address, &begin, &end)) {
      if (const uint8_t* block = FindHandlerBlock(address, end)) {
        *target = {r, (uint8_t*)next, block, callSite};
        return true;
      }
    }
    callSite = address;
    r = next;
  }
}
