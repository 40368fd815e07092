// Copying an off-screen pane's pixels into a port: straight pixel copies
// when nothing is scaled or masked, else through pixbufs whose alpha the
// mask (or, masked without a mask, the pure white pixels) decides.
#include <gdk/gdk.h>

#include <algorithm>

#include "graphics/port/DrawablePane.h"
#include "graphics/port/GraphicsGTK.h"

namespace {

int32_t RectWidth(const QN::Rect& r) { return r.right - r.left; }
int32_t RectHeight(const QN::Rect& r) { return r.bottom - r.top; }

// Cuts the source to the pixmap's pixels and the destination with it, in
// proportion; false when nothing is left.
bool ClipSource(int32_t pixmapWidth, int32_t pixmapHeight, QN::Rect* source,
                QN::Rect* destination) {
  int32_t sw = RectWidth(*source), sh = RectHeight(*source);
  int32_t dw = RectWidth(*destination), dh = RectHeight(*destination);
  QN::Rect bounds;
  QN::SetRect(&bounds, 0, 0, pixmapWidth, pixmapHeight);
  QN::Rect cut;
  if (!QN::SectRect(source, &bounds, &cut)) return false;
  if (QN::EqualRect(&cut, source)) return true;
  QN::Rect d = *destination;
  d.left = (int16_t)(destination->left + (int64_t)(cut.left - source->left) * dw / sw);
  d.right = (int16_t)(destination->right - (int64_t)(source->right - cut.right) * dw / sw);
  d.top = (int16_t)(destination->top + (int64_t)(cut.top - source->top) * dh / sh);
  d.bottom = (int16_t)(destination->bottom - (int64_t)(source->bottom - cut.bottom) * dh / sh);
  *source = cut;
  *destination = d;
  return RectWidth(d) > 0 && RectHeight(d) > 0;
}

// The part of the destination that is drawn: `left`, `top` from the
// destination's corner, `width` x `height` pixels.
struct Window {
  int32_t left, top, width, height;
};

// The window's pixels of the source rectangle scaled to the destination's
// size (nearest neighbour), as a new RGBA pixbuf, read from the pane's cached
// pixels: no server round trip, and only the pixels the target shows are
// made, however far the picture is zoomed.
GObjectRef<GdkPixbuf> PixelsFor(DrawablePane* pane, const QN::Rect& source, int32_t dw,
                                int32_t dh, const Window& w) {
  GdkPixbuf* whole = pane->CachedPixbuf();
  if (!whole) return nullptr;
  auto pixels =
      GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, w.width, w.height));
  if (!pixels) return nullptr;
  int32_t sw = RectWidth(source), sh = RectHeight(source);
  if (dw == sw && dh == sh) {
    gdk_pixbuf_copy_area(whole, source.left + w.left, source.top + w.top, w.width, w.height,
                         pixels.Get(), 0, 0);
    return pixels;
  }
  double sx = (double)dw / sw, sy = (double)dh / sh;
  // Pixel (x, y) of the result is pixel (x + w.left, y + w.top) of the
  // scaled source.
  gdk_pixbuf_scale(whole, pixels.Get(), 0, 0, w.width, w.height, -source.left * sx - w.left,
                   -source.top * sy - w.top, sx, sy, GDK_INTERP_NEAREST);
  return pixels;
}

// Alpha from the mask: black opaque, white transparent.
void ApplyMask(GdkPixbuf* pixels, GdkPixbuf* mask, int32_t width, int32_t height) {
  int stride = gdk_pixbuf_get_rowstride(pixels), maskStride = gdk_pixbuf_get_rowstride(mask);
  guchar* p = gdk_pixbuf_get_pixels(pixels);
  const guchar* m = gdk_pixbuf_get_pixels(mask);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const guchar* mp = m + y * maskStride + x * 4;
      p[y * stride + x * 4 + 3] = (guchar)(255 - (mp[0] + mp[1] + mp[2]) / 3);
    }
}

