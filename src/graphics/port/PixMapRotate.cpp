// The three-shear rotation: any angle is first brought within a quarter
// turn of zero by exact quarter turns, and what is left is done by the
// shears x += a·y, y += b·x, x += a·y with a = -tan(θ/2) and b = sin θ
// about the buffer's centre. A shear by a fractional amount moves the
// fraction w of each pixel into its right-hand (or lower) neighbour, so the
// total colour of a line is kept.
#include "graphics/port/PixMapRotate.h"

#include <gdk/gdk.h>
#include <math.h>
#include <string.h>

#include <algorithm>

#include "graphics/port/DrawablePane.h"
#include "support/report/FailureReport.h"
#include "support/memory/GObjectRef.h"

namespace {

constexpr double kQuarterTurn = M_PI / 2;
constexpr double kTolerance = 0.0001;
constexpr uint32_t kColourBits = 0x00FFFFFFu;

uint32_t* PixelAt(uint32_t* base, int32_t stride, int32_t x, int32_t y) {
  return (uint32_t*)((uint8_t*)base + (ptrdiff_t)y * stride) + x;
}
const uint32_t* PixelAt(const uint32_t* base, int32_t stride, int32_t x, int32_t y) {
  return (const uint32_t*)((const uint8_t*)base + (ptrdiff_t)y * stride) + x;
}

// Each colour channel of p times the weight (a fraction of 65536),
// truncated; alpha is not a colour channel.
inline uint32_t Share(uint32_t p, uint32_t weight) {
  uint32_t r = ((p & 0xFF) * weight) >> 16;
  uint32_t g = (((p >> 8) & 0xFF) * weight) >> 16;
  uint32_t b = (((p >> 16) & 0xFF) * weight) >> 16;
  return r | g << 8 | b << 16;
}

// One line of length pixels, read and written with a step of whole pixels,
// moved by the displacement d. No channel leaves 0..255: a pixel keeps what
// it does not give away and gains less than a whole unit of rounding.
void ShearLine(const uint32_t* source, ptrdiff_t sourceStep, uint32_t* destination,
               ptrdiff_t destinationStep, int32_t length, double d, int32_t flags) {
  double whole = floor(d);
  if (whole >= length || whole <= -(double)length - 1) {
    if (flags & kRotateClearUncovered)
      for (int32_t x = 0; x < length; ++x) destination[x * destinationStep] = kRotateFill;
    return;
  }
  int32_t shift = (int32_t)whole;
  uint32_t weight = (uint32_t)((d - whole) * 65536.0);
  if (weight > 65535) weight = 65535;
  bool ownEdges = (flags & kRotateBlendWithEdge) != 0;
  uint32_t lead = ownEdges ? source[0] : kRotateFill;
  uint32_t trail = ownEdges ? source[(length - 1) * sourceStep] : kRotateFill;
  if (flags & kRotateClearUncovered) {
    for (int32_t x = 0; x < shift && x < length; ++x) destination[x * destinationStep] = kRotateFill;
    for (int32_t x = std::max(0, length + shift + 1); x < length; ++x)
      destination[x * destinationStep] = kRotateFill;
  }
  uint32_t carried = Share(lead, weight);
  int32_t first = std::max(0, -shift), last = std::min(length, length - shift);
  if (first > 0) carried = Share(source[(first - 1) * sourceStep], weight);
  for (int32_t x = first; x < last; ++x) {
    uint32_t p = source[x * sourceStep];
    uint32_t given = Share(p, weight);
    destination[(x + shift) * destinationStep] = ((p & kColourBits) - given + carried) | (p & ~kColourBits);
    carried = given;
  }
  int32_t after = length + shift;
  if (after >= 0 && after < length)
    destination[after * destinationStep] =
        (carried + (trail & kColourBits) - Share(trail, weight)) | (trail & ~kColourBits);
}

// Line k of the lines (k * lineStep pixels from the start, its pixels
// pixelStep apart) moves by (k - lines / 2) * factor.
int32_t ShearLines(const uint32_t* source, ptrdiff_t sourceLineStep, ptrdiff_t sourcePixelStep,
                   uint32_t* destination, ptrdiff_t destinationLineStep,
                   ptrdiff_t destinationPixelStep, int32_t lines, int32_t length, double factor,
                   int32_t flags) {
  if (lines <= 0 || length <= 0) return 0;
  double d = lines * -0.5 * factor;
  for (int32_t k = 0; k < lines; ++k, d += factor)
    ShearLine(source + k * sourceLineStep, sourcePixelStep,
              destination + k * destinationLineStep, destinationPixelStep, length, d, flags);
  return lines;
}

// The exact quarter turn about the buffer's centre, clockwise on the screen
// when clockwise is set: every destination pixel takes the source pixel
// that turns onto it; those with none are kRotateFill with
// kRotateClearUncovered, else untouched. Tiles keep both buffers in cache.
void QuarterTurn(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                 int32_t destinationStride, int32_t width, int32_t height, bool clockwise,
                 int32_t flags) {
  constexpr int32_t kTile = 32;
  // Centres doubled: the source pixel of (x', y') is (y' + dx, cy - x')
  // clockwise, (cx - y', x' + dy) the other way.
  int32_t sum = (width + height - 2) >> 1;
  int32_t dx = (width - height) >> 1, dy = (height - width) >> 1;
  for (int32_t ty = 0; ty < height; ty += kTile)
    for (int32_t tx = 0; tx < width; tx += kTile) {
      int32_t yEnd = std::min(height, ty + kTile), xEnd = std::min(width, tx + kTile);
      for (int32_t y = ty; y < yEnd; ++y) {
        uint32_t* out = PixelAt(destination, destinationStride, 0, y);
        for (int32_t x = tx; x < xEnd; ++x) {
          int32_t sx = clockwise ? y + dx : sum - y;
          int32_t sy = clockwise ? sum - x : x + dy;
          if (sx >= 0 && sx < width && sy >= 0 && sy < height)
            out[x] = *PixelAt(source, sourceStride, sx, sy);
          else if (flags & kRotateClearUncovered)
            out[x] = kRotateFill;
        }
      }
    }
}

}  // namespace

