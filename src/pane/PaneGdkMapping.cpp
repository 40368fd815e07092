#include "pane/PaneGdkMapping.h"

namespace {
PaneGdkRectMapper gMapper = nullptr;
}  // namespace

void SetPaneGdkRectMapper(PaneGdkRectMapper mapper) { gMapper = mapper; }

void PaneMapRectToGdk(Pane* pane, QN::Rect* rect, bool clip) {
  if (gMapper && pane) gMapper(pane, rect, clip);
}
