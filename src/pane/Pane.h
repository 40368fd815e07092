// The root of the view tree: every window and control is a pane, and so
// are the panes that draw off screen or onto a printer page. A pane is a
// rectangle in its window's content coordinates (below the menu bar, origin
// at the top left; bottom and right exclusive), the text attributes handed
// to every drawing port made for it, and exactly one delegate.
//
// The main loop knows panes as views (runtime/loop/LoopView.h): MouseDrag, Idle,
// GetFocusTarget, FocusLost and FocusGained come from there. Points handed
// to MouseDown, ContextClick, MouseDrag and MouseUp are window-content
// coordinates (horizontal, vertical); MouseMove gets them relative to the
// pane's own top left. Modifiers are the 16-bit mask of the GTK layer
// (Shift 0x0200, Option 0x0800, Control 0x1000).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/loop/LoopView.h"
#include "support/platform/GtkForward.h"
#include "support/strings/String.h"
#include "support/memory/Toolbox.h"

class Graphics;  // the drawing port (pane/PanePorts.h)
class PaneDelegate;

// Style bits handed to drawing ports.
enum { kPaneStyleBold = 1, kPaneStyleItalic = 2, kPaneStyleUnderline = 4 };

class Pane : public LoopView {
 public:
  explicit Pane(const QN::Rect& bounds);
  Pane(const Pane&) = delete;
  Pane& operator=(const Pane&) = delete;
  // Ends the current pane when it is this one (without telling it), tells
  // the death receivers, releases the font name.
  ~Pane() override;

  virtual void SetTextSize(int32_t size) { mTextSize = size; }
  // The pane becomes, or stops being, the current pane (pane/CurrentPane.h).
  virtual void BecomeCurrent() {}
  virtual void PrepareCurrent() {}
  virtual void StopBeingCurrent() {}
  // Draws the pane's own content into the port.
  virtual void Paint(Graphics* port) {}
  // Whether the pane lies in a window (every GTK pane does).
  virtual bool IsInWindow() { return false; }
  // The off-screen pane of a drawable answers true.
  virtual bool IsDrawablePane() { return false; }
  // A window (the top of a tree) answers true; drawing ports place their
  // pane-relative points by it.
  virtual bool IsWindow() { return false; }
  // A port from NewGraphics, Paint into it, dispose of it.
  virtual void Draw();
  // True when the press was handled.
  virtual bool MouseDown(int32_t x, int32_t y, int32_t modifiers) { return false; }
  virtual bool ContextClick(int32_t x, int32_t y, int32_t modifiers) { return false; }
  virtual void MouseMove(int32_t x, int32_t y) {}
  virtual void MouseUp(int32_t x, int32_t y) {}
  virtual void MouseEnter() {}
  virtual void MouseExit() {}
  // A new port over the pane with the pane's text font, size and style,
  // clipped to the bounds; the caller disposes of it. Null without ports.
  virtual Graphics* NewGraphics();
  // Erases the bounds to the background through a port.
  virtual void Erase();
  virtual void ValidateBounds() {}
  // Drops what is pending to be redrawn of the rectangle.
  virtual void Validate(const QN::Rect& rect) {}
  // The GDK graphics context and window the pane draws with; null when it
  // has none.
  virtual GdkGC* GetGC() { return nullptr; }
  virtual void ReleaseGC() {}
  virtual GdkWindow* GetGdkWindow() { return nullptr; }

  PaneDelegate* Delegate() const { return mDelegate; }
  // Only the delegate's Detach uses it: the pane keeps no delegate.
  void ClearDelegate() { mDelegate = nullptr; }
  const QN::Rect& Bounds() const { return mBounds; }
  const QN::Rect& SavedBounds() const { return mSavedBounds; }
  int32_t Left() const { return mBounds.left; }
  int32_t Top() const { return mBounds.top; }
  int32_t Width() const { return mWidth; }
  int32_t Height() const { return mHeight; }
  int32_t TextSize() const { return mTextSize; }
  const string& TextFont() const { return mTextFont; }
  void SetTextFont(const string& name) { mTextFont = name; }
  int32_t TextStyle() const { return mTextStyle; }
  void SetTextStyle(int32_t style) { mTextStyle = (uint8_t)style; }
  bool MouseInside() const { return mMouseInside; }
  void SetMouseInside(bool inside) { mMouseInside = inside; }

 protected:
  // Stores the bounds and brings width and height in step.
  void StoreBounds(const QN::Rect& bounds);
  // The layout pass brings the saved bounds up to date.
  void SaveBounds() { mSavedBounds = mBounds; }
  // Moves the bounds without anything else (drawing at another place).
  void OffsetBounds(int32_t dh, int32_t dv);

 private:
  friend void PaneSetDelegate(Pane* pane, PaneDelegate* delegate);

  int32_t mTextSize = 12;
  PaneDelegate* mDelegate = nullptr;
  QN::Rect mBounds;
  QN::Rect mSavedBounds;
  int32_t mWidth = 0;
  int32_t mHeight = 0;
  string mTextFont;
  uint8_t mTextStyle = 0;
  bool mMouseInside = false;
};

// Installs the pane's one delegate. A second one is a failure report; the
// new delegate replaces the old when the user goes on.
void PaneSetDelegate(Pane* pane, PaneDelegate* delegate);

// The left and top of the pane that a dialect Graphics object draws into
// (the drawing functions add them to every coordinate). A port without a
// pane is a failure report, and the answer is 0, 0.
extern "C" void PaneOrigin(RuntimeObject* graphics, int32_t* left, int32_t* top);
