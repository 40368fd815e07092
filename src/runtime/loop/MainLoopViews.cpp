#include "runtime/loop/MainLoopViews.h"

#include "runtime/loop/LoopView.h"

namespace {
LoopView* gFocusView = nullptr;
bool gFocusChanged = false;
LoopView* gTrackingView = nullptr;
LoopView* gMouseDownView = nullptr;

// A focus move waiting for the old view's FocusLost: a handler there may
// close the view that is to gain the focus, which then forgets itself here
// (moves may nest, so they are kept as a chain).
struct PendingFocus {
  LoopView* target;
  PendingFocus* outer;
};
PendingFocus* gPendingFocus = nullptr;
}  // namespace

LoopView* RuntimeGetFocusView() { return gFocusView; }

void RuntimeSetFocusView(LoopView* view) {
  LoopView* target = view ? view->GetFocusTarget() : nullptr;
  if (target == gFocusView) return;
  LoopView* old = gFocusView;
  gFocusView = nullptr;
  PendingFocus pending = {target, gPendingFocus};
  gPendingFocus = &pending;
  if (old) old->FocusLost();
  gPendingFocus = pending.outer;
  // The old view's handler may already have moved the focus elsewhere, or
  // closed the target (which is gone then).
  if (!gFocusView && pending.target) {
    gFocusView = pending.target;
    pending.target->FocusGained();
  }
  gFocusChanged = true;
}

bool RuntimeFocusChanged() { return gFocusChanged; }
void RuntimeClearFocusChanged() { gFocusChanged = false; }

LoopView* RuntimeGetTrackingView() { return gTrackingView; }
void RuntimeSetTrackingView(LoopView* view) { gTrackingView = view; }
void RuntimeClearTrackingView() { gTrackingView = nullptr; }

LoopView* RuntimeGetMouseDownView() { return gMouseDownView; }
void RuntimeSetMouseDownView(LoopView* view) { gMouseDownView = view; }

void RuntimeForgetView(LoopView* view) {
  if (!view) return;
  if (gFocusView == view) gFocusView = nullptr;
  if (gTrackingView == view) gTrackingView = nullptr;
  if (gMouseDownView == view) gMouseDownView = nullptr;
  for (PendingFocus* pending = gPendingFocus; pending; pending = pending->outer)
    if (pending->target == view) pending->target = nullptr;
}

int32_t RuntimeTrackMouseDrag(int32_t horizontal, int32_t vertical) {
  if (!gTrackingView) return vertical;
  gTrackingView->WindowToLocal(&horizontal, &vertical);
  return gTrackingView->MouseDrag(horizontal, vertical);
}

LoopView::~LoopView() { RuntimeForgetView(this); }
