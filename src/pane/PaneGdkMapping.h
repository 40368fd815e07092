// Where a pane's rectangles land on its GDK window: a pane shown in a
// window may be offset by the window's menu bar, or have a GDK window of
// its own. Windows sit above this layer, so the window layer registers the
// mapping at start-up; until then rectangles stay as they are. A drawing
// port maps a rectangle by taking its origin off, then PaneMapRectToGdk,
// then (drawing off screen) cutting it to the target's size.
#pragma once

#include "support/memory/Toolbox.h"

class Pane;

typedef void (*PaneGdkRectMapper)(Pane* pane, QN::Rect* rect, bool clip);
void SetPaneGdkRectMapper(PaneGdkRectMapper mapper);
// Window-content coordinates to the coordinates of the pane's GDK window;
// with clip, the right and bottom edges are cut to the pane.
void PaneMapRectToGdk(Pane* pane, QN::Rect* rect, bool clip);
