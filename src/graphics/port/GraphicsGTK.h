// The drawing port on GDK and Pango: draws into the pane's GDK drawable
// (its GdkWindow, or the pixmap of an off-screen pane) through the pane's
// graphics context, and lays text out with one Pango layout of its own.
//
// Several ports of one pane share its graphics context: a port puts its
// fore colour into the context the first time it asks for it and on every
// SetForeColor, so the last port to set a colour decides it.
//
// No pane, or a pane without a drawable (a widget not yet on screen),
// makes every drawing operation return without effect; StringWidth and
// StringHeight then measure 0.
#pragma once
#include "graphics/port/Graphics.h"
#include "support/platform/GLibOwners.h"
#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"

class GraphicsGTK : public Graphics {
 public:
  explicit GraphicsGTK(Pane* pane);
  ~GraphicsGTK() override;

  bool HasClip() override { return mClip != nullptr; }
  int32_t NarrowestGlyph() override;
  void UpdateFont() override;
  void SetClipRect(const QN::Rect& rect) override;
  void SetPenMode(int32_t mode) override {}
  void SetForeColor(const RGBColor& colour) override;
  void DrawRect(const QN::Rect& rect) override;
  void FillRect(const QN::Rect& rect) override;
  void ClearRect(const QN::Rect& rect) override;
  void DrawOval(const QN::Rect& rect) override;
  void FillOval(const QN::Rect& rect) override;
  void LineTo(int32_t x, int32_t y) override;
  void DrawPolygon(RuntimeArray* points, bool filled) override;
  void DrawString(const string& text, int32_t x, int32_t y) override;
  int32_t StringWidth(const string& text) override;
  int32_t TextAscent() override;
  int32_t TextDescent() override;
  int32_t TextHeight() override;
  void DrawPicture(int32_t x, int32_t y, int32_t width, int32_t height, Drawable* drawable,
                   int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                   bool masked) override;
  int32_t StringHeight(const string& text, int32_t wrapWidth) override;
  void DrawStringWrapped(const string& text, const QN::Rect& rect, int32_t alignment) override;
  void DrawIcon(int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height) override;
  void GetPixel(int32_t x, int32_t y, RGBColor* out) override;
  void SetPixel(int32_t x, int32_t y, const RGBColor& colour) override;
  void DrawFocusRing(const QN::Rect& rect) override;

  // The pane's graphics context, with this port's fore colour put into it
  // the first time; null without a pane or context.
  GdkGC* GetGC();
  // The drawable the port draws into; null when none.
  GdkDrawable* GetGdkDrawable();
  // The held clip rectangle in pane coordinates (port coordinates less the
  // origin), or null.
  const QN::Rect* ClipRect() const { return mClip; }
  // Removes the GDK clipping (for a pane shown in a window) and the held
  // clip rectangle.
  void RemoveClip();
  // The rectangle in the coordinates of the pane's drawable: the origin
  // taken off, the pane's place in its window applied, and, with clip,
  // cut to the pane (or to an off-screen pane's size).
  void MapRect(const QN::Rect& rect, bool clip, QN::Rect* out);

  // Drawing ports draw many small things: these are the inline steps of
  // every drawing operation. False when there is nothing to draw into.
  bool Target(GdkDrawable** drawable, GdkGC** gc) {
    if (mOffscreen && mForegroundSet && mPane) {
      *drawable = OffscreenTarget(gc);
      return *drawable && *gc;
    }
    *drawable = GetGdkDrawable();
    *gc = *drawable ? GetGC() : nullptr;
    return *gc != nullptr;
  }
  // MapRect without clipping, normalised.
  void MapNormalized(const QN::Rect& rect, QN::Rect* out) {
    if (mOffscreen) {
      out->top = (int16_t)(rect.top - mOriginY);
      out->left = (int16_t)(rect.left - mOriginX);
      out->bottom = (int16_t)(rect.bottom - mOriginY);
      out->right = (int16_t)(rect.right - mOriginX);
    } else {
      MapRect(rect, false, out);
    }
    NormalizeRect(out);
  }
  // Target and MapNormalized for a shape: false when there is nothing to
  // draw into or the rectangle is empty (GDK takes a size of -1 as the whole
  // drawable).
  bool ShapeTarget(const QN::Rect& rect, GdkDrawable** drawable, GdkGC** gc, QN::Rect* out) {
    if (!Target(drawable, gc)) return false;
    MapNormalized(rect, out);
    return out->right > out->left && out->bottom > out->top;
  }

 protected:
  void FontChanged() override;

 private:
  // The Pango layout with the port's font, made on first use; null
  // without a pane or display.
  PangoLayout* Layout();
  // Puts the text (converted to UTF-8) on the layout, with the underline
  // attribute when the style asks for it; wrapWidth -1 lays out one line.
  PangoLayout* LayoutText(const string& text, int32_t wrapWidth, bool wrappedList);
  void LoadMetrics();
  // The pixmap and graphics context of the off-screen pane (its cached
  // pixels dropped: they are about to change).
  GdkDrawable* OffscreenTarget(GdkGC** gc);
  void ApplyForeColor(GdkGC* gc, GdkDrawable* drawable, const RGBColor& colour);

  PangoFontDescriptionPtr mFontDescription;
  QN::Rect* mClip = nullptr;
  uint8_t mOffscreen;  // the pane is an off-screen pane
  uint8_t mForegroundSet = 0;
  uint8_t mFontApplied = 0;
  uint8_t mMetricsValid = 0;
  uint8_t mLayoutWrapped = 0;  // the layout holds a wrap width
  int32_t mAscent = 0;
  int32_t mDescent = 0;
  int32_t mLineHeight = 0;
  int32_t mNarrowest = 0;  // NarrowestGlyph's answer for the font; 0 until measured
  GObjectRef<PangoContext> mContext;
  GObjectRef<PangoLayout> mLayout;
};
