// The off-screen pane: a GDK pixmap that is both a drawable and a pane, so
// that a drawing port draws into it exactly as into a window. Pictures,
// masks, the list box's off-screen rows and printer pages stand on it.
// Its bounds start at (0, 0); it lies in no window, so its ports neither
// place rectangles by a window nor clip with GDK.
#pragma once
#include <stdint.h>

#include "graphics/port/Drawable.h"
#include "pane/Pane.h"
#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"

class DrawablePane : public Drawable, public Pane {
 public:
  // Bounds from topLeft to bottomRight; the pixmap has the screen's depth
  // (not the depth asked for), at least 1 x 1 pixels, and starts white.
  DrawablePane(const QN::Point& topLeft, const QN::Point& bottomRight, int32_t depth);

  // Drawable
  void Lock(DrawableLockRecord* out) override;
  bool LockAs(DrawableLockRecord* out, int32_t kind) override;
  // Ends the current pane of the pane layer.
  void PrepareForRelease() override;
  // Drops the cached pixbuf.
  void PrepareForDrawing() override { DropCachedPixbuf(); }
  bool IsPane() override { return true; }
  void SpareDrawableOp() override {}
  void GetSize(int32_t* width, int32_t* height) override;
  void Draw(Graphics* port, const QN::Rect& destination, bool masked) override;
  void DrawToPort(Graphics* port, const QN::Rect& source, const QN::Rect& destination,
                  bool inWindow, bool masked) override;
  Graphics* NewGraphics() override;
  int32_t SpareDrawableValue() override { return mSpareValue; }

  // Pane
  using Pane::Draw;
  bool IsDrawablePane() override { return true; }
  void BecomeCurrent() override {}
  void StopBeingCurrent() override {}
  GdkGC* GetGC() override { return mGC.Get(); }
  void ReleaseGC() override {}
  GdkWindow* GetGdkWindow() override { return mPixmap.Get(); }

  GdkPixmap* Pixmap() const { return mPixmap.Get(); }
  void DropCachedPixbuf() { mPixbuf.Reset(); }
  int32_t PixelWidth() const { return mPixelWidth; }
  int32_t PixelHeight() const { return mPixelHeight; }
  // The cached copy of the whole pixmap (RGBA, 8 bits), made on first
  // request; the pane keeps it. Null without a pixmap.
  GdkPixbuf* CachedPixbuf();
  // A new copy of the whole pixmap as RGB (8 bits, no alpha); null without
  // a pixmap or memory.
  GObjectRef<GdkPixbuf> RGBPixbuf();

 private:
  GObjectRef<GdkPixmap> mPixmap;
  GObjectRef<GdkGC> mGC;
  GObjectRef<GdkPixbuf> mPixbuf;
  int32_t mSpareValue = 0;
  int32_t mPixelWidth;
  int32_t mPixelHeight;
};

// A new 24-bit off-screen pane of the size, or null when its pixmap cannot
// be made.
DrawablePane* DrawablePaneNew24(int32_t width, int32_t height);
// The same, holding rows of red, green, blue bytes, stride apart.
DrawablePane* DrawablePaneFromRGBRows(int32_t width, int32_t height, const uint8_t* rgb,
                                      int32_t stride);
// Whether the off-screen pane has its pixmap.
bool DrawablePaneHasPixmap(DrawablePane* pane);
// DrawablePane::CachedPixbuf.
GdkPixbuf* DrawablePaneGetPixbuf(DrawablePane* pane);
// A new 24-bit off-screen pane holding the picture of BMP file data, or
// null when the data is not a BMP that can be read whole (see
// graphics/bmp/BMPFormat.h). The data is never read outside [bmp, bmp + size).
DrawablePane* DrawablePaneFromBMP(const uint8_t* bmp, uint32_t size);
