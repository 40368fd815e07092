// Small routines in the style of a classic desktop toolbox:
// pointers, handles, rectangles, points, the tick clock and the double-click
// time. The allocation routines of the same module (OSalloc, OSalloclen, ...)
// are in support/memory/Memory.h.
#pragma once
#include <stdint.h>

namespace QN {

// Four signed 16-bit values: top, left, bottom, right.
struct Rect {
  int16_t top;
  int16_t left;
  int16_t bottom;
  int16_t right;
};
static_assert(sizeof(Rect) == 8, "QN::Rect is four 16-bit values");

// Two signed 32-bit values: v (vertical), then h (horizontal).
struct Point {
  int32_t v;
  int32_t h;
};
static_assert(sizeof(Point) == 8, "QN::Point is two 32-bit values");

// A handle points to a two-word record {data block, size in bytes}: the
// record comes from OSalloclen(8), the data block from malloc.
typedef char** Handle;
struct HandleRecord {
  char* data;
  int32_t size;
};
static_assert(sizeof(HandleRecord) == 8, "handle record is two 32-bit words");

// Pointers: malloc and free.
char* NewPtr(int32_t size);
char* NewPtrClear(int32_t size);
void DisposePtr(void* p);
// umemmove(destination, source, n): the source comes first.
void BlockMoveData(const void* source, void* destination, int32_t n);

// The range of a 16-bit coordinate: what a Rect holds, and what the X
// protocol takes for a position (and, with kCoordinateMax, for a size: the
// server refuses windows and pixmaps wider or taller than that).
constexpr int32_t kCoordinateMin = -32768;
constexpr int32_t kCoordinateMax = 32767;
// v pinned to [low, high] (low <= high).
inline int32_t PinCoordinate(int64_t v, int32_t low = kCoordinateMin,
                             int32_t high = kCoordinateMax) {
  return v < low ? low : v > high ? high : (int32_t)v;
}

// Rectangles. Values are cut to 16 bits.
void SetRect(Rect* r, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The rectangle at left, top of the given width and height.
Rect RectFromSize(int32_t left, int32_t top, int32_t width, int32_t height);
void OffsetRect(Rect* r, int32_t dh, int32_t dv);
// Moves r by dh, dv with its size kept, but no further than every side
// stays a 16-bit value: where a rectangle goes on to the screen, a moved
// one must not come back at the other end.
void OffsetRectPinned(Rect* r, int64_t dh, int64_t dv);
bool EqualRect(const Rect* a, const Rect* b);
// left <= h < right and top <= v < bottom.
bool PtInRect(Point pt, const Rect* r);
// Moves each side inwards (negative values grow it); a result with
// left > right or top > bottom becomes {0, 0, 0, 0}.
void InsetRect(Rect* r, int32_t dh, int32_t dv);
// The intersection into out (which may be a or b); false and all zero when
// the two do not overlap.
bool SectRect(const Rect* a, const Rect* b, Rect* out);

// Handles. A null handle is accepted where noted.
Handle NewHandle(int32_t size);       // null when memory is short
Handle NewHandleClear(int32_t size);  // zero-filled
Handle TempNewHandle(int32_t size, int16_t* error);  // error is not written
int32_t GetHandleSize(Handle h);                    // 0 for null
void SetHandleSize(Handle h, int32_t n);             // null: nothing
// Size 0 (or null): false; else *h becomes a new handle holding a copy of
// the data (the old one stays with its other owners) and the answer is true.
bool HandToHand(Handle* h);
void DisposeHandle(Handle h);  // null ignored
void HLock(Handle h);          // does nothing
void HUnlock(Handle h);        // does nothing

// Ticks of 1/60 s since an arbitrary start (from times() and the clock-tick
// rate), reduced to 32 bits.
uint32_t TickCount();
// The double-click interval in ticks: the desktop's setting in milliseconds
// (ms * 0.06, truncated), read once from the source the window layer
// registers and kept. Without a source, or while it has no display to ask
// (it answers false), GTK's default of 250 ms (15 ticks) is answered and not
// kept.
uint32_t GetDblTime();
typedef bool (*DoubleClickTimeSource)(int32_t* milliseconds);
void SetDoubleClickTimeSource(DoubleClickTimeSource source);

}  // namespace QN

// a lies within b.
bool InRect(const QN::Rect* a, const QN::Rect* b);
// a is both narrower and lower than b.
bool SmallerRect(const QN::Rect* a, const QN::Rect* b);
