/*
 * Base behaviour of reference-counted drawables, and a piece that shows part of another drawable.
 * DrawAt either lets the drawable draw itself or goes through DrawableDrawInto, which prepares the
 * port and calls DrawToPort. A piece shifts the source rectangle and passes the call on to the
 * drawable it was cut from.
 */
#include "graphics/port/Drawable.h"

#include "graphics/port/DrawablePane.h"
#include "graphics/port/Graphics.h"
#include "pane/Pane.h"

Drawable::Drawable(int32_t depth) : mDepth(depth) {}

Drawable::~Drawable() {
  DrawablePane* mask = mMask;
  mMask = nullptr;
  DrawableRelease(mask);
}

// The base has no pixels to offer and reports only its size. The reference taken here must be
// given back with Unlock.
void Drawable::Lock(DrawableLockRecord* out) {
  DrawableAddRef(this);
  out->kind = kDrawableLockNone;
  out->handle = nullptr;
  GetSize(&out->width, &out->height);
}

bool Drawable::LockAs(DrawableLockRecord* out, int32_t kind) {
  Lock(out);
  return true;
}

// May delete the drawable if this was the last reference.
void Drawable::Unlock() { DrawableRelease(this); }

void Drawable::DrawAt(Graphics* port, const QN::Rect& destination, bool masked) {
  if (!CanDrawScaled()) {
    // DrawableDrawInto makes this call itself, so only the unscaled path needs it here.
    if (port) port->BeforeDrawPicture();
    Draw(port, destination, masked);
    return;
  }
  int32_t width = 0, height = 0;
  GetSize(&width, &height);
  QN::Rect source;
  QN::SetRect(&source, 0, 0, width, height);
  DrawableDrawInto(this, port, source, destination, masked);
}

void DrawableAddRef(Drawable* drawable) {
  if (drawable) drawable->mRefCount++;
}

void DrawableRelease(Drawable* drawable) {
  if (!drawable) return;
  if (--drawable->mRefCount > 0) return;
  // Runs before delete, while the derived part of the object still exists.
  drawable->PrepareForRelease();
  delete drawable;
}

// Makes the mask on first use, at the drawable's size at that moment. The drawable keeps
// ownership: no reference is added for the caller. DrawableGetMaskPane returns null instead of
// making one.
DrawablePane* DrawableGetOffscreenPane(Drawable* drawable) {
  if (!drawable->mMask) {
    int32_t width = 0, height = 0;
    drawable->GetSize(&width, &height);
    drawable->mMask = new DrawablePane(QN::Point{0, 0}, QN::Point{height, width}, 32);
  }
  return drawable->mMask;
}

DrawablePane* DrawableGetMaskPane(Drawable* drawable) { return drawable->mMask; }

void DrawableClearCache(Drawable*) {}

void DrawableDrawInto(Drawable* drawable, Graphics* port, const QN::Rect& source,
                      const QN::Rect& destination, bool masked) {
  if (!drawable || !port) return;
  port->BeforeDrawPicture();
  port->BeforeCopyPixels();
  Pane* pane = port->GetPane();
  drawable->DrawToPort(port, source, destination, pane && pane->IsInWindow(), masked);
}

DrawablePiece::DrawablePiece(Drawable* source, int32_t x, int32_t y, int32_t width,
                             int32_t height)
    : Drawable(source ? source->GetDepth() : 32), mSource(source), mX(x), mY(y),
      mWidth(width), mHeight(height) {
  // Keeps the source alive as long as the piece. A null source is accepted and draws nothing.
  DrawableAddRef(source);
}

DrawablePiece::~DrawablePiece() { DrawableRelease(mSource); }

void DrawablePiece::GetSize(int32_t* width, int32_t* height) {
  *width = mWidth;
  *height = mHeight;
}

void DrawablePiece::Draw(Graphics* port, const QN::Rect& destination, bool masked) {
  QN::Rect whole;
  QN::SetRect(&whole, 0, 0, mWidth, mHeight);
  DrawToPort(port, whole, destination, true, masked);
}

void DrawablePiece::DrawToPort(Graphics* port, const QN::Rect& source,
                               const QN::Rect& destination, bool inWindow, bool masked) {
  if (!mSource) return;
  QN::Rect inSource = source;
  // For a piece at (10, 20), the source rectangle 0, 0 to 5, 5 becomes 10, 20 to 15, 25.
  QN::OffsetRect(&inSource, mX, mY);
  mSource->DrawToPort(port, inSource, destination, inWindow, masked);
}
