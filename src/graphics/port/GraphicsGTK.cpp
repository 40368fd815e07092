// GraphicsGTK: the port's state on GDK, coordinates, rectangles, ovals,
// lines, polygons, pixels, clipping and pictures. Text is in
// GraphicsGTKText.cpp, icons in GraphicsIcons.cpp; round rectangles are
// plotted as shapes, with the shapes (graphics/shapes/RoundRectPlotting.cpp).
#include "graphics/port/GraphicsGTK.h"

#include <dlfcn.h>
#include <gdk/gdk.h>

#include <algorithm>
#include <vector>

#include "graphics/port/Drawable.h"
#include "graphics/port/DrawablePane.h"
#include "pane/Pane.h"
#include "pane/PaneGdkMapping.h"

namespace {

int32_t Width(const QN::Rect& r) { return r.right - r.left; }
int32_t Height(const QN::Rect& r) { return r.bottom - r.top; }

QN::Rect PointRect(int32_t x, int32_t y) {
  QN::Rect r;
  QN::SetRect(&r, x, y, x, y);
  return r;
}

}  // namespace

// GDK's own (gdk/gdkx.h, whose Xlib names clash with ours): the display's
// Xlib connection.
extern "C" void* gdk_x11_display_get_xdisplay(GdkDisplay* display);

namespace {

// The most points one request to the X server may carry. A longer request
// is refused with an X error, which ends the process. The limit is the
// server's (with the big-requests extension, Xlib's answer); Xlib is
// already in the process, through GDK, and is asked by name.
size_t MaxRequestPoints() {
  static size_t points = 0;
  if (points) return points;
  long units = 0;
  using RequestSize = long (*)(void*);
  void* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
  if (void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD)) {
    auto extended = (RequestSize)dlsym(xlib, "XExtendedMaxRequestSize");
    auto core = (RequestSize)dlsym(xlib, "XMaxRequestSize");
    if (extended) units = extended(display);
    if (!units && core) units = core(display);
    dlclose(xlib);
  }
  // Four-byte units, a point each; the request's own header takes a few.
  points = units > 65535 ? (size_t)units - 8 : 65535 - 8;
  return points;
}

}  // namespace

Graphics* GraphicsNewForPane(Pane* pane) { return new GraphicsGTK(pane); }

GraphicsGTK::GraphicsGTK(Pane* pane)
    : Graphics(pane), mOffscreen(pane && pane->IsDrawablePane() ? 1 : 0) {}

GraphicsGTK::~GraphicsGTK() {
  delete mClip;
}

GdkDrawable* GraphicsGTK::OffscreenTarget(GdkGC** gc) {
  DrawablePane* offscreen = static_cast<DrawablePane*>(mPane);
  offscreen->DropCachedPixbuf();
  *gc = offscreen->DrawablePane::GetGC();
  return offscreen->Pixmap();
}

GdkDrawable* GraphicsGTK::GetGdkDrawable() {
  if (!mPane) return nullptr;
  if (mOffscreen) {
    // Whatever draws here makes the pane's cached copy of its pixels stale.
    DrawablePane* offscreen = static_cast<DrawablePane*>(mPane);
    offscreen->DropCachedPixbuf();
    return offscreen->Pixmap();
  }
  return mPane->GetGdkWindow();
}

void GraphicsGTK::ApplyForeColor(GdkGC* gc, GdkDrawable* drawable, const RGBColor& colour) {
  GdkColor c = {0, colour.red, colour.green, colour.blue};
  if (GdkColormap* colormap = gdk_drawable_get_colormap(drawable))
    gdk_colormap_alloc_color(colormap, &c, FALSE, TRUE);
  gdk_gc_set_foreground(gc, &c);
  mForegroundSet = 1;
}

GdkGC* GraphicsGTK::GetGC() {
  if (!mPane) return nullptr;
  GdkGC* gc = mOffscreen ? static_cast<DrawablePane*>(mPane)->DrawablePane::GetGC()
                         : mPane->GetGC();
  if (gc && !mForegroundSet) {
    if (GdkDrawable* drawable = GetGdkDrawable()) ApplyForeColor(gc, drawable, mForeColor);
  }
  return gc;
}

void GraphicsGTK::SetForeColor(const RGBColor& colour) {
  Graphics::SetForeColor(colour);
  if (!mPane) return;
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? mPane->GetGC() : nullptr;
  if (gc) ApplyForeColor(gc, drawable, colour);
}

void GraphicsGTK::MapRect(const QN::Rect& rect, bool clip, QN::Rect* out) {
  out->top = (int16_t)(rect.top - mOriginY);
  out->left = (int16_t)(rect.left - mOriginX);
  out->bottom = (int16_t)(rect.bottom - mOriginY);
  out->right = (int16_t)(rect.right - mOriginX);
  if (!mPane) return;
  // An off-screen pane lies in no window: nothing places its rectangles.
  if (!mOffscreen) PaneMapRectToGdk(mPane, out, clip);
  if (clip && mOffscreen) {
    out->right = (int16_t)std::min<int32_t>(out->right, mPane->Width() - mOriginX);
    out->bottom = (int16_t)std::min<int32_t>(out->bottom, mPane->Height() - mOriginY);
  }
}

