// Pictures made from a plug-in's pixel buffer. The buffer's size is not
// given, only its shape: rows rowBytes apart, width pixels each. So every
// size is worked out in 64 bits, rows shorter than their pixels are
// refused, and nothing beyond the last row's last pixel is read.
#include <glib.h>
#include <stdint.h>

#include "graphics/pictures/Picture.h"
#include "graphics/plugins/PluginGraphics.h"
#include "support/platform/GLibOwners.h"

namespace {

// A picture's side is a 16-bit coordinate.
constexpr int64_t kMaxSide = 32767;
// gdk_draw_rgb_image measures its buffer in int.
constexpr int64_t kMaxRGBBytes = INT32_MAX;

// Where a pixel's red, green and blue bytes stand in each pixel type.
struct PixelLayout {
  int32_t bytes, red, green, blue;
};

const PixelLayout* LayoutOf(int32_t type) {
  static constexpr PixelLayout kRGB = {3, 0, 1, 2}, kBGR = {3, 2, 1, 0}, kXRGB = {4, 1, 2, 3},
                               kBGRX = {4, 2, 1, 0};
  switch (type) {
    case kQNPixelRGB: return &kRGB;
    case kQNPixelBGR: return &kBGR;
    case kQNPixelXRGB: return &kXRGB;
    case kQNPixelBGRX: return &kBGRX;
    default: return nullptr;
  }
}

// One row of the plug-in's pixels as red, green, blue.
void ConvertRow(const uint8_t* from, uint8_t* to, int32_t width, const PixelLayout& layout) {
  for (int32_t x = 0; x < width; x++, from += layout.bytes, to += 3) {
    to[0] = from[layout.red];
    to[1] = from[layout.green];
    to[2] = from[layout.blue];
  }
}

}  // namespace

extern "C" RuntimeObject* QUILBuildPictureFromBuffer(int32_t width, int32_t height, int32_t type,
                                                     const void* buffer, int32_t rowBytes) {
  const PixelLayout* layout = LayoutOf(type);
  if (!buffer || !layout || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    return nullptr;
  int64_t rowPixelBytes = (int64_t)width * layout->bytes;
  if (rowPixelBytes > rowBytes) return nullptr;
  // The rows must lie in the address space, from the buffer up.
  uint64_t span = (uint64_t)(height - 1) * (uint64_t)rowBytes + (uint64_t)rowPixelBytes;
  if (span > (uint64_t)UINTPTR_MAX - (uintptr_t)buffer) return nullptr;
  int64_t rgbRowBytes = (int64_t)width * 3;
  int64_t rgbBytes = rgbRowBytes * height;
  if (rgbBytes > kMaxRGBBytes) return nullptr;
  GMemoryPtr<uint8_t> rgb(static_cast<uint8_t*>(g_try_malloc((gsize)rgbBytes)));
  if (!rgb) return nullptr;
  const uint8_t* source = (const uint8_t*)buffer;
  for (int32_t y = 0; y < height; y++)
    ConvertRow(source + (uint64_t)y * (uint32_t)rowBytes, rgb.get() + y * rgbRowBytes, width,
               *layout);
  return PictureFromRGBRows(width, height, rgb.get(), (int32_t)rgbRowBytes);
}
