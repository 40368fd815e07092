/*
 * Reads and changes single pixels, flood-fills and colour-maps the pixmap behind an off-screen
 * pane. RGBSurfaceNew locks both the picture and its pane, and RGBSurfaceDestructor gives both
 * locks back. Each operation finds its pane through PaneOf, so a surface without a pane or pixmap
 * reads as 0 and ignores writes. Whatever draws does so through a PaneWriter, which tells the pane
 * of the change before the first drawing call and puts the context's foreground back afterwards.
 */
#include "graphics/pictures/RGBSurface.h"

#include <gdk/gdk.h>

#include <algorithm>

#include "graphics/port/DrawablePane.h"
#include "graphics/pictures/SeedFill.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/memory/GObjectRef.h"
#include "support/strings/StringNumbers.h"

namespace {

RGBSurfaceObject* AsSurface(RuntimeObject* o) { return reinterpret_cast<RGBSurfaceObject*>(o); }

// The surface's pane with a pixmap, or null.
DrawablePane* PaneOf(RuntimeObject* o) {
  DrawablePane* pane = o ? AsSurface(o)->pane : nullptr;
  return pane && pane->Pixmap() ? pane : nullptr;
}

// Draws on the pane's pixmap with its graphics context, whose foreground a
// port of the pane may rely on: the foreground is put back afterwards.
class PaneWriter {
 public:
  // The old values are read before SetColour can replace them. Without a context mSaved stays
  // unfilled, which is why the destructor makes the same test.
  explicit PaneWriter(DrawablePane* pane) : mPane(pane), mGC(pane->GetGC()) {
    pane->PrepareForDrawing();
    if (mGC) gdk_gc_get_values(mGC, &mSaved);
  }
  ~PaneWriter() {
    if (mGC) gdk_gc_set_foreground(mGC, &mSaved.foreground);
  }
  GdkGC* GC() const { return mGC; }
  // Each 8-bit channel is widened to GDK's 16 bits by 257, so 0xFF becomes 0xFFFF and 0x80 becomes
  // 0x8080. Allocating fills in the pixel value that the context draws with, so it has to come
  // before the foreground is set. Callers check GC() first.
  void SetColour(int32_t rgb) {
    GdkColor c = {0, (guint16)((rgb >> 16 & 0xFF) * 257), (guint16)((rgb >> 8 & 0xFF) * 257),
                  (guint16)((rgb & 0xFF) * 257)};
    if (GdkColormap* colormap = gdk_drawable_get_colormap(mPane->Pixmap()))
      gdk_colormap_alloc_color(colormap, &c, FALSE, TRUE);
    gdk_gc_set_foreground(mGC, &c);
  }

 private:
  DrawablePane* mPane;
  GdkGC* mGC;
  GdkGCValues mSaved;
};

// Raises when the map is not one entry for each of the 256 levels.
bool MapBoundRight(RuntimeArray* map, int32_t* wrong) {
  // A missing map counts as bound -1. For a good map *wrong is left as it was.
  int32_t bound = map ? map->ubound[0] : -1;
  if (map && map->dimensions == 1 && bound == 255 && map->data) return true;
  *wrong = bound;
  return false;
}

}  // namespace

RuntimeObject* RGBSurfaceNew(RuntimeObject* picture, DrawablePane* pane) {
  if (!picture || !pane) return nullptr;
  RuntimeObject* o = DefinitionNewInstance(RGBSurfaceClassDefinition());
  if (!o) return nullptr;
  RGBSurfaceObject* surface = AsSurface(o);
  // The locks are taken only once the instance exists, so a failed creation leaves both the
  // picture and the pane as they were.
  RuntimeLockObject(picture);
  surface->picture = picture;
  DrawableLockRecord record;
  pane->Lock(&record);
  surface->pane = pane;
  // The size is taken once; get, set, fill and transform all measure against it instead of asking
  // the pane again.
  pane->GetSize(&surface->width, &surface->height);
  surface->depth = 32;
  return o;
}

int32_t RGBSurfacePanePixel(DrawablePane* pane, int32_t x, int32_t y) {
  GdkPixbuf* pixels = pane ? pane->CachedPixbuf() : nullptr;
  if (!pixels || !gdk_pixbuf_get_pixels(pixels) || x < 0 || y < 0 ||
      x >= gdk_pixbuf_get_width(pixels) || y >= gdk_pixbuf_get_height(pixels))
    return 0;
  // Rows are stepped by the rowstride, which may be larger than width times channels because of
  // padding. Bytes 0x12, 0x34, 0x56 give 0x123456; an alpha byte is ignored.
  const guchar* p = gdk_pixbuf_get_pixels(pixels) + y * gdk_pixbuf_get_rowstride(pixels) +
                    x * gdk_pixbuf_get_n_channels(pixels);
  return p[0] << 16 | p[1] << 8 | p[2];
}

