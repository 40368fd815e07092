// The drawing port: the one object through which everything draws into a
// pane (a window, a control, an off-screen picture, a printer page). It
// holds the drawing state (pen, colours, origin, text font, pattern, clip)
// and offers the drawing operations as virtual operations. This base draws
// nothing and measures -1; GraphicsGTK draws with GDK and Pango.
//
// Coordinates: a rectangle is a QN::Rect (top, left, bottom, right; right
// and bottom exclusive) in the window-content coordinates of the pane; the
// origin is taken off before a rectangle reaches the pane's drawable.
// Polygons are the exception: their points are relative to the pane and
// are not shifted by the origin.
#pragma once
#include <stdint.h>

#include "graphics/fonts/FontSpec.h"
#include "objects/core/RuntimeArray.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class Drawable;
class Pane;

// What a box of lines lines, each of columns characters, can show of the
// text: without wraps each line keeps its first columns characters (the
// rest of a longer line is left out, the lines after it stay), with wraps
// the whole keeps at most columns * lines characters; either way nothing
// from the lines-th line end on. Zero-width characters ride along, up to a
// few per character; "\r\n" is one line end. The text itself when nothing
// is left out (cut, which may be null, then says false). A label or dialog
// handed the result costs what it can show, however long the text.
string TextShownPart(const string& text, int64_t columns, int64_t lines, bool wraps, bool* cut);

// Three 16-bit components; an 8-bit component c is c * 257.
struct RGBColor {
  uint16_t red;
  uint16_t green;
  uint16_t blue;
};

// Style bits of the text (bold, italic and underline are those of the font
// value).
enum { kTextStyleCondense = 8 };

// An 8 x 8 one-bit pattern, one byte a row, bit 7 the leftmost pixel.
typedef uint8_t GraphicsPattern[8];

class Graphics {
 public:
  explicit Graphics(Pane* pane);
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // Slot order matters to nothing outside this program, but it is kept as
  // the ports of every platform list it.
  virtual void AlignPattern();
  virtual void SparePortOp() {}
  // Clears the current-port pointer when it points here, destroys an owned
  // pane.
  virtual ~Graphics();
  virtual bool IsSecondFlagSet() { return mSecondFlag != 0; }
  virtual bool HasClip() { return false; }
  // Called just before a drawable's pixels are copied into the port.
  virtual void BeforeCopyPixels() {}
  virtual void UpdateFont() {}
  // Called before any drawable is drawn into the port.
  virtual void BeforeDrawPicture() {}
  virtual void SpareClipOp() {}
  virtual void SetClipRect(const QN::Rect& rect) {}
  virtual void SetPattern(const GraphicsPattern pattern);
  // 1: rows alternate 0x55, 0xAA; 2: 0xFF, 0x00; 3: every row 0xAA; any
  // other kind: solid.
  virtual void SetStandardPattern(int32_t kind);
  virtual void SetPenMode(int32_t mode) { mPenMode = mode; }
  virtual void SetPenSize(int32_t width, int32_t height);
  virtual void PenNormal();
  virtual void SetForeColor(const RGBColor& colour) { mForeColor = colour; }
  virtual void SetBackColor(const RGBColor& colour) { mBackColor = colour; }
  virtual void DrawRect(const QN::Rect& rect) {}
  virtual void SpareRectOp() {}
  virtual void FillRect(const QN::Rect& rect) {}
  virtual void SpareFillOp() {}
  virtual void PaintRect(const QN::Rect& rect) { FillRect(rect); }
  virtual void ClearRect(const QN::Rect& rect) {}
  virtual void InvertArea(const QN::Rect& rect) {}
  virtual void InvertRect(const QN::Rect& rect) { InvertArea(rect); }
  virtual void DrawOval(const QN::Rect& rect) {}
  virtual void FillOval(const QN::Rect& rect) {}
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void LineTo(int32_t x, int32_t y) {}
  virtual void SpareLineOp() {}
  // points: a one-dimensional Integer array holding x1, y1, x2, y2 ...
  // from element 1 on; upper bound / 2 points.
  virtual void DrawPolygon(RuntimeArray* points, bool filled) {}
  virtual void SetFont(const FontSpec& font);
  virtual void SetTextFont(const string& name);
  virtual void SetTextSize(int32_t size);
  virtual void SetTextStyle(int32_t bits);
  virtual void SpareFontOp() {}
  // One line of text; y is the baseline.
  virtual void DrawString(const string& text, int32_t x, int32_t y) {}
  virtual void SpareStringOp() {}
  virtual int32_t StringWidth(const string& text) { return -1; }
  virtual int32_t DefaultStringDirection() { return -1; }
  virtual int32_t StringDirection(const string& text);
  virtual int32_t TextAscent() { return -1; }
  virtual int32_t TextDescent() { return -1; }
  virtual int32_t SpareTextMetric() { return -1; }
  virtual int32_t TextHeight() { return -1; }
  virtual int32_t MaxColorComponent() { return 0xFFFF; }
  // DrawPicture with a source of the destination's size.
  virtual void DrawPictureScaled(int32_t x, int32_t y, int32_t width, int32_t height,
                                 Drawable* drawable, int32_t sourceX, int32_t sourceY,
                                 bool masked);
  // Draws the source rectangle of the drawable (in its own pixels) into the
  // destination rectangle, scaled when the sizes differ.
  virtual void DrawPicture(int32_t x, int32_t y, int32_t width, int32_t height,
                           Drawable* drawable, int32_t sourceX, int32_t sourceY,
                           int32_t sourceWidth, int32_t sourceHeight, bool masked) {}
  virtual void DrawPictureMasked(int32_t x, int32_t y, int32_t width, int32_t height,
                                 Drawable* drawable, int32_t sourceX, int32_t sourceY,
                                 int32_t sourceWidth, int32_t sourceHeight);
  // Height of the text wrapped to the width.
  virtual int32_t StringHeight(const string& text, int32_t wrapWidth) { return -1; }
  // Text wrapped to the rectangle's width from its top left; alignment 1
  // centres, 2 aligns right. The bottom does not limit the text.
  virtual void DrawStringWrapped(const string& text, const QN::Rect& rect, int32_t alignment) {}
  // Stock dialog icon 0 error, 1 info, 2 warning, 3 question, scaled.
  virtual void DrawIcon(int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height) {}
  virtual void GetPixel(int32_t x, int32_t y, RGBColor* out) {}
  virtual void SetPixel(int32_t x, int32_t y, const RGBColor& colour) {}
  virtual void SparePixelOp() {}
  virtual void DrawFocusRing(const QN::Rect& rect) {}

