// What is where in this layer. Its sub-folders are listed lowest first: a
// file includes headers of its own sub-folder and of those before it, never
// of one after it, and calls keep the same order (tests/layers/
// subfolders.txt, checked by the layer tests).
//
//   the pane base (below graphics: drawables are panes)
//
// Hooks offered to the layers above (QN_HOOK), and who fills each:
//   SetPaneGdkRectMapper (PaneGdkMapping.h): where a pane's rectangles
//     land on its GDK window; the ui layer
//   RegisterPanePortHooks (PanePorts.h): the drawing port as panes see
//     it; the graphics layer
//
// The pane layer's side of the registrations below it: on memory
// exhaustion the allocator ends the current pane before the process ends.
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterPaneLayer();
