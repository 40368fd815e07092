// The one current pane: code that draws outside an expose (plug-ins,
// media, printing, list-box headers) tells the tree which pane it works in.
// Not the keyboard focus (that is the main loop's focus view).
#pragma once

class Pane;

// Releases the pending current drawing object, then (unless the pane is
// current already) ends the old current pane and makes this one current:
// StopBeingCurrent on the old, BecomeCurrent and PrepareCurrent on the new.
void PaneSetCurrent(Pane* pane);
// Releases the pending drawing object and ends the current pane, if any.
void PaneClearCurrent();
Pane* PaneGetCurrent();
// A pane going away: the current pane becomes none when it is this one
// (nothing is called on it).
void PaneForgetCurrent(Pane* pane);
