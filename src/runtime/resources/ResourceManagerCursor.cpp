/*
 * Turns the 68 bytes of a cursor resource into a GdkCursor in two steps: decoding fills a
 * CursorBits with bit-reversed rows, then those bits become two one-bit pixmaps from which GDK
 * builds the cursor.
 */
#include "runtime/resources/ResourceManagerCursor.h"

#include <gdk/gdk.h>

#include "support/memory/GObjectRef.h"

namespace {

// Swaps nibbles, then bit pairs, then single bits: 0x01 becomes 0x10, 0x40 and finally 0x80.
uint8_t ReverseBits(uint8_t b) {
  b = (uint8_t)((b & 0xF0) >> 4 | (b & 0x0F) << 4);
  b = (uint8_t)((b & 0xCC) >> 2 | (b & 0x33) << 2);
  return (uint8_t)((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

// The X server refuses (with an error that ends the program) a hot spot
// outside the cursor's 16 x 16 pixels.
int ClampToCursor(int16_t v) { return v < 0 ? 0 : v > 15 ? 15 : v; }

}  // namespace

bool DecodeCursorResource(const uint8_t* data, uint32_t size, CursorBits* out) {
  if (!data || size < kCursorResourceSize) return false;
  for (int i = 0; i < 32; ++i) {
    out->image[i] = ReverseBits(data[i]);
    out->mask[i] = ReverseBits(data[32 + i]);
  }
  // The vertical coordinate comes first. The cast restores the sign: bytes FF FF give -1, kept
  // here and raised to 0 when the cursor is made.
  out->hotY = (int16_t)(data[64] << 8 | data[65]);
  out->hotX = (int16_t)(data[66] << 8 | data[67]);
  return true;
}

void* MakeGdkCursor(const CursorBits& bits) {
  if (!gdk_display_get_default()) return nullptr;
  auto image = GObjectRef<GdkPixmap>::Adopt(
      gdk_bitmap_create_from_data(nullptr, (const gchar*)bits.image, 16, 16));
  auto mask = GObjectRef<GdkPixmap>::Adopt(
      gdk_bitmap_create_from_data(nullptr, (const gchar*)bits.mask, 16, 16));
  if (!image || !mask) return nullptr;
  GdkColor black = {0, 0, 0, 0};
  GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  return gdk_cursor_new_from_pixmap(image.Get(), mask.Get(), &black, &white,
                                    ClampToCursor(bits.hotX), ClampToCursor(bits.hotY));
}
