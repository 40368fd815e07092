// Toolbox routines.
#include "support/memory/Toolbox.h"

#include <stdlib.h>
#include <string.h>
#include <sys/times.h>
#include <unistd.h>

#include "support/memory/CString.h"
#include "support/memory/Memory.h"
#include "support/records/Hook.h"

namespace QN {

// A negative size is taken as 0, since the cast to size_t would turn it into a huge request.
char* NewPtr(int32_t size) { return (char*)malloc(size > 0 ? (size_t)size : 0); }

char* NewPtrClear(int32_t size) {
  size_t n = size > 0 ? (size_t)size : 0;
  char* p = (char*)malloc(n);
  if (p && n) memset(p, 0, n);
  return p;
}

void DisposePtr(void* p) { free(p); }

void BlockMoveData(const void* source, void* destination, int32_t n) {
  umemmove(destination, source, n);
}

void SetRect(Rect* r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r->left = (int16_t)left;
  r->top = (int16_t)top;
  r->right = (int16_t)right;
  r->bottom = (int16_t)bottom;
}

Rect RectFromSize(int32_t left, int32_t top, int32_t width, int32_t height) {
  Rect r;
  SetRect(&r, left, top, left + width, top + height);
  return r;
}

void OffsetRect(Rect* r, int32_t dh, int32_t dv) {
  // The sum is made in int and then cut, so a side pushed past the range wraps: 32767 moved by 1
  // becomes -32768. OffsetRectPinned stops at the edge instead.
  r->left = (int16_t)(r->left + dh);
  r->right = (int16_t)(r->right + dh);
  r->top = (int16_t)(r->top + dv);
  r->bottom = (int16_t)(r->bottom + dv);
}

namespace {

// Where a side may go with the opposite side size away, both in range.
int16_t PinnedOrigin(int64_t origin, int32_t size) {
  // Narrows the range on the side where the opposite edge lies. For size 100 the origin may go
  // from -32768 to 32667, so origin + 100 is at most 32767; for size -100 the lower limit rises to
  // -32668.
  return (int16_t)PinCoordinate(origin, kCoordinateMin - (size < 0 ? size : 0),
                                kCoordinateMax - (size > 0 ? size : 0));
}

}  // namespace

void OffsetRectPinned(Rect* r, int64_t dh, int64_t dv) {
  // Both sizes are taken before any side changes, as the far sides are rebuilt from them. With
  // left 32700, right 32750 and dh 100, the width is 50, left is pinned to 32717 and right becomes
  // 32767.
  int32_t width = r->right - r->left, height = r->bottom - r->top;
  r->left = PinnedOrigin(r->left + dh, width);
  r->right = (int16_t)(r->left + width);
  r->top = PinnedOrigin(r->top + dv, height);
  r->bottom = (int16_t)(r->top + height);
}

bool EqualRect(const Rect* a, const Rect* b) {
  return a->top == b->top && a->left == b->left && a->bottom == b->bottom &&
         a->right == b->right;
}

bool PtInRect(Point pt, const Rect* r) {
  return r->left <= pt.h && pt.h < r->right && r->top <= pt.v && pt.v < r->bottom;
}

void InsetRect(Rect* r, int32_t dh, int32_t dv) {
  r->left = (int16_t)(r->left + dh);
  r->right = (int16_t)(r->right - dh);
  r->top = (int16_t)(r->top + dv);
  r->bottom = (int16_t)(r->bottom - dv);
  // Sides that meet are kept as an empty rectangle; only crossed sides clear it. A width of 10
  // inset by 5 keeps its position, inset by 6 it becomes all zero.
  if (r->left > r->right || r->top > r->bottom) r->top = r->left = r->bottom = r->right = 0;
}

bool SectRect(const Rect* a, const Rect* b, Rect* out) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap.
  if (a->left < b->right && b->left < a->right && a->top < b->bottom && b->top < a->bottom) {
    // Built in a local because out may be a or b, whose sides are still being read.
    Rect s;
    s.top = a->top > b->top ? a->top : b->top;
    s.left = a->left > b->left ? a->left : b->left;
    s.bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
    s.right = a->right < b->right ? a->right : b->right;
    *out = s;
    return true;
  }
  out->top = out->left = out->bottom = out->right = 0;
  return false;
}