extern "C" {

void RGBSurfaceDestructor(RuntimeObject* o) {
  RGBSurfaceObject* surface = AsSurface(o);
  DrawablePane* pane = surface->pane;
  RuntimeObject* picture = surface->picture;
  // The fields are cleared before anything is released, and the pane is unlocked before the
  // picture, because the picture's lock is what keeps the pane alive.
  surface->pane = nullptr;
  surface->picture = nullptr;
  if (pane) pane->Unlock();
  RuntimeUnlockObject(picture);
}

int32_t rgbSurfaceGetPixel(RuntimeObject* o, int32_t x, int32_t y) {
  DrawablePane* pane = PaneOf(o);
  if (!pane || x < 0 || y < 0 || x >= AsSurface(o)->width || y >= AsSurface(o)->height) return 0;
  return RGBSurfacePanePixel(pane, x, y);
}

void rgbSurfaceSetPixel(RuntimeObject* o, int32_t x, int32_t y, int32_t colour) {
  DrawablePane* pane = PaneOf(o);
  if (!pane || x < 0 || y < 0 || x >= AsSurface(o)->width || y >= AsSurface(o)->height) return;
  PaneWriter writer(pane);
  if (!writer.GC()) return;
  writer.SetColour(colour);
  gdk_draw_point(pane->Pixmap(), writer.GC(), x, y);
}

// The fill works on the pane's cached copy, as a run of single-pixel gets
// and sets would, and then draws the changed rows onto the pixmap in one
// go: the copy is not rebuilt after every pixel.
void rgbSurfaceSeedFill(RuntimeObject* o, int32_t x, int32_t y, int32_t colour) {
  DrawablePane* pane = PaneOf(o);
  if (!pane || x < 0 || y < 0 || x >= AsSurface(o)->width || y >= AsSurface(o)->height) return;
  GdkPixbuf* pixels = pane->CachedPixbuf();
  // The fill handles a pixel as one 32-bit word, so a copy without four channels is left unfilled.
  if (!pixels || gdk_pixbuf_get_n_channels(pixels) != 4) return;
  // The cached copy may be smaller than the recorded size; the fill keeps within both.
  int32_t width = std::min(AsSurface(o)->width, gdk_pixbuf_get_width(pixels));
  int32_t height = std::min(AsSurface(o)->height, gdk_pixbuf_get_height(pixels));
  SeedFillChange change =
      SeedFillPixels((uint32_t*)gdk_pixbuf_get_pixels(pixels), gdk_pixbuf_get_rowstride(pixels),
                     width, height, x, y, (uint32_t)colour);
  // right and bottom are exclusive: left 3 and right 7 redraw the four columns 3 to 6. An empty
  // change returns before a PaneWriter exists, so the pane is not told of a change.
  if (change.right <= change.left) return;
  // The copy is held while its rows are drawn; drawing drops the pane's.
  auto held = GObjectRef<GdkPixbuf>::Share(pixels);
  PaneWriter writer(pane);
  if (writer.GC())
    gdk_draw_pixbuf(pane->Pixmap(), writer.GC(), held.Get(), change.left, change.top,
                    change.left, change.top, change.right - change.left,
                    change.bottom - change.top, GDK_RGB_DITHER_NONE, 0, 0);
}

void rgbSurfaceTransform(RuntimeObject* o, RuntimeArray* map) {
  rgbSurfaceTransformRGB(o, map, map, map);
}

void rgbSurfaceTransformRGB(RuntimeObject* o, RuntimeArray* redMap, RuntimeArray* greenMap,
                            RuntimeArray* blueMap) {
  if (!o) {
    RuntimeRaiseNilObjectException();
    return;
  }
  int32_t wrong = 0;
  bool right = true;
  // &= does not stop at the first failure, so all three maps are tested and the last bad one is
  // reported: with red bound 9 and blue bound 99 the message names 9.
  for (RuntimeArray* map : {blueMap, greenMap, redMap}) right &= MapBoundRight(map, &wrong);
  if (!right) {
    RuntimeRaiseExceptionWithMessage(
        UnsupportedFormatExceptionClassDefinition(),
        string("Transform map UBound must be 255, not ") + ultoa(wrong), 0);
    return;
  }
  int32_t depth = AsSurface(o)->depth;
  if (depth != 24 && depth != 32) {
    RuntimeRaiseExceptionWithMessage(
        UnsupportedFormatExceptionClassDefinition(),
        string("Transform depth must be 24 or 32, not ") + ultoa(depth), 0);
    return;
  }
  // Wrong maps and depths raise even when the surface has no pane; a missing pane ends the call
  // quietly.
  DrawablePane* pane = PaneOf(o);
  if (!pane) return;
  int32_t width = AsSurface(o)->width, height = AsSurface(o)->height;
  auto rgb = GObjectRef<GdkPixbuf>::Adopt(
      gdk_pixbuf_get_from_drawable(nullptr, pane->Pixmap(), nullptr, 0, 0, 0, 0, width, height));
  if (!rgb) return;
  // The added alpha channel makes each pixel four bytes, which the loop's step of 4 relies on.
  // FALSE means that no colour is turned transparent.
  auto pixels = GObjectRef<GdkPixbuf>::Adopt(gdk_pixbuf_add_alpha(rgb.Get(), FALSE, 0, 0, 0));
  rgb.Reset();
  if (!pixels) return;
  const int32_t* red = (const int32_t*)redMap->data;
  const int32_t* green = (const int32_t*)greenMap->data;
  const int32_t* blue = (const int32_t*)blueMap->data;
  int stride = gdk_pixbuf_get_rowstride(pixels.Get());
  guchar* bytes = gdk_pixbuf_get_pixels(pixels.Get());
  for (int32_t y = 0; y < height; ++y) {
    guchar* p = bytes + y * stride;
    for (int32_t x = 0; x < width; ++x, p += 4) {
      // A byte index always falls within the 256 entries checked above. Only the low byte of the
      // entry is kept: 256 becomes 0 and -1 becomes 255.
      p[0] = (guchar)red[p[0]];
      p[1] = (guchar)green[p[1]];
      p[2] = (guchar)blue[p[2]];
    }
  }
  // Created only when the new pixels are ready, so the early returns above leave the pane
  // untouched.
  PaneWriter writer(pane);
  if (writer.GC())
    gdk_draw_pixbuf(pane->Pixmap(), writer.GC(), pixels.Get(), 0, 0, 0, 0, width, height,
                    GDK_RGB_DITHER_NONE, 0, 0);
}

}  // extern "C"
