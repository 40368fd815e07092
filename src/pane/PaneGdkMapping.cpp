/*
 * Passes rectangles to the registered mapper; with no mapper or a null pane they stay unchanged.
 */
#include "pane/PaneGdkMapping.h"

#include "support/records/Hook.h"

namespace {
QN_HOOK(PaneGdkRectMapper, gMapper, "SetPaneGdkRectMapper");
}  // namespace

void SetPaneGdkRectMapper(PaneGdkRectMapper mapper) { gMapper.Set(mapper); }

void PaneMapRectToGdk(Pane* pane, QN::Rect* rect, bool clip) {
  if (gMapper && pane) gMapper(pane, rect, clip);
}
