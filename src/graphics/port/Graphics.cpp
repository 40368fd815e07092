/*
 * Keeps the drawing state that ports share and turns convenience calls into the few virtual
 * operations a derived port implements. Font setters call FontChanged only on a real change, and
 * the picture variants all end in DrawPicture. The pattern is held twice, as set and as shifted by
 * origin and offset, so a change to any of these inputs must be followed by AlignPattern.
 */
#include "graphics/port/Graphics.h"

#include <string.h>

#include "pane/Pane.h"

Graphics::Graphics(Pane* pane) : mPane(pane), mTextFont("System") {}

Graphics::~Graphics() {
  if (mOwnsPane && mPane) {
    Pane* pane = mPane;
    // Cleared first, so the port no longer points at the pane while that is being destroyed.
    mPane = nullptr;
    delete pane;
  }
}

void Graphics::AlignPattern() {
  // The mask also wraps negative sums: -3 gives 5.
  int32_t sy = (mPatternOffsetY + mOriginY) & 7;
  // Starts from mPattern each time, so repeated calls do not add up their shifts. With sy 3, row 0
  // takes pattern row 3.
  for (int r = 0; r < 8; ++r) mAlignedPattern[r] = mPattern[sy ? (sy + r) & 7 : r];
  int32_t sx = (mPatternOffsetX + mOriginX) & 7;
  if (!sx) return;
  for (int r = 0; r < 8; ++r) {
    // Rotates the row left within its byte: 0x81 with sx 3 becomes 0x408, and folding the high
    // bits back gives 0x0C.
    uint32_t b = (uint32_t)mAlignedPattern[r] << sx;
    mAlignedPattern[r] = (uint8_t)(b | b >> 8);
  }
}

void Graphics::SetPattern(const GraphicsPattern pattern) {
  memcpy(mPattern, pattern, sizeof mPattern);
  AlignPattern();
}

void Graphics::SetStandardPattern(int32_t kind) {
  for (int r = 0; r < 8; ++r) {
    switch (kind) {
      case 1: mPattern[r] = (r & 1) ? 0xAA : 0x55; break;
      case 2: mPattern[r] = (r & 1) ? 0x00 : 0xFF; break;
      case 3: mPattern[r] = 0xAA; break;
      default: mPattern[r] = 0xFF; break;
    }
  }
  AlignPattern();
}

void Graphics::SetPenSize(int32_t width, int32_t height) {
  mPenWidth = width;
  mPenHeight = height;
}

void Graphics::PenNormal() { SetPenSize(1, 1); }

void Graphics::MoveTo(int32_t x, int32_t y) { SetPenPosition(x, y); }

void Graphics::SetFont(const FontSpec& font) {
  SetTextFont(font.name);
  SetTextSize(font.size);
  SetTextStyle(FontSpecGetStyleBits(&font));
}

void Graphics::SetTextFont(const string& name) {
  string utf8 = name.GetUTF8String();
  if (utf8.CompareWithCase(mTextFont) == 0) return;
  mTextFont = utf8;
  FontChanged();
}

void Graphics::SetTextSize(int32_t size) {
  if (size == mTextSize) return;
  mTextSize = size;
  FontChanged();
}

void Graphics::SetTextStyle(int32_t bits) {
  // Masked before the comparison, so 0x101 counts as style 1 and causes no needless font change.
  bits &= 0xFF;
  if (bits == mTextStyle) return;
  mTextStyle = bits;
  FontChanged();
}

int32_t Graphics::StringDirection(const string& text) {
  return text.IsEmpty() ? DefaultStringDirection() : -1;
}

void Graphics::DrawPictureScaled(int32_t x, int32_t y, int32_t width, int32_t height,
                                 Drawable* drawable, int32_t sourceX, int32_t sourceY,
                                 bool masked) {
  // Passing width and height again as the source size means nothing is scaled.
  DrawPicture(x, y, width, height, drawable, sourceX, sourceY, width, height, masked);
}

void Graphics::DrawPictureMasked(int32_t x, int32_t y, int32_t width, int32_t height,
                                 Drawable* drawable, int32_t sourceX, int32_t sourceY,
                                 int32_t sourceWidth, int32_t sourceHeight) {
  DrawPicture(x, y, width, height, drawable, sourceX, sourceY, sourceWidth, sourceHeight, true);
}

void Graphics::SetOrigin(int32_t x, int32_t y) {
  mOriginX = x;
  mOriginY = y;
  AlignPattern();
}

void Graphics::SetPatternOffset(int32_t x, int32_t y) {
  mPatternOffsetX = x;
  mPatternOffsetY = y;
  AlignPattern();
}

void DisposeGraphics(Graphics* port) { delete port; }
