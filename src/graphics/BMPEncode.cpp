/*
 * Builds an uncompressed 24-bit BMP in memory: file header, info header, then the pixel rows.
 * BMPEncodePane hands a pane's cached pixbuf to BMPEncodeRGB, which checks the dimensions and
 * fills the vector. When either returns false, the vector is as it was.
 */
#include "graphics/BMPEncode.h"

#include <gdk/gdk.h>

#include "graphics/BMPDecode.h"
#include "graphics/BMPFormat.h"
#include "graphics/DrawablePane.h"
#include "support/ByteOrder.h"

bool BMPEncodeRGB(const uint8_t* pixels, int32_t stride, int32_t channels, int32_t width,
                  int32_t height, std::vector<uint8_t>* out) {
  // The product is taken in 64 bits so that it cannot overflow before it is compared.
  if (!pixels || channels < 3 || width < 1 || height < 1 || width > kBMPMaxSide ||
      height > kBMPMaxSide || (int64_t)width * height > kBMPMaxPixels)
    return false;
  // BMP rows fill up to a multiple of four bytes: a width of 5 needs 15 and takes 16.
  uint32_t rowBytes = ((uint32_t)width * 3 + QN_BMP_ROW_ALIGNMENT - 1) & ~(QN_BMP_ROW_ALIGNMENT - 1u);
  uint32_t offset = QN_BMP_FILE_HEADER_LENGTH + QN_BMP_INFO_HEADER_LENGTH;
  uint32_t imageSize = rowBytes * (uint32_t)height;
  // The zeros also serve as row padding and as the header fields not set below.
  out->assign(offset + imageSize, 0);
  BMPFileHeader* file = (BMPFileHeader*)out->data();
  file->magic[0] = QN_BMP_MAGIC_0;
  file->magic[1] = QN_BMP_MAGIC_1;
  StoreLittle32(file->fileSize, offset + imageSize);
  StoreLittle32(file->pixelOffset, offset);
  BMPInfoHeader* info = (BMPInfoHeader*)(out->data() + QN_BMP_FILE_HEADER_LENGTH);
  StoreLittle32(info->headerSize, QN_BMP_INFO_HEADER_LENGTH);
  StoreLittle32(info->width, (uint32_t)width);
  StoreLittle32(info->height, (uint32_t)height);
  StoreLittle16(info->planes, 1);
  StoreLittle16(info->bitsPerPixel, 24);
  StoreLittle32(info->compression, QN_BMP_COMPRESSION_NONE);
  StoreLittle32(info->imageSize, imageSize);
  StoreLittle32(info->xPixelsPerMetre, QN_BMP_72_DPI_PER_METRE);
  StoreLittle32(info->yPixelsPerMetre, QN_BMP_72_DPI_PER_METRE);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* in = pixels + (size_t)y * stride;
    // A positive height means rows run from bottom to top, so the first input row goes last.
    uint8_t* row = out->data() + offset + (size_t)(height - 1 - y) * rowBytes;
    for (int32_t x = 0; x < width; ++x, in += channels, row += 3) {
      // BMP stores blue, green, red; a fourth input channel is skipped.
      row[0] = in[2];
      row[1] = in[1];
      row[2] = in[0];
    }
  }
  return true;
}

bool BMPEncodePane(DrawablePane* pane, std::vector<uint8_t>* out) {
  GdkPixbuf* pixels = pane ? pane->CachedPixbuf() : nullptr;
  if (!pixels) return false;
  return BMPEncodeRGB(gdk_pixbuf_get_pixels(pixels), gdk_pixbuf_get_rowstride(pixels),
                      gdk_pixbuf_get_n_channels(pixels), gdk_pixbuf_get_width(pixels),
                      gdk_pixbuf_get_height(pixels), out);
}
