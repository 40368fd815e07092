// Shared by the drawing tests: a display (tests that need one skip
// without), the pixels of an off-screen pane read back through GDK, and BMP
// files written from pixels for the decoder to read.
#pragma once
#include <gtk/gtk.h>
#include <stdint.h>
#include <stdlib.h>

#include <vector>

#include "DisplayCheck.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/port/DrawablePane.h"
#include "support/records/ByteOrder.h"

// A new off-screen pane of width x height (the caller releases it).
inline DrawablePane* NewPane(int32_t width, int32_t height) {
  return new DrawablePane(QN::Point{0, 0}, QN::Point{height, width}, 32);
}

// The pane's pixels as 0xRRGGBB, read once.
class Pixels {
 public:
  explicit Pixels(DrawablePane* pane) {
    int w = 0, h = 0;
    gdk_drawable_get_size(pane->Pixmap(), &w, &h);
    GdkPixbuf* p = gdk_pixbuf_get_from_drawable(nullptr, pane->Pixmap(), nullptr, 0, 0, 0, 0, w, h);
    width = w;
    height = h;
    int stride = gdk_pixbuf_get_rowstride(p), channels = gdk_pixbuf_get_n_channels(p);
    const guchar* bytes = gdk_pixbuf_get_pixels(p);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const guchar* px = bytes + y * stride + x * channels;
        values.push_back((uint32_t)px[0] << 16 | px[1] << 8 | px[2]);
      }
    g_object_unref(p);
  }
  uint32_t at(int x, int y) const { return values[(size_t)y * width + x]; }
  // Whether the row holds a pixel of another colour than this one.
  bool RowHasOther(int y, uint32_t colour) const {
    for (int x = 0; x < width; ++x)
      if (at(x, y) != colour) return true;
    return false;
  }
  int width, height;
  std::vector<uint32_t> values;
};

// The bounding box and number of the pane's pixels of a colour (or, with
// other, of every other colour).
struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
};
inline PixelBox FindPixels(DrawablePane* pane, uint32_t colour, bool other = false) {
  Pixels p(pane);
  PixelBox b;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if ((p.at(x, y) == colour) != other) {
        b.left = x < b.left ? x : b.left;
        b.top = y < b.top ? y : b.top;
        b.right = x > b.right ? x : b.right;
        b.bottom = y > b.bottom ? y : b.bottom;
        b.count++;
      }
  return b;
}

// An image to write as a BMP: palette indices (1, 4 and 8 bits) or
// 0xRRGGBB colours (24 and 32 bits), top row first.
struct BMPFixture {
  int32_t bits;
  int32_t width, height;
  bool topDown = false;
  bool coreHeader = false;
  std::vector<uint32_t> palette;  // 0xRRGGBB
  std::vector<uint32_t> pixels;   // width * height
};

inline std::vector<uint8_t> WriteBMP(const BMPFixture& s) {
  uint32_t header = s.coreHeader ? QN_BMP_CORE_HEADER_LENGTH : QN_BMP_INFO_HEADER_LENGTH;
  uint32_t entry = s.coreHeader ? QN_BMP_CORE_PALETTE_ENTRY : QN_BMP_INFO_PALETTE_ENTRY;
  uint32_t paletteStart = QN_BMP_FILE_HEADER_LENGTH + header;
  uint32_t offset = paletteStart + (uint32_t)s.palette.size() * entry;
  uint32_t rowBytes = ((uint32_t)s.width * s.bits + 31) / 32 * 4;
  std::vector<uint8_t> out(offset + rowBytes * s.height, 0);
  out[0] = 'B';
  out[1] = 'M';
  StoreLittle32(&out[2], (uint32_t)out.size());
  StoreLittle32(&out[10], offset);
  StoreLittle32(&out[14], header);
  int32_t height = s.topDown ? -s.height : s.height;
  if (s.coreHeader) {
    StoreLittle16(&out[18], (uint16_t)s.width);
    StoreLittle16(&out[20], (uint16_t)height);
    StoreLittle16(&out[22], 1);
    StoreLittle16(&out[24], (uint16_t)s.bits);
  } else {
    StoreLittle32(&out[18], (uint32_t)s.width);
    StoreLittle32(&out[22], (uint32_t)height);
    StoreLittle16(&out[26], 1);
    StoreLittle16(&out[28], (uint16_t)s.bits);
  }
  for (size_t k = 0; k < s.palette.size(); ++k) {
    uint8_t* e = &out[paletteStart + k * entry];
    e[0] = (uint8_t)s.palette[k];
    e[1] = (uint8_t)(s.palette[k] >> 8);
    e[2] = (uint8_t)(s.palette[k] >> 16);
  }
  for (int32_t y = 0; y < s.height; ++y) {
    int32_t fileRow = s.topDown ? y : s.height - 1 - y;
    uint8_t* row = &out[offset + (size_t)fileRow * rowBytes];
    for (int32_t x = 0; x < s.width; ++x) {
      uint32_t v = s.pixels[(size_t)y * s.width + x];
      switch (s.bits) {
        case 1: row[x / 8] |= (uint8_t)(v << (7 - x % 8)); break;
        case 4: row[x / 2] |= (uint8_t)(x % 2 ? v : v << 4); break;
        case 8: row[x] = (uint8_t)v; break;
        default: {
          uint8_t* p = row + x * (s.bits / 8);
          p[0] = (uint8_t)v;
          p[1] = (uint8_t)(v >> 8);
          p[2] = (uint8_t)(v >> 16);
          if (s.bits == 32) p[3] = 0x5A;  // ignored
        }
      }
    }
    // Padding and the unused low bits of the last byte are not zero, so
    // that a decoder reading them shows.
    uint32_t usedBits = (uint32_t)s.width * s.bits;
    if (usedBits % 8) row[usedBits / 8] |= (uint8_t)(0xFF >> (usedBits % 8));
    for (uint32_t i = (usedBits + 7) / 8; i < rowBytes; ++i) row[i] = 0xEE;
  }
  return out;
}
