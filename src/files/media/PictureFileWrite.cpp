// Pictures saved as uncompressed 24-bit Windows bitmaps.
#include <gdk/gdk.h>
#include <string.h>

#include <vector>

#include "files/media/PictureFiles.h"
#include "graphics/bmp/BMPFormat.h"
#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "support/records/ByteOrder.h"
#include "support/memory/GObjectRef.h"
#include "support/streams/RandomAccessMechanism.h"

namespace {

// Inches in a metre: resolutions are kept in pixels per inch.
constexpr double kInchesPerMetre = 39.37007874015748;

// Null both for a picture without a pane and for a pane without a pixmap, so PictureHasPixels and
// PictureWriteBMP agree on what can be saved.
DrawablePane* PixelsOf(RuntimeObject* picture) {
  DrawablePane* pane = PictureGetPane(picture);
  return pane && pane->Pixmap() ? pane : nullptr;
}

struct BMPHeaders {
  BMPFileHeader file;
  BMPInfoHeader info;
};
// PictureWriteBMP writes the struct with a single Write, so its layout in memory is the layout in
// the file; padding between or after the members would shift the pixels away from pixelOffset.
static_assert(sizeof(BMPHeaders) == QN_BMP_FILE_HEADER_LENGTH + QN_BMP_INFO_HEADER_LENGTH,
              "the headers follow each other without a gap");

// rowBytes is the padded row length, not width * 3. A picture of 3 by 2 has rows of 12 bytes, so
// fileSize is 12 * 2 + 54 = 78 and pixelOffset is 54.
BMPHeaders HeadersFor(int32_t width, int32_t height, uint32_t rowBytes, Drawable* drawable) {
  BMPHeaders h;
  // Fields that are not stored below stay zero in the file.
  memset(&h, 0, sizeof h);
  h.file.magic[0] = QN_BMP_MAGIC_0;
  h.file.magic[1] = QN_BMP_MAGIC_1;
  StoreLittle32(h.file.fileSize, rowBytes * (uint32_t)height + (uint32_t)sizeof h);
  StoreLittle32(h.file.pixelOffset, (uint32_t)sizeof h);
  StoreLittle32(h.info.headerSize, QN_BMP_INFO_HEADER_LENGTH);
  StoreLittle32(h.info.width, (uint32_t)width);
  // A positive height declares the rows bottom-up, which is the order PictureWriteBMP sends them
  // in; the two must change together.
  StoreLittle32(h.info.height, (uint32_t)height);
  StoreLittle16(h.info.planes, 1);
  StoreLittle16(h.info.bitsPerPixel, 24);
  StoreLittle32(h.info.compression, QN_BMP_COMPRESSION_NONE);
  // The cast drops the fraction: 72 pixels per inch is 2834.6 per metre and is stored as 2834.
  StoreLittle32(h.info.xPixelsPerMetre, (uint32_t)(int32_t)(drawable->GetHRes() * kInchesPerMetre));
  StoreLittle32(h.info.yPixelsPerMetre, (uint32_t)(int32_t)(drawable->GetVRes() * kInchesPerMetre));
  return h;
}

}  // namespace

bool PictureHasPixels(RuntimeObject* picture) { return PixelsOf(picture) != nullptr; }

bool PictureWriteBMP(RuntimeObject* picture, RandomAccessMechanism* stream) {
  DrawablePane* pane = PixelsOf(picture);
  if (!pane || !stream) return false;
  GObjectRef<GdkPixbuf> pixbuf = pane->RGBPixbuf();
  if (!pixbuf) return false;
  gint width = gdk_pixbuf_get_width(pixbuf.Get()), height = gdk_pixbuf_get_height(pixbuf.Get());
  const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf.Get());
  int32_t stride = gdk_pixbuf_get_rowstride(pixbuf.Get());
  int32_t channels = gdk_pixbuf_get_n_channels(pixbuf.Get());
  // Rows are padded to 4 bytes, with zeros.
  uint32_t rowBytes = ((uint32_t)width * 3 + QN_BMP_ROW_ALIGNMENT - 1) &
                      ~(uint32_t)(QN_BMP_ROW_ALIGNMENT - 1);
  BMPHeaders headers = HeadersFor(width, height, rowBytes, pane);
  if (!stream->Write(&headers, (int32_t)sizeof headers)) return false;
  // One buffer serves every row. The loop sets only the first width * 3 bytes, so the padding
  // keeps the zeros given here: a width of 5 makes 15 bytes of pixels, rowBytes is 16, and the
  // last byte stays 0.
  std::vector<uint8_t> row(rowBytes, 0);
  for (int32_t y = 0; y < height; ++y) {
    // Bottom row first; blue, green, red.
    const guchar* source = pixels + (size_t)(height - 1 - y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      // The step comes from the pixbuf, so a fourth channel would be skipped and not taken for the
      // next pixel's red.
      const guchar* px = source + (size_t)x * channels;
      row[x * 3] = px[2];
      row[x * 3 + 1] = px[1];
      row[x * 3 + 2] = px[0];
    }
    // Stops at the first failed write; nothing here takes back the header and rows already sent.
    if (!stream->Write(row.data(), (int32_t)rowBytes)) return false;
  }
  return true;
}