namespace {

// A handle is the address of its record. As data is the first member, *h reads the data pointer
// directly.
HandleRecord* RecordOf(Handle h) { return (HandleRecord*)h; }

Handle NewHandleImpl(int32_t size, bool clear) {
  if (size < 0) size = 0;
  // Running out of memory for the record ends the process, while a failed data block below is
  // answered with null.
  HandleRecord* rec = (HandleRecord*)OSalloclen(sizeof(HandleRecord), kMemFullQuit);
  if (!rec) return nullptr;
  char* data = (char*)malloc((size_t)size);
  if (!data && size > 0) {
    // OSfreelen must be given the size that was allocated, because the size selects the pool the
    // block returns to.
    OSfreelen(rec, sizeof(HandleRecord));
    return nullptr;
  }
  if (clear && size > 0) memset(data, 0, (size_t)size);
  rec->data = data;
  rec->size = size;
  return (Handle)rec;
}

}  // namespace

Handle NewHandle(int32_t size) { return NewHandleImpl(size, false); }
Handle NewHandleClear(int32_t size) { return NewHandleImpl(size, true); }
Handle TempNewHandle(int32_t size, int16_t* error) { return NewHandle(size); }

int32_t GetHandleSize(Handle h) { return h ? RecordOf(h)->size : 0; }

void SetHandleSize(Handle h, int32_t n) {
  if (!h || n < 0) return;
  HandleRecord* rec = RecordOf(h);
  if (n == rec->size) return;
  // The new block is obtained before the old one is freed, so a failure leaves the handle as it
  // was. On success the handle keeps its value but its data moves, so a pointer taken from *h
  // earlier is no longer valid.
  char* data = (char*)malloc((size_t)n);
  if (!data && n > 0) return;  // memory short: the handle keeps its block
  int32_t keep = n < rec->size ? n : rec->size;
  if (keep > 0) memcpy(data, rec->data, (size_t)keep);
  free(rec->data);
  rec->data = data;
  rec->size = n;
}

bool HandToHand(Handle* h) {
  if (!h || !*h) return false;
  int32_t size = RecordOf(*h)->size;
  if (size <= 0) return false;
  Handle copy = NewHandle(size);
  if (!copy) return false;
  memcpy(*copy, **h, (size_t)size);
  *h = copy;
  return true;
}

void DisposeHandle(Handle h) {
  if (!h) return;
  free(RecordOf(h)->data);
  OSfreelen(h, sizeof(HandleRecord));
}

void HLock(Handle) {}
void HUnlock(Handle) {}

uint32_t TickCount() {
  struct tms buf;
  clock_t t = times(&buf);
  long hz = sysconf(_SC_CLK_TCK);
  // sysconf answers -1 on failure; the fallback also keeps the division below from a zero divisor.
  if (hz <= 0) hz = 100;
  // In 64 bits, so that the sixtieths are not lost to an integer division
  // by the clock-tick rate first.
  int64_t ticks = (int64_t)t * 60 / hz;
  // Only the low 32 bits are kept, so the count wraps round to 0; intervals are best taken as
  // unsigned differences.
  return (uint32_t)ticks;
}

namespace {
QN_HOOK(DoubleClickTimeSource, gDoubleClickSource, "SetDoubleClickTimeSource");
}  // namespace

void SetDoubleClickTimeSource(DoubleClickTimeSource source) { gDoubleClickSource.Set(source); }

uint32_t GetDblTime() {
  static bool sRead = false;
  static uint32_t sTicks = 0;
  if (sRead) return sTicks;
  // ms * 0.06 truncated, in exact integer arithmetic: in floating point (and
  // i386 x87 arithmetic above all) 250 * 0.06 comes out just below 15 and
  // would truncate to 14.
  int32_t ms = 250;
  // Returns without setting sRead, so the next call asks the source again. 250 * 6 / 100 is 15.
  if (!*gDoubleClickSource || !(*gDoubleClickSource)(&ms)) return 250 * 6 / 100;
  if (ms < 0) ms = 0;
  // The product is made in 64 bits so that a large setting cannot overflow; 400 ms gives 2400 /
  // 100 = 24 ticks.
  sTicks = (uint32_t)((int64_t)ms * 6 / 100);
  sRead = true;
  return sTicks;
}

}  // namespace QN

// Shared edges count as inside, so a rectangle lies within itself.
bool InRect(const QN::Rect* a, const QN::Rect* b) {
  return a->left >= b->left && a->right <= b->right && a->top >= b->top &&
         a->bottom <= b->bottom;
}

// Both sizes must be strictly smaller: 10 by 5 is not smaller than 20 by 5.
bool SmallerRect(const QN::Rect* a, const QN::Rect* b) {
  return (a->right - a->left) < (b->right - b->left) && (a->bottom - a->top) < (b->bottom - b->top);
}
