// A picture packed into text: width, height, then each pixel, every value
// 32-bit little-endian. A picture whose mask or vector objects change what
// it shows is first drawn into a plain picture of its size, so that the
// packed pixels are those it draws.
#include <vector>

#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RGBSurface.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/shapes/Object2D.h"
#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"

namespace {

void Report(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/runPicture", line, condition,
                       nullptr);
}

}  // namespace

RuntimeObject* PictureFlatten(RuntimeObject* picture) {
  int32_t width = pictureWidthGetter(picture, 0), height = pictureHeightGetter(picture, 0);
  RuntimeObject* flat = newPicture(width, height, 32);
  if (!flat) {
    Report(__LINE__, "tempPicture");
    return nullptr;
  }
  RuntimeObject* g = pictureGraphicsGetter(flat, 0);
  if (!g) {
    Report(__LINE__, "tempG");
    RuntimeUnlockObject(flat);
    return nullptr;
  }
  RuntimeGraphicsDrawPicture(g, picture, 0, 0, kGraphicsOmitted, kGraphicsOmitted,
                             kGraphicsOmitted, kGraphicsOmitted, kGraphicsOmitted,
                             kGraphicsOmitted);
  RuntimeUnlockObject(g);
  return flat;
}

extern "C" stringStorage* PicturePacker(RuntimeObject* o) {
  if (!o) return nullptr;
  PictureObject* picture = reinterpret_cast<PictureObject*>(o);
  int32_t width = pictureWidthGetter(o, 0), height = pictureHeightGetter(o, 0);
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  DrawablePane* pane = PictureGetPane(o);
  RuntimeObject* flat = nullptr;
  if (!pane || picture->mask || Group2DCount(picture->objects, 0) > 0) {
    flat = PictureFlatten(o);
    pane = PictureGetPane(flat);
  }
  std::vector<uint8_t> bytes(8 + (size_t)4 * width * height);
  StoreLittle32(&bytes[0], (uint32_t)width);
  StoreLittle32(&bytes[4], (uint32_t)height);
  uint8_t* out = &bytes[8];
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x, out += 4)
      StoreLittle32(out, (uint32_t)RGBSurfacePanePixel(pane, x, y));
  RuntimeUnlockObject(flat);
  return string(bytes.data(), (int32_t)bytes.size()).ExtractStringStorage();
}

void PackPicture(PictureRowList* list, int32_t row) {
  if (list && list->RowMode() == 1) RuntimeUnlockObject(list->RowObject(row));
}
