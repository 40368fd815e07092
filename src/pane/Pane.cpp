/*
 * Keeps a pane's rectangle and its derived width and height in step, and gives the pane a drawing
 * port for one operation at a time. Draw and Erase both get their port from NewGraphics, give up
 * quietly when there is none, and dispose of it before they return, so the pane itself holds no
 * port.
 */
#include "pane/Pane.h"

#include "pane/CurrentPane.h"
#include "pane/PaneDeath.h"
#include "pane/PanePorts.h"
#include "support/report/FailureReport.h"

Pane::Pane(const QN::Rect& bounds) : mBounds(bounds), mSavedBounds(bounds) {
  StoreBounds(bounds);
}

Pane::~Pane() {
  // The pane stops being current before the receivers hear of its death. Subclass parts are
  // already destroyed here, so virtual calls reach Pane's own versions.
  PaneForgetCurrent(this);
  PaneDeathNotify(this);
}

void Pane::StoreBounds(const QN::Rect& bounds) {
  mBounds = bounds;
  mWidth = bounds.right - bounds.left;
  mHeight = bounds.bottom - bounds.top;
}

// Both edges of an axis move by the same amount, so mWidth and mHeight stay right without
// StoreBounds.
void Pane::OffsetBounds(int32_t dh, int32_t dv) { QN::OffsetRect(&mBounds, dh, dv); }

void Pane::Draw() {
  Graphics* port = NewGraphics();
  if (!port) return;
  Paint(port);
  PanePorts().dispose(port);
}

Graphics* Pane::NewGraphics() {
  const PanePortHooks& ports = PanePorts();
  Graphics* port = ports.newForPane(this);
  if (!port) return nullptr;
  ports.setFont(port, mTextFont, mTextSize, mTextStyle);
  ports.setClip(port, &mBounds);
  return port;
}

void Pane::Erase() {
  Graphics* port = NewGraphics();
  if (!port) return;
  PanePorts().clearRect(port, mBounds);
  PanePorts().dispose(port);
}

void PaneSetDelegate(Pane* pane, PaneDelegate* delegate) {
  if (pane->mDelegate)
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/ClassLib/pane", 460,
                         "not mDelegate", nullptr);
  pane->mDelegate = delegate;
}

extern "C" void PaneOrigin(RuntimeObject* graphics, int32_t* left, int32_t* top) {
  Pane* pane = graphics ? PanePorts().paneOfGraphicsObject(graphics) : nullptr;
  if (!pane) {
    RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Common/runpanes", 106,
                         "thePane", nullptr);
    *left = *top = 0;
    return;
  }
  *left = pane->Left();
  *top = pane->Top();
}
