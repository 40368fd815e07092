/*
 * Raises the control's events for what its tab pane reports. The focus and mouse methods return at
 * once when their event has no handler. Otherwise an ObjectRef holds the control while
 * PaneCallApplication runs the handler. Mouse positions arrive in window-content coordinates and
 * are passed on relative to the pane.
 */
#include "controls/panels/RuntimeTabPanelRouter.h"

#include "controls/panels/PagePanel.h"
#include "objects/core/ObjectRef.h"
#include "runtime/loop/MainLoopViews.h"
#include "ui/subpane/PaneCall.h"

void RuntimeTabPanelRouter::PageChanged(TabPanel* pane) {
  ObjectRef hold(mPanel);
  pane->ShowCurrentPanel();
  PaneCallApplication(pane, [&] { PagePanelChangeEvent.Raise(mPanel); });
}

void RuntimeTabPanelRouter::GotFocus(TabPanel* pane) {
  if (!TabPanelGotFocusEvent.IsHandled(mPanel)) return;
  ObjectRef hold(mPanel);
  PaneCallApplication(pane, [&] { TabPanelGotFocusEvent.Raise(mPanel); });
}

void RuntimeTabPanelRouter::LostFocus(TabPanel* pane) {
  if (!TabPanelLostFocusEvent.IsHandled(mPanel)) return;
  ObjectRef hold(mPanel);
  PaneCallApplication(pane, [&] { TabPanelLostFocusEvent.Raise(mPanel); });
}

// A claimed click makes the pane the tracking view: the release comes to
// it even outside it.
bool RuntimeTabPanelRouter::MouseDown(TabPanel* pane, int32_t x, int32_t y) {
  if (!TabPanelMouseDownEvent.IsHandled(mPanel)) return false;
  ObjectRef hold(mPanel);
  bool claimed = false;
  // With the pane's left edge at 20, a click at x 50 reaches the handler as X 30.
  PaneCallResult call = PaneCallApplication(
      pane, [&] { claimed = TabPanelMouseDownEvent.Raise(mPanel, x - pane->Left(), y - pane->Top()); });
  // The pane is gone after this result, so return before it can become the tracking view.
  if (call == PaneCallResult::kDied) return true;
  if (call == PaneCallResult::kRefused || !claimed) return false;
  RuntimeSetTrackingView(pane);
  return true;
}

void RuntimeTabPanelRouter::MouseDrag(TabPanel* pane, int32_t x, int32_t y) {
  if (!TabPanelMouseDragEvent.IsHandled(mPanel)) return;
  ObjectRef hold(mPanel);
  PaneCallApplication(
      pane, [&] { TabPanelMouseDragEvent.Raise(mPanel, x - pane->Left(), y - pane->Top()); });
}

// The release may fall outside the pane, so X and Y can be negative: x 10 with the left edge at 20
// gives -10.
void RuntimeTabPanelRouter::MouseUp(TabPanel* pane, int32_t x, int32_t y) {
  if (!TabPanelMouseUpEvent.IsHandled(mPanel)) return;
  ObjectRef hold(mPanel);
  PaneCallApplication(
      pane, [&] { TabPanelMouseUpEvent.Raise(mPanel, x - pane->Left(), y - pane->Top()); });
}
