/*
 * Holds the pixels of an off-screen pane in a GDK pixmap and offers them to the drawing code as a
 * drawable. The constructor makes the pixmap and paints it white; if that fails, the pane still
 * exists with its size but without pixels, so users must be ready for a null pixmap. Lock hands
 * out the pixmap itself, while CachedPixbuf reads it back once into client memory and keeps that
 * copy until the pane goes.
 */
#include "graphics/DrawablePane.h"

#include <algorithm>

#include "graphics/GraphicsGTK.h"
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
// The largest signed 16-bit value; a pane with a longer side gets no pixmap.
constexpr int32_t kMaxPixmapSide = 32767;

}  // namespace

DrawablePane::DrawablePane(const QN::Point& topLeft, const QN::Point& bottomRight,
                           int32_t depth)
    : Drawable(depth), Pane(BoundsOf(topLeft, bottomRight)),
      mPixelWidth(bottomRight.h - topLeft.h), mPixelHeight(bottomRight.v - topLeft.v) {
  // GDK makes no pixmap with an empty side, so a pane of 0 x 10 gets one of 1 x 10, while
  // mPixelWidth stays 0 and is what GetSize reports.
  int32_t width = std::max<int32_t>(mPixelWidth, 1);
  int32_t height = std::max<int32_t>(mPixelHeight, 1);
  if (!gdk_display_get_default() || width > kMaxPixmapSide || height > kMaxPixmapSide) return;
  GdkVisual* visual = gdk_visual_get_system();
  bool trapped = (int64_t)width * height > kTrappedPixmapPixels;
  if (trapped) gdk_error_trap_push();
  mPixmap = gdk_pixmap_new(nullptr, width, height, visual->depth);
  if (trapped) {
    // X errors arrive asynchronously. The flush waits for the server's answer, so a refusal is
    // caught before the trap is popped.
    gdk_flush();
    if (gdk_error_trap_pop() && mPixmap) {
      g_object_unref(mPixmap);
      mPixmap = nullptr;
    }
  }
  if (!mPixmap) return;
  GdkColormap* colormap = gdk_colormap_get_system();
  gdk_drawable_set_colormap(mPixmap, colormap);
  mGC = gdk_gc_new(mPixmap);
  GdkColor white = {0, 0xFFFF, 0xFFFF, 0xFFFF};
  // Allocation fills in the pixel value that the GC needs; the final TRUE accepts the nearest
  // colour if white itself is unavailable.
  gdk_colormap_alloc_color(colormap, &white, FALSE, TRUE);
  gdk_gc_set_foreground(mGC, &white);
  gdk_draw_rectangle(mPixmap, mGC, TRUE, 0, 0, width, height);
}

DrawablePane::~DrawablePane() {
  if (mPixbuf) g_object_unref(mPixbuf);
  if (mGC) g_object_unref(mGC);
  if (mPixmap) g_object_unref(mPixmap);
}

void DrawablePane::Lock(DrawableLockRecord* out) {
  // The added reference keeps the pane, and with it the pixmap in the record, alive while the lock
  // is held.
  DrawableAddRef(this);
  out->kind = kDrawableLockPixmap;
  out->handle = mPixmap;
  out->width = mPixelWidth;
  out->height = mPixelHeight;
}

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

// The pane owns the returned pixbuf, and no reference is added for the caller. Null means there is
// no pixmap or it could not be read.
GdkPixbuf* DrawablePane::CachedPixbuf() {
  if (mPixbuf || !mPixmap) return mPixbuf;
  int32_t width = 0, height = 0;
  gdk_drawable_get_size(mPixmap, &width, &height);
  // The null colormap works because the constructor gave the pixmap one of its own.
  GdkPixbuf* rgb = gdk_pixbuf_get_from_drawable(nullptr, mPixmap, nullptr, 0, 0, 0, 0, width,
                                                height);
  if (!rgb) return nullptr;
  // FALSE means no colour is turned transparent: the added alpha channel is opaque throughout.
  mPixbuf = gdk_pixbuf_add_alpha(rgb, FALSE, 0, 0, 0);
  g_object_unref(rgb);
  return mPixbuf;
}

bool DrawablePaneHasPixmap(DrawablePane* pane) { return pane && pane->Pixmap(); }

GdkPixbuf* DrawablePaneGetPixbuf(DrawablePane* pane) { return pane->CachedPixbuf(); }
