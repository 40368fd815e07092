/*
 * Remembers which views have the focus, track the mouse and received the mouse press. The pointers
 * do not own their views, so a view must be passed to RuntimeForgetView before it goes away. Only
 * a focus change calls the views' handlers.
 */
#include "runtime/MainLoopViews.h"

#include "ui/Pane.h"

namespace {
Pane* gFocusView = nullptr;
bool gFocusChanged = false;
Pane* gTrackingView = nullptr;
Pane* gMouseDownView = nullptr;
}  // namespace

Pane* RuntimeGetFocusView() { return gFocusView; }

void RuntimeSetFocusView(Pane* view) {
  // The view may name another one to take the focus, or none; a null view takes the focus away.
  Pane* target = view ? view->GetFocusTarget() : nullptr;
  if (target == gFocusView) return;
  Pane* old = gFocusView;
  // Cleared before FocusLost, so that a focus set by that handler can be told apart and wins over
  // target.
  gFocusView = nullptr;
  if (old) old->FocusLost();
  // The old view's handler may already have moved the focus elsewhere.
  if (!gFocusView && target) {
    gFocusView = target;
    target->FocusGained();
  }
  gFocusChanged = true;
}

bool RuntimeFocusChanged() { return gFocusChanged; }
void RuntimeClearFocusChanged() { gFocusChanged = false; }

Pane* RuntimeGetTrackingView() { return gTrackingView; }
void RuntimeSetTrackingView(Pane* view) { gTrackingView = view; }
void RuntimeClearTrackingView() { gTrackingView = nullptr; }

Pane* RuntimeGetMouseDownView() { return gMouseDownView; }
void RuntimeSetMouseDownView(Pane* view) { gMouseDownView = view; }

void RuntimeForgetView(Pane* view) {
  if (!view) return;
  // FocusLost is not called, since the view may be in the middle of its destruction.
  if (gFocusView == view) gFocusView = nullptr;
  if (gTrackingView == view) gTrackingView = nullptr;
  if (gMouseDownView == view) gMouseDownView = nullptr;
}

int32_t RuntimeTrackMouseDrag(int32_t horizontal, int32_t vertical) {
  // Without a tracking view the vertical position comes back unchanged; otherwise the view's own
  // answer does.
  if (!gTrackingView) return vertical;
  gTrackingView->WindowToLocal(&horizontal, &vertical);
  return gTrackingView->MouseDrag(horizontal, vertical);
}