  // Stores the origin, then AlignPattern.
  void SetOrigin(int32_t x, int32_t y);
  // Stores the pattern offset, then AlignPattern.
  void SetPatternOffset(int32_t x, int32_t y);
  // Number of bytes of the text that fit in the width; with breakAtBlank
  // the count ends after the last blank that lets it fit.
  int32_t FitCount(const string& text, int32_t maxWidth, bool breakAtBlank);
  // The text, condensed and then cut with the ellipsis after it, so that
  // it fits the width. Only the part that can show is measured and drawn.
  void DrawStringCondensed(const string& text, int32_t x, int32_t y, int32_t width,
                           const string& ellipsis);
  // The start of the text that can show in room pixels on one line: at most
  // one character more than the room holds at the font's narrowest glyph
  // (zero-width characters ride along, up to a few per character), and with
  // firstLine nothing from the first line end on. Measuring and drawing
  // then cost what shows, however long the text. cut (may be null) tells
  // whether anything was left out.
  string ShownPart(const string& text, int32_t room, bool firstLine, bool* cut);
  // The width in pixels of the font's narrowest glyph, at least 1 (a port
  // that cannot measure answers 1).
  virtual int32_t NarrowestGlyph() { return 1; }

  Pane* GetPane() const { return mPane; }
  // A port whose pane goes away before it does draws nothing.
  void DetachPane() { mPane = nullptr; }
  void SetOwnsPane(bool owns) { mOwnsPane = owns ? 1 : 0; }
  bool IsPrinter() const { return mPrinter != 0; }
  void SetPrinter(bool printer) { mPrinter = printer ? 1 : 0; }
  const string& TextFont() const { return mTextFont; }
  int32_t TextSize() const { return mTextSize; }
  int32_t TextStyle() const { return mTextStyle; }
  int32_t PenWidth() const { return mPenWidth; }
  int32_t PenHeight() const { return mPenHeight; }
  int32_t PenMode() const { return mPenMode; }
  float Scale() const { return mScale; }
  void SetScale(float scale) { mScale = scale; }
  const RGBColor& ForeColor() const { return mForeColor; }
  const RGBColor& BackColor() const { return mBackColor; }
  int32_t PenX() const { return mPenX; }
  int32_t OriginX() const { return mOriginX; }
  int32_t OriginY() const { return mOriginY; }
  const uint8_t* Pattern() const { return mPattern; }
  const uint8_t* AlignedPattern() const { return mAlignedPattern; }

 protected:
  // The font changed: the next text operation rebuilds the layout.
  virtual void FontChanged() {}
  void SetPenPosition(int32_t x, int32_t y) {
    mPenX = x;
    mPenY = y;
  }

  Pane* mPane;
  uint8_t mPrinter = 0;
  uint8_t mSecondFlag = 0;
  string mTextFont;
  int32_t mTextSize = 12;
  int32_t mTextStyle = 0;
  int32_t mPenWidth = 1;
  int32_t mPenHeight = 1;
  int32_t mPenMode = 0;
  float mScale = 1.0f;
  RGBColor mForeColor = {0, 0, 0};
  RGBColor mBackColor = {0xFFFF, 0xFFFF, 0xFFFF};
  int32_t mPenX = 0;
  int32_t mPenY = 0;
  int32_t mOriginX = 0;
  int32_t mOriginY = 0;
  int32_t mPatternOffsetX = 0;
  int32_t mPatternOffsetY = 0;
  GraphicsPattern mPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  GraphicsPattern mAlignedPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  uint8_t mOwnsPane = 0;
};

// The one maker of ports: a new GraphicsGTK over the pane.
Graphics* GraphicsNewForPane(Pane* pane);
// Destroys the port; null is ignored.
void DisposeGraphics(Graphics* port);

// Swaps left and right when left > right, then top and bottom.
inline void NormalizeRect(QN::Rect* rect) {
  if (rect->left > rect->right) {
    int16_t t = rect->left;
    rect->left = rect->right;
    rect->right = t;
  }
  if (rect->top > rect->bottom) {
    int16_t t = rect->top;
    rect->top = rect->bottom;
    rect->bottom = t;
  }
}

