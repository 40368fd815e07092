// The scan-line seed fill behind RGBSurface.FloodFill, on 32-bit pixels in
// memory whose three low bytes are the colour (0xRRGGBB read as the
// surface reads it; the high byte is kept on read and set to 0xFF on
// write). Runs of the seed's colour are filled row by row; the segments
// still to look at wait on a stack of at most kSeedFillMaxSegments, and a
// segment that does not fit is dropped.
#pragma once
#include <stdint.h>

// The rectangle of the pixels a fill changed (right and bottom exclusive);
// empty when nothing changed.
struct SeedFillChange {
  int32_t left, top, right, bottom;
};

// pixels(x, y) is at pixels + y * stride bytes + 4x; colour is 0xRRGGBB.
// Nothing happens outside the buffer or when the seed already has the
// colour.
SeedFillChange SeedFillPixels(uint32_t* pixels, int32_t stride, int32_t width, int32_t height,
                              int32_t x, int32_t y, uint32_t colour);