void CopyPixelRows(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                   int32_t destinationStride, int32_t rows) {
  if (rows <= 0) return;
  if (sourceStride == destinationStride) {
    memmove(destination, source, (size_t)sourceStride * rows);
    return;
  }
  size_t bytes = (size_t)std::min(sourceStride, destinationStride);
  for (int32_t r = 0; r < rows; ++r)
    memmove(PixelAt(destination, destinationStride, 0, r), PixelAt(source, sourceStride, 0, r),
            bytes);
}

int32_t ShearRows(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                  int32_t destinationStride, int32_t width, int32_t height, double factor,
                  int32_t flags) {
  return ShearLines(source, sourceStride / 4, 1, destination, destinationStride / 4, 1, height,
                    width, factor, flags);
}

int32_t ShearColumns(const uint32_t* source, int32_t sourceStride, uint32_t* destination,
                     int32_t destinationStride, int32_t width, int32_t height, double factor,
                     int32_t flags) {
  return ShearLines(source, 1, sourceStride / 4, destination, 1, destinationStride / 4, width,
                    height, factor, flags);
}

int32_t RotateBuffer(uint32_t* source, int32_t sourceStride, uint32_t* destination,
                     int32_t destinationStride, int32_t width, int32_t height, double angle,
                     int32_t flags) {
  if (width <= 0 || height <= 0 || !source || !destination || !isfinite(angle)) return 0;
  double theta = fmod(angle, 2 * M_PI);
  if (theta > M_PI) theta -= 2 * M_PI;
  if (theta <= -M_PI) theta += 2 * M_PI;
  // Whole quarter turns first, each exact; the turned pixels stand in the
  // destination until they are needed in the source.
  bool inDestination = false;
  while (fabs(theta) > kQuarterTurn - kTolerance) {
    bool clockwise = theta > 0;
    if (inDestination)
      CopyPixelRows(destination, destinationStride, source, sourceStride, height);
    QuarterTurn(source, sourceStride, destination, destinationStride, width, height, clockwise,
                flags);
    inDestination = true;
    theta += clockwise ? -kQuarterTurn : kQuarterTurn;
  }
  if (fabs(theta) < kTolerance) {
    if (!inDestination) CopyPixelRows(source, sourceStride, destination, destinationStride, height);
    return 0;
  }
  if (inDestination) CopyPixelRows(destination, destinationStride, source, sourceStride, height);
  double a = -tan(theta / 2);
  double b = -2 * a / (a * a + 1);
  ShearRows(source, sourceStride, destination, destinationStride, width, height, a, flags);
  ShearColumns(destination, destinationStride, source, sourceStride, width, height, b, flags);
  return ShearRows(source, sourceStride, destination, destinationStride, width, height, a, flags);
}

int32_t PixMapRotate(DrawablePane* source, DrawablePane* destination, double angle,
                     int32_t flags) {
  if (!source || !destination || source == destination) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "Common/Graphics2D/PixMapRotate",
                         __LINE__, "srcDP and dstDP and srcDP != dstDP", nullptr);
    return 0;
  }
  GdkPixbuf* from = source->CachedPixbuf();
  GdkPixbuf* to = destination->CachedPixbuf();
  if (!from || !to || !destination->Pixmap()) return 0;
  // Panes of different sizes rotate the part they share: nothing is read
  // or written past either buffer.
  int32_t width = std::min(gdk_pixbuf_get_width(from), gdk_pixbuf_get_width(to));
  int32_t height = std::min(gdk_pixbuf_get_height(from), gdk_pixbuf_get_height(to));
  int32_t result =
      RotateBuffer((uint32_t*)gdk_pixbuf_get_pixels(from), gdk_pixbuf_get_rowstride(from),
                   (uint32_t*)gdk_pixbuf_get_pixels(to), gdk_pixbuf_get_rowstride(to), width,
                   height, angle, flags);
  // The source's cached copy served as work space: it no longer shows the
  // source's pixels.
  source->DropCachedPixbuf();
  // The pixmap has no alpha: transparent pixels show white, as they read.
  auto gc = GObjectRef<GdkGC>::Adopt(gdk_gc_new(destination->Pixmap()));
  GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  gdk_gc_set_rgb_fg_color(gc.Get(), &white);
  gdk_draw_rectangle(destination->Pixmap(), gc.Get(), TRUE, 0, 0, width, height);
  gdk_draw_pixbuf(destination->Pixmap(), gc.Get(), to, 0, 0, 0, 0, width, height,
                  GDK_RGB_DITHER_NONE, 0, 0);
  return result;
}
