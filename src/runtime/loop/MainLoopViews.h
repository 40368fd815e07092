// The views that the main loop serves: the one with the keyboard focus
// (idle calls), the one tracking the mouse while button 1 is held, and the
// view the mouse went down in. None of the pointers holds a reference:
// closing or destroying a pane clears the ones that point at it.
#pragma once
#include <stdint.h>

class LoopView;  // runtime/loop/LoopView.h

LoopView* RuntimeGetFocusView();
// Moves the focus to the view's focus target, telling the old view it
// lost the focus and the new one it gained it.
void RuntimeSetFocusView(LoopView* view);
// Set whenever the focus view changes; the reader clears it.
bool RuntimeFocusChanged();
void RuntimeClearFocusChanged();

LoopView* RuntimeGetTrackingView();
void RuntimeSetTrackingView(LoopView* view);
void RuntimeClearTrackingView();

LoopView* RuntimeGetMouseDownView();
void RuntimeSetMouseDownView(LoopView* view);

// A pane going away: every view pointer to it is cleared (nothing is
// called on it).
void RuntimeForgetView(LoopView* view);

// Sends a mouse drag, in window coordinates, to the tracking view; its
// answer, or vertical when no view tracks.
int32_t RuntimeTrackMouseDrag(int32_t horizontal, int32_t vertical);