void GraphicsGTK::FillRect(const QN::Rect& rect) {
  GdkDrawable* drawable;
  GdkGC* gc;
  QN::Rect r;
  if (ShapeTarget(rect, &drawable, &gc, &r))
    gdk_draw_rectangle(drawable, gc, TRUE, r.left, r.top, Width(r), Height(r));
}

// Outlines are drawn one pixel smaller, on the inner edge of the rectangle.
// An empty rectangle draws nothing.
void GraphicsGTK::DrawRect(const QN::Rect& rect) {
  GdkDrawable* drawable;
  GdkGC* gc;
  QN::Rect r;
  if (ShapeTarget(rect, &drawable, &gc, &r))
    gdk_draw_rectangle(drawable, gc, FALSE, r.left, r.top, Width(r) - 1, Height(r) - 1);
}

void GraphicsGTK::DrawOval(const QN::Rect& rect) {
  GdkDrawable* drawable;
  GdkGC* gc;
  QN::Rect r;
  if (ShapeTarget(rect, &drawable, &gc, &r))
    gdk_draw_arc(drawable, gc, FALSE, r.left, r.top, Width(r) - 1, Height(r) - 1, 0, 360 * 64);
}

void GraphicsGTK::FillOval(const QN::Rect& rect) {
  GdkDrawable* drawable;
  GdkGC* gc;
  QN::Rect r;
  if (!ShapeTarget(rect, &drawable, &gc, &r)) return;
  gdk_draw_arc(drawable, gc, TRUE, r.left, r.top, Width(r) - 1, Height(r) - 1, 0, 360 * 64);
  gdk_draw_arc(drawable, gc, FALSE, r.left, r.top, Width(r) - 1, Height(r) - 1, 0, 360 * 64);
}

