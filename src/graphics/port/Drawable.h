// Drawables: reference-counted images that draw into a port and may hand
// out a port that draws into them. DrawablePane (graphics/port/DrawablePane.h)
// is the one kind with pixels; DrawablePiece shows a rectangle of another
// drawable.
#pragma once
#include <stdint.h>

#include "support/memory/PurgeableObject.h"
#include "support/memory/Toolbox.h"

class DrawablePane;
class Graphics;

// What Lock hands out: kind 0 and no handle for a drawable without pixels,
// kind 6 and the GdkPixmap for an off-screen pane; the size in pixels.
// Plug-ins receive it as four 32-bit words.
struct DrawableLockRecord {
  int32_t kind;
  void* handle;
  int32_t width;
  int32_t height;
};
static_assert(sizeof(DrawableLockRecord) == 16, "four 32-bit words on i386");

enum { kDrawableLockNone = 0, kDrawableLockPixmap = 6 };

class Drawable : public purgableObject {
 public:
  // depth: the bit depth asked for (pictures pass theirs; masks 32).
  explicit Drawable(int32_t depth);
  // Releases the mask pane.
  ~Drawable() override;

  virtual int32_t SpareDrawableQuery() { return 0; }
  // Adds a reference and describes the drawable.
  virtual void Lock(DrawableLockRecord* out);
  virtual bool LockAs(DrawableLockRecord* out, int32_t kind);
  // Releases the reference that Lock took.
  virtual void Unlock();
  // Called when the count reaches 0, before the drawable is destroyed.
  virtual void PrepareForRelease() {}
  // Called before the dialect draws into the drawable.
  virtual void PrepareForDrawing() {}
  // Draws the whole drawable into the destination of the port.
  virtual void DrawAt(Graphics* port, const QN::Rect& destination, bool masked);
  virtual bool IsPane() { return false; }
  virtual void SpareDrawableOp() {}
  virtual void GetSize(int32_t* width, int32_t* height) = 0;
  virtual void Draw(Graphics* port, const QN::Rect& destination, bool masked) = 0;
  // source: a rectangle in the drawable's pixels; destination: in the
  // port's drawable, the port's origin already taken off.
  virtual void DrawToPort(Graphics* port, const QN::Rect& source, const QN::Rect& destination,
                          bool inWindow, bool masked) {}
  virtual bool CanDrawScaled() { return true; }
  // A port that draws into the drawable (the caller disposes of it), or
  // null.
  virtual Graphics* NewGraphics() { return nullptr; }
  virtual void SpareDrawableHook() {}
  virtual int32_t SpareDrawableValue() { return 0; }
  virtual int32_t GetHRes() { return mHRes; }
  virtual int32_t GetVRes() { return mVRes; }
  virtual void SetHRes(int32_t dpi) { mHRes = dpi; }
  virtual void SetVRes(int32_t dpi) { mVRes = dpi; }

  int32_t GetDepth() const { return mDepth; }
  uint16_t RefCount() const { return mRefCount; }

 private:
  friend void DrawableAddRef(Drawable* drawable);
  friend void DrawableRelease(Drawable* drawable);
  friend DrawablePane* DrawableGetOffscreenPane(Drawable* drawable);
  friend DrawablePane* DrawableGetMaskPane(Drawable* drawable);

  uint16_t mRefCount = 1;
  int32_t mHRes = 72;
  int32_t mVRes = 72;
  int32_t mDepth;
  DrawablePane* mMask = nullptr;
  void* mDelegate = nullptr;  // null on every drawable this program makes
};

// One reference more; null is ignored.
void DrawableAddRef(Drawable* drawable);
// One reference less; at 0 PrepareForRelease, then the drawable is
// destroyed. Null is ignored.
void DrawableRelease(Drawable* drawable);
// The mask pane, made at the drawable's size with depth 32 when missing.
DrawablePane* DrawableGetOffscreenPane(Drawable* drawable);
// The mask pane, or null when none has been made.
DrawablePane* DrawableGetMaskPane(Drawable* drawable);
// Nothing to clear on this platform.
void DrawableClearCache(Drawable* drawable);
// Draws the source rectangle of the drawable into the destination of the
// port (the port's origin already taken off).
void DrawableDrawInto(Drawable* drawable, Graphics* port, const QN::Rect& source,
                      const QN::Rect& destination, bool masked);

// A rectangle of another drawable (held by a reference).
class DrawablePiece : public Drawable {
 public:
  DrawablePiece(Drawable* source, int32_t x, int32_t y, int32_t width, int32_t height);
  ~DrawablePiece() override;

  void GetSize(int32_t* width, int32_t* height) override;
  // The piece of the source, into the destination: a piece draws what its
  // source shows there (source rectangles are the piece's own pixels).
  void Draw(Graphics* port, const QN::Rect& destination, bool masked) override;
  void DrawToPort(Graphics* port, const QN::Rect& source, const QN::Rect& destination,
                  bool inWindow, bool masked) override;
  virtual void SparePieceOp() {}

  Drawable* Source() const { return mSource; }

 private:
  Drawable* mSource;
  int32_t mX, mY, mWidth, mHeight;
};