void ClearWhite(GdkPixbuf* pixels, int32_t width, int32_t height) {
  int stride = gdk_pixbuf_get_rowstride(pixels);
  guchar* p = gdk_pixbuf_get_pixels(pixels);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      guchar* px = p + y * stride + x * 4;
      if (px[0] == 0xFF && px[1] == 0xFF && px[2] == 0xFF) px[3] = 0;
    }
}

}  // namespace

void DrawablePane::DrawToPort(Graphics* port, const QN::Rect& sourceIn,
                              const QN::Rect& destinationIn, bool inWindow, bool masked) {
  GraphicsGTK* target = dynamic_cast<GraphicsGTK*>(port);
  if (!target || !mPixmap) return;
  QN::Rect source = sourceIn, destination = destinationIn;
  if (RectWidth(source) < 1 || RectHeight(source) < 1 || RectWidth(destination) < 1 ||
      RectHeight(destination) < 1)
    return;
  int32_t pixmapWidth = 0, pixmapHeight = 0;
  gdk_drawable_get_size(mPixmap.Get(), &pixmapWidth, &pixmapHeight);
  if (!ClipSource(pixmapWidth, pixmapHeight, &source, &destination)) return;
  int32_t sw = RectWidth(source), sh = RectHeight(source);
  int32_t dw = RectWidth(destination), dh = RectHeight(destination);
  bool scaled = dw != sw || dh != sh;

  GdkDrawable* drawable = target->GetGdkDrawable();
  GdkGC* gc = target->GetGC();
  if (!drawable || !gc) return;
  // The port's DrawPicture took the origin off already: mapping takes it
  // off once more, so it is put back.
  QN::Rect mapped;
  target->MapRect(destination, true, &mapped);
  QN::OffsetRect(&mapped, target->OriginX(), target->OriginY());
  int32_t mw = RectWidth(mapped), mh = RectHeight(mapped);
  if (mw <= 0 || mh <= 0) return;

  DrawablePane* mask = DrawableGetMaskPane(this);
  if (!scaled && !mask && !masked) {
    gdk_draw_drawable(drawable, gc, mPixmap.Get(), source.left, source.top, mapped.left, mapped.top,
                      std::min(mw, sw), std::min(mh, sh));
    return;
  }
  // Only what falls on the target is made.
  int32_t targetWidth = 0, targetHeight = 0;
  gdk_drawable_get_size(drawable, &targetWidth, &targetHeight);
  int32_t left = std::max(0, -mapped.left), top = std::max(0, -mapped.top);
  int32_t right = std::min(std::min(mw, dw), targetWidth - mapped.left);
  int32_t bottom = std::min(std::min(mh, dh), targetHeight - mapped.top);
  if (right <= left || bottom <= top) return;
  Window window = {left, top, right - left, bottom - top};
  GObjectRef<GdkPixbuf> pixels = PixelsFor(this, source, dw, dh, window);
  if (!pixels) return;
  GObjectRef<GdkPixbuf> maskPixels;
  if (mask && mask->Pixmap()) {
    QN::Rect maskSource = source, maskDestination = destination;
    int32_t maskWidth = 0, maskHeight = 0;
    gdk_drawable_get_size(mask->Pixmap(), &maskWidth, &maskHeight);
    if (ClipSource(maskWidth, maskHeight, &maskSource, &maskDestination) &&
        QN::EqualRect(&maskSource, &source))
      maskPixels = PixelsFor(mask, source, dw, dh, window);
  }
  if (maskPixels)
    ApplyMask(pixels.Get(), maskPixels.Get(), window.width, window.height);
  else if (masked)
    ClearWhite(pixels.Get(), window.width, window.height);
  gdk_draw_pixbuf(drawable, gc, pixels.Get(), 0, 0, mapped.left + left, mapped.top + top,
                  window.width, window.height, GDK_RGB_DITHER_NONE, 0, 0);
}