void GraphicsGTK::ClearRect(const QN::Rect& rect) {
  if (!mPane) return;
  if (mPane->IsInWindow()) {
    GdkDrawable* drawable = GetGdkDrawable();
    if (!drawable) return;
    QN::Rect r;
    MapRect(rect, false, &r);
    NormalizeRect(&r);
    if (Width(r) > 0 && Height(r) > 0)
      gdk_window_clear_area(drawable, r.left, r.top, Width(r), Height(r));
    return;
  }
  RGBColor saved = mForeColor;
  SetForeColor(RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
  FillRect(rect);
  SetForeColor(saved);
}

void GraphicsGTK::DrawFocusRing(const QN::Rect& rect) {
  GdkDrawable* drawable;
  GdkGC* gc;
  if (!Target(&drawable, &gc)) return;
  QN::Rect r;
  MapNormalized(rect, &r);
  GdkPoint points[5] = {{r.left, r.top},
                        {r.right - 1, r.top},
                        {r.right - 1, r.bottom - 1},
                        {r.left, r.bottom - 1},
                        {r.left, r.top}};
  gdk_gc_set_line_attributes(gc, 1, GDK_LINE_ON_OFF_DASH, GDK_CAP_BUTT, GDK_JOIN_MITER);
  gdk_draw_lines(drawable, gc, points, 5);
  gdk_gc_set_line_attributes(gc, 0, GDK_LINE_SOLID, GDK_CAP_BUTT, GDK_JOIN_MITER);
}

void GraphicsGTK::LineTo(int32_t x, int32_t y) {
  if (!mPane) return;
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? GetGC() : nullptr;
  if (gc) {
    QN::Rect offset;
    MapRect(PointRect(0, 0), false, &offset);
    gdk_draw_line(drawable, gc, mPenX + offset.left, mPenY + offset.top, x + offset.left,
                  y + offset.top);
  }
  SetPenPosition(x, y);
}

// Polygon points are relative to the pane and do not follow the origin.
void GraphicsGTK::DrawPolygon(RuntimeArray* points, bool filled) {
  if (!points || points->dimensions != 1 || !points->data) return;
  GdkDrawable* drawable = GetGdkDrawable();
  GdkGC* gc = drawable ? GetGC() : nullptr;
  if (!gc) return;
  int32_t upper = points->ubound[0];
  // The elements read must lie in the buffer, whatever the array claims.
  if (upper < 2 || (int64_t)(upper + 1) * 4 > points->bufferLength) return;
  int32_t count = upper / 2;
  QN::Rect offset = mPane->IsWindow() ? PointRect(0, 0) : PointRect(mPane->Left(), mPane->Top());
  PaneMapRectToGdk(mPane, &offset, false);
  const int32_t* values = static_cast<const int32_t*>(points->data);
  // X takes 16-bit coordinates: a point beyond them stops at the limit
  // rather than coming back at the other end.
  std::vector<GdkPoint> gdkPoints((size_t)count);
  for (int32_t i = 0; i < count; ++i) {
    gdkPoints[i].x = QN::PinCoordinate((int64_t)values[1 + 2 * i] + offset.left);
    gdkPoints[i].y = QN::PinCoordinate((int64_t)values[2 + 2 * i] + offset.top);
  }
  size_t limit = MaxRequestPoints();
  // A filled polygon is one request: one the server cannot take is not
  // drawn at all.
  if (filled && (size_t)count > limit) return;
  if (filled) gdk_draw_polygon(drawable, gc, TRUE, gdkPoints.data(), count);
  // The outline closes itself (one point more); a long one goes as lines
  // in pieces the server takes, each piece starting where the last ended.
  if ((size_t)count + 1 <= limit) {
    gdk_draw_polygon(drawable, gc, FALSE, gdkPoints.data(), count);
    return;
  }
  gdkPoints.push_back(gdkPoints[0]);
  for (size_t start = 0; start + 1 < gdkPoints.size(); start += limit - 1) {
    size_t n = std::min(limit, gdkPoints.size() - start);
    gdk_draw_lines(drawable, gc, gdkPoints.data() + start, (gint)n);
  }
}

void GraphicsGTK::SetPixel(int32_t x, int32_t y, const RGBColor& colour) {
  GdkDrawable* drawable = GetGdkDrawable();
  if (!drawable || !GetGC()) return;
  RGBColor saved = mForeColor;
  SetForeColor(colour);
  QN::Rect p;
  MapRect(PointRect(x, y), false, &p);
  gdk_draw_point(drawable, mPane->GetGC(), p.left, p.top);
  SetForeColor(saved);
}

void GraphicsGTK::GetPixel(int32_t x, int32_t y, RGBColor* out) {
  *out = RGBColor{0, 0, 0};
  if (!mPane) return;
  QN::Rect p;
  MapRect(PointRect(x, y), false, &p);
  if (mPane->IsDrawablePane()) {
    // The off-screen pane keeps a copy of its pixels until the next
    // drawing: reading one asks the server nothing and makes nothing.
    GdkPixbuf* pixels = static_cast<DrawablePane*>(mPane)->CachedPixbuf();
    if (!pixels || p.left < 0 || p.top < 0 || p.left >= gdk_pixbuf_get_width(pixels) ||
        p.top >= gdk_pixbuf_get_height(pixels))
      return;
    const guchar* bytes = gdk_pixbuf_get_pixels(pixels) +
                          p.top * gdk_pixbuf_get_rowstride(pixels) +
                          p.left * gdk_pixbuf_get_n_channels(pixels);
    *out = RGBColor{(uint16_t)(bytes[0] * 257), (uint16_t)(bytes[1] * 257),
                    (uint16_t)(bytes[2] * 257)};
    return;
  }
  GdkDrawable* drawable = mPane->GetGdkWindow();
  if (!drawable) return;
  int32_t width = 0, height = 0;
  gdk_drawable_get_size(drawable, &width, &height);
  if (p.left < 0 || p.top < 0 || p.left >= width || p.top >= height) return;
  // A window's pixels are on the server: one pixel is fetched into a
  // pixbuf made once.
  static GdkPixbuf* pixel = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, 1, 1);
  if (!pixel) return;
  if (gdk_pixbuf_get_from_drawable(pixel, drawable, nullptr, p.left, p.top, 0, 0, 1, 1)) {
    const guchar* bytes = gdk_pixbuf_get_pixels(pixel);
    *out = RGBColor{(uint16_t)(bytes[0] * 257), (uint16_t)(bytes[1] * 257),
                    (uint16_t)(bytes[2] * 257)};
  }
}

void GraphicsGTK::SetClipRect(const QN::Rect& rect) {
  if (mPane && mPane->IsInWindow()) {
    if (GdkGC* gc = mPane->GetGC()) {
      QN::Rect r;
      MapRect(rect, false, &r);
      GdkRectangle area = {r.left, r.top, std::max(Width(r), 0), std::max(Height(r), 0)};
      gdk_gc_set_clip_rectangle(gc, &area);
    }
  }
  if (!mClip) mClip = new QN::Rect;
  *mClip = rect;
  QN::OffsetRect(mClip, -mOriginX, -mOriginY);
}

void GraphicsGTK::RemoveClip() {
  if (mPane && mPane->IsInWindow()) {
    if (GdkGC* gc = mPane->GetGC()) gdk_gc_set_clip_rectangle(gc, nullptr);
  }
  delete mClip;
  mClip = nullptr;
}

void GraphicsGTK::DrawPicture(int32_t x, int32_t y, int32_t width, int32_t height,
                              Drawable* drawable, int32_t sourceX, int32_t sourceY,
                              int32_t sourceWidth, int32_t sourceHeight, bool masked) {
  if (!drawable) return;
  QN::Rect destination, source;
  QN::SetRect(&destination, x - mOriginX, y - mOriginY, x - mOriginX + width,
              y - mOriginY + height);
  QN::SetRect(&source, sourceX, sourceY, sourceX + sourceWidth, sourceY + sourceHeight);
  DrawableDrawInto(drawable, this, source, destination, masked);
}
