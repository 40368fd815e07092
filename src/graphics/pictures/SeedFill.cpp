/*
 * Replaces the connected area of one colour around a seed pixel, using a stack of row segments in
 * place of recursion. SeedFillPixels checks the input and reads the old colour, then Fill pops
 * segments, fills the runs they touch and pushes the neighbouring rows. Filled pixels no longer
 * match the old colour, which is what brings the work to an end.
 */
#include "graphics/pictures/SeedFill.h"

#include <algorithm>
#include <vector>

#include "graphics/pictures/RGBSurface.h"

namespace {

// The pixbuf's bytes are red, green, blue, alpha: read as a little-endian
// word, red is the low byte.
inline uint32_t ColourOf(uint32_t pixel) {
  // Bytes 11 22 33 FF read as 0xFF332211 and give the colour 0x112233; PixelOf turns that back
  // into 0xFF332211.
  return (pixel & 0xFF) << 16 | (pixel & 0xFF00) | (pixel >> 16 & 0xFF);
}
inline uint32_t PixelOf(uint32_t colour) {
  return 0xFF000000u | (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

// A filled run left to right on row y; the row still to be searched is y + dy.
struct Segment {
  int16_t y, left, right, dy;
};

class Fill {
 public:
  Fill(uint32_t* pixels, int32_t stride, int32_t width, int32_t height, uint32_t oldColour,
       uint32_t newColour)
      : mPixels(pixels), mStride(stride), mWidth(width), mHeight(height), mOld(oldColour),
        mNew(PixelOf(newColour)) {
    mStack.reserve(kSeedFillMaxSegments);
    // Starts inside out, so the first Set replaces all four sides.
    mChange = {width, height, 0, 0};
  }

  void Run(int32_t x, int32_t y) {
    Push(y, x, x, 1);
    // Popped first, this one fills the seed's own row; the one beneath it then continues at y + 1.
    Push(y + 1, x, x, -1);
    while (!mStack.empty()) {
      Segment s = mStack.back();
      mStack.pop_back();
      int32_t dy = s.dy, row = s.y + dy, x1 = s.left, x2 = s.right;
      int32_t cx = x1;
      for (; cx >= 0 && IsOld(cx, row); --cx) Set(cx, row);
      int32_t left;
      if (cx >= x1) goto skip;
      left = cx + 1;
      if (left < x1) Push(row, left, x1 - 1, -dy);
      cx = x1 + 1;
      do {
        for (; cx < mWidth && IsOld(cx, row); ++cx) Set(cx, row);
        Push(row, left, cx - 1, dy);
        // The run went past the parent segment, so the row it came from may have unfilled pixels
        // there. With x2 = 6 and cx = 10, columns 7 to 9 are searched backwards.
        if (cx > x2 + 1) Push(row, x2 + 1, cx - 1, -dy);
      skip:
        for (++cx; cx <= x2 && !IsOld(cx, row); ++cx) {
        }
        left = cx;
      } while (cx <= x2);
    }
  }

  SeedFillChange Change() const {
    return mChange.right > mChange.left ? mChange : SeedFillChange{0, 0, 0, 0};
  }

 private:
  uint32_t* Pixel(int32_t x, int32_t y) {
    return (uint32_t*)((uint8_t*)mPixels + (ptrdiff_t)y * mStride) + x;
  }
  bool IsOld(int32_t x, int32_t y) { return ColourOf(*Pixel(x, y)) == mOld; }
  void Set(int32_t x, int32_t y) {
    *Pixel(x, y) = mNew;
    mChange.left = std::min(mChange.left, x);
    mChange.right = std::max(mChange.right, x + 1);
    mChange.top = std::min(mChange.top, y);
    mChange.bottom = std::max(mChange.bottom, y + 1);
  }
  void Push(int32_t y, int32_t left, int32_t right, int32_t dy) {
    if ((int32_t)mStack.size() >= kSeedFillMaxSegments) return;
    // Run reads rows without a check of its own and relies on this one.
    if (y + dy < 0 || y + dy >= mHeight) return;
    mStack.push_back(Segment{(int16_t)y, (int16_t)left, (int16_t)right, (int16_t)dy});
  }

  uint32_t* mPixels;
  int32_t mStride, mWidth, mHeight;
  uint32_t mOld, mNew;
  std::vector<Segment> mStack;
  SeedFillChange mChange;
};

}  // namespace

SeedFillChange SeedFillPixels(uint32_t* pixels, int32_t stride, int32_t width, int32_t height,
                              int32_t x, int32_t y, uint32_t colour) {
  // Rows and columns are kept in 16 bits on the stack.
  if (!pixels || x < 0 || y < 0 || x >= width || y >= height || width > 32767 || height > 32767)
    return SeedFillChange{0, 0, 0, 0};
  colour &= 0xFFFFFF;
  uint32_t old = ColourOf(*(uint32_t*)((uint8_t*)pixels + (ptrdiff_t)y * stride + 4 * x));
  // With equal colours, filled pixels would still count as old.
  if (old == colour) return SeedFillChange{0, 0, 0, 0};
  Fill fill(pixels, stride, width, height, old, colour);
  fill.Run(x, y);
  return fill.Change();
}
