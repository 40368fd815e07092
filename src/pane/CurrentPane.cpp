/*
 * Tracks the current pane through a bare pointer and ends the old pane before beginning the new
 * one.
 */
#include "pane/CurrentPane.h"

#include "pane/Pane.h"
#include "pane/PanePorts.h"

namespace {
Pane* gCurrentPane = nullptr;
}  // namespace

void PaneSetCurrent(Pane* pane) {
  PanePorts().releasePendingDrawing();
  if (pane == gCurrentPane) return;
  if (gCurrentPane) gCurrentPane->StopBeingCurrent();
  if (pane) {
    pane->BecomeCurrent();
    pane->PrepareCurrent();
  }
  // Set last, so PaneGetCurrent still answers the old pane during the calls above.
  gCurrentPane = pane;
}

void PaneClearCurrent() {
  PanePorts().releasePendingDrawing();
  Pane* current = gCurrentPane;
  if (!current) return;
  current->StopBeingCurrent();
  gCurrentPane = nullptr;
}

Pane* PaneGetCurrent() { return gCurrentPane; }

void PaneForgetCurrent(Pane* pane) {
  if (pane && gCurrentPane == pane) gCurrentPane = nullptr;
}
