// 'CURS' resources: a 16 x 16 one-bit cursor with its mask and hot spot.
#pragma once
#include <stdint.h>

// Bytes of a cursor resource: image (32), mask (32), then the hot spot's
// vertical and horizontal coordinate, each a big-endian signed 16-bit value.
constexpr uint32_t kCursorResourceSize = 68;

struct CursorBits {
  uint8_t image[32];  // two bytes per row, leftmost pixel in the least significant bit
  uint8_t mask[32];
  int16_t hotX;
  int16_t hotY;
};

// Unpacks a cursor resource for GDK, whose bitmaps keep the leftmost pixel
// in the lowest bit (the resource keeps it in the highest). False when the
// resource is shorter than its fixed layout.
bool DecodeCursorResource(const uint8_t* data, uint32_t size, CursorBits* out);

// A new GdkCursor (returned as void*, one reference) drawn black on white;
// null without a display.
void* MakeGdkCursor(const CursorBits& bits);
