/*
 * Paints an embedded window's back colour and turns its pane's layout and activation into the
 * window's events. SetBoundsAndLayout sets mLiveLayout around the base call, and SetBounds reads
 * it to choose between Resizing and Resized. mResizedLive remembers that live steps still owe the
 * window a final Resized.
 */
#include "controls/embedded/EmbeddedWindowPane.h"

#include "controls/embedded/EmbeddedWindowControl.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "graphics/port/Graphics.h"
#include "graphics/port/GraphicsState.h"
#include "objects/core/ObjectRef.h"
#include "ui/subpane/PaneCall.h"
#include "ui/subpane/WindowPane.h"
#include "ui/windows/WindowObject.h"

// A pane without a control gives null silently; a control without a window is reported with the
// caller's line.
RuntimeObject* EmbeddedWindowPane::Window(int line) {
  RuntimeObject* control = Control();
  return control ? EmbeddedTemplateWindow(control, "tw", line) : nullptr;
}

void EmbeddedWindowPane::PaintBackground(Graphics* port, const QN::Rect& area) {
  RuntimeObject* window = Window(__LINE__);
  if (!window || !WindowFields(window)->hasBackColor) return;
  GraphicsStateRecord saved;
  // The pen and colour set below belong to the shared port, so its state is put back afterwards.
  GraphicsStateSave(&saved, port);
  port->PenNormal();
  port->SetForeColor(GraphicsColorFromRGB(WindowFields(window)->backColor));
  port->FillRect(area);
  GraphicsStateRestore(&saved);
}

void EmbeddedWindowPane::SetBounds(const QN::Rect& rect, bool redraw) {
  QN::Rect old = Bounds();
  RuntimeCanvas::SetBounds(rect, redraw);
  RuntimeObject* window = Window(__LINE__);
  if (!window) return;
  // Only the size follows the pane; the window keeps its own origin. With left 100 and a pane 300
  // wide, right becomes 400.
  QN::Rect& own = WindowFields(window)->bounds;
  own.bottom = (int16_t)(own.top + Height());
  own.right = (int16_t)(own.left + Width());
  bool moved = old.left != Bounds().left || old.top != Bounds().top;
  bool resized = (old.right - old.left) != Width() || (old.bottom - old.top) != Height();
  if (!moved && !resized) return;
  bool live = mLiveLayout && resized;
  // A resize outside live layout clears the flag, as it raises Resized itself.
  if (resized) mResizedLive = live;
  ObjectRef hold(window);
  PaneCallApplication(this, [&] {
    if (moved) WindowMovedEvent.Raise(window);
    // The Moved handler may have closed the pane, and then no resize event follows.
    if (!resized || Closing()) return;
    if (live)
      WindowResizingEvent.Raise(window);
    else
      WindowResizedEvent.Raise(window);
  });
}

void EmbeddedWindowPane::SetBoundsAndLayout(const QN::Rect& rect, bool layout) {
  WindowPane* host = GetOwnerWindow(this);
  bool live = host && host->LayingOutLive();
  mLiveLayout = live;
  // The window's handlers may close the pane: it is held for the call.
  if (!LockChain()) return;
  RuntimeCanvas::SetBoundsAndLayout(rect, layout);
  mLiveLayout = false;
  // After live steps that raised Resizing, a final layout of unchanged size raises the owed
  // Resized here. If the size did change, SetBounds has cleared the flag, so Resized comes once.
  bool pending = !live && mResizedLive && !Closing();
  if (pending) mResizedLive = false;
  RuntimeObject* window = pending ? Window(__LINE__) : nullptr;
  if (window) {
    ObjectRef hold(window);
    WindowResizedEvent.Raise(window);
  }
  UnlockChain();
}

// Activation is an event of the pane: none once its reports no longer
// reach the application.
void EmbeddedWindowPane::Activate() {
  RuntimeCanvas::Activate();
  RuntimeObject* window = Window(__LINE__);
  if (!window || !PaneReports(this)) return;
  ObjectRef hold(window);
  PaneCallApplication(this, [&] { WindowActivateEvent.Raise(window); });
}

void EmbeddedWindowPane::Deactivate() {
  RuntimeObject* window = Window(__LINE__);
  if (window && PaneReports(this)) {
    ObjectRef hold(window);
    // The event precedes the base call, the reverse of Activate. When the pane died in the
    // handler, the base call must not run on it.
    if (PaneCallApplication(this, [&] { WindowDeactivateEvent.Raise(window); }) ==
        PaneCallResult::kDied)
      return;
  }
  RuntimeCanvas::Deactivate();
}
