// BMP data into a new off-screen pane, a band of rows at a time.
#include <gdk/gdk.h>

#include "graphics/bmp/BMPDecode.h"
#include "graphics/port/DrawablePane.h"
#include "support/report/FailureReport.h"
#include "support/platform/GLibOwners.h"

namespace {

// Rows are converted into a buffer of about this many bytes, then drawn.
constexpr int32_t kBandBytes = 1 << 20;

}  // namespace

// Decodes through one reused buffer, so memory stays near kBandBytes however tall the picture is.
// The caller owns the one reference of the returned pane.
DrawablePane* DrawablePaneFromBMP(const uint8_t* bmp, uint32_t size) {
  BMPImage image;
  switch (BMPReadHeader(bmp, size, &image)) {
    case kBMPHeaderOk: break;
    case kBMPHeaderUnsupported:
      RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/drawable", __LINE__,
                           "headerSize == 12 || headerSize == 40", nullptr);
      return nullptr;
    default: return nullptr;
  }
  DrawablePane* pane = DrawablePaneNew24(image.width, image.height);
  if (!pane) return nullptr;
  int32_t rowBytes = image.width * 3;
  // A width of 1000 gives 3000 bytes a row and 349 rows a band; a height of 800 is then drawn as
  // 349, 349 and 102 rows.
  int32_t bandRows = kBandBytes / rowBytes;
  // A row longer than kBandBytes still gets a band of its own; zero rows would keep the loop from
  // advancing.
  if (bandRows < 1) bandRows = 1;
  if (bandRows > image.height) bandRows = image.height;
  GMemoryPtr<uint8_t> band(static_cast<uint8_t*>(g_try_malloc((gsize)bandRows * rowBytes)));
  bool ok = band != nullptr;
  for (int32_t top = 0; ok && top < image.height; top += bandRows) {
    int32_t rows = image.height - top < bandRows ? image.height - top : bandRows;
    for (int32_t r = 0; ok && r < rows; ++r)
      ok = BMPDecodeRow(image, top + r, band.get() + (size_t)r * rowBytes);
    if (ok)
      gdk_draw_rgb_image(pane->Pixmap(), pane->GetGC(), 0, top, image.width, rows,
                         GDK_RGB_DITHER_MAX, band.get(), rowBytes);
  }
  // Bands already drawn go away with the pane, so a bad row late in the data never yields a
  // partial picture.
  if (!ok) {
    DrawableRelease(pane);
    return nullptr;
  }
  return pane;
}
