/*
 * Builds an off-screen pixmap with its GC and hands its pixels out as drawable, pane or pixbuf.
 * The constructor makes both handles once; if the pixmap cannot be had, the object still exists
 * with null handles, so creators test Pixmap() before use, as DrawablePaneNew24 does. Reading goes
 * from pixmap to RGB pixbuf to a cached RGBA copy, which stays until DropCachedPixbuf; code that
 * draws into the pixmap must call PrepareForDrawing first or later reads see old pixels.
 */
#include "graphics/port/DrawablePane.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "graphics/port/GraphicsGTK.h"
#include "pane/CurrentPane.h"

namespace {

QN::Rect BoundsOf(const QN::Point& topLeft, const QN::Point& bottomRight) {
  QN::Rect r;
  QN::SetRect(&r, topLeft.h, topLeft.v, bottomRight.h, bottomRight.v);
  return r;
}

// Pixmaps of more pixels than this are made inside an X error trap: the
// server may refuse them, and an untrapped refusal ends the process.
constexpr int64_t kTrappedPixmapPixels = 4 << 20;
constexpr int32_t kMaxPixmapSide = 32767;

}  // namespace

DrawablePane::DrawablePane(const QN::Point& topLeft, const QN::Point& bottomRight,
                           int32_t depth)
    : Drawable(depth), Pane(BoundsOf(topLeft, bottomRight)),
      mPixelWidth(bottomRight.h - topLeft.h), mPixelHeight(bottomRight.v - topLeft.v) {
  int32_t width = std::max<int32_t>(mPixelWidth, 1);
  int32_t height = std::max<int32_t>(mPixelHeight, 1);
  if (!gdk_display_get_default() || width > kMaxPixmapSide || height > kMaxPixmapSide) return;
  GdkVisual* visual = gdk_visual_get_system();
  // Exactly 2048 x 2048 pixels is still untrapped; 2048 x 2049 is trapped.
  bool trapped = (int64_t)width * height > kTrappedPixmapPixels;
  if (trapped) gdk_error_trap_push();
  // With no drawable to copy from, GDK needs the depth spelled out; the system visual's depth
  // matches the system colormap set below.
  mPixmap = GObjectRef<GdkPixmap>::Adopt(gdk_pixmap_new(nullptr, width, height, visual->depth));
  if (trapped) {
    // X errors arrive late: the flush waits for the server's answer, so a refusal lands inside the
    // trap and not after the pop.
    gdk_flush();
    if (gdk_error_trap_pop()) mPixmap.Reset();
  }
  if (!mPixmap) return;
  GdkColormap* colormap = gdk_colormap_get_system();
  // A pixmap made without a window has no colormap, and RGBPixbuf relies on this one because it
  // passes none.
  gdk_drawable_set_colormap(mPixmap.Get(), colormap);
  mGC = GObjectRef<GdkGC>::Adopt(gdk_gc_new(mPixmap.Get()));
  GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  // Fills in white.pixel, which is the field the GC's foreground takes.
  gdk_colormap_alloc_color(colormap, &white, FALSE, TRUE);
  gdk_gc_set_foreground(mGC.Get(), &white);
  // A new pixmap's contents are undefined until something is drawn.
  gdk_draw_rectangle(mPixmap.Get(), mGC.Get(), TRUE, 0, 0, width, height);
}

void DrawablePane::Lock(DrawableLockRecord* out) {
  DrawableAddRef(this);
  out->kind = kDrawableLockPixmap;
  out->handle = mPixmap.Get();
  out->width = mPixelWidth;
  out->height = mPixelHeight;
}

// A refused kind takes no reference, so the caller must not Unlock after false.
bool DrawablePane::LockAs(DrawableLockRecord* out, int32_t kind) {
  if (kind != kDrawableLockPixmap) return false;
  Lock(out);
  return true;
}

void DrawablePane::PrepareForRelease() { PaneClearCurrent(); }

void DrawablePane::GetSize(int32_t* width, int32_t* height) {
  *width = mPixelWidth;
  *height = mPixelHeight;
}

void DrawablePane::Draw(Graphics* port, const QN::Rect& destination, bool masked) {
  QN::Rect whole;
  QN::SetRect(&whole, 0, 0, mPixelWidth, mPixelHeight);
  DrawToPort(port, whole, destination, true, masked);
}

Graphics* DrawablePane::NewGraphics() { return GraphicsNewForPane(this); }

GObjectRef<GdkPixbuf> DrawablePane::RGBPixbuf() {
  if (!mPixmap) return GObjectRef<GdkPixbuf>();
  int32_t width = 0, height = 0;
  gdk_drawable_get_size(mPixmap.Get(), &width, &height);
  return GObjectRef<GdkPixbuf>::Adopt(
      gdk_pixbuf_get_from_drawable(nullptr, mPixmap.Get(), nullptr, 0, 0, 0, 0, width, height));
}

GdkPixbuf* DrawablePane::CachedPixbuf() {
  // A failed fetch is not remembered, so the next call tries again.
  if (mPixbuf || !mPixmap) return mPixbuf.Get();
  GObjectRef<GdkPixbuf> rgb = RGBPixbuf();
  if (!rgb) return nullptr;
  // FALSE makes no colour transparent: every pixel starts with alpha 255.
  mPixbuf = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_add_alpha(rgb.Get(), FALSE, 0, 0, 0));
  return mPixbuf.Get();
}

DrawablePane* DrawablePaneNew24(int32_t width, int32_t height) {
  // QN::Point lists the vertical coordinate first, hence height before width.
  DrawablePane* pane = new DrawablePane(QN::Point{0, 0}, QN::Point{height, width}, 24);
  if (pane->Pixmap()) return pane;
  DrawableRelease(pane);
  return nullptr;
}

DrawablePane* DrawablePaneFromRGBRows(int32_t width, int32_t height, const uint8_t* rgb,
                                      int32_t stride) {
  DrawablePane* pane = DrawablePaneNew24(width, height);
  if (pane)
    gdk_draw_rgb_image(pane->Pixmap(), pane->GetGC(), 0, 0, width, height, GDK_RGB_DITHER_MAX,
                       rgb, stride);
  return pane;
}

bool DrawablePaneHasPixmap(DrawablePane* pane) { return pane && pane->Pixmap(); }

GdkPixbuf* DrawablePaneGetPixbuf(DrawablePane* pane) { return pane->CachedPixbuf(); }
