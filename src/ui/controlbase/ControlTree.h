// The controls inside a control: the other controls of its window whose
// panes lie inside its pane at any depth (or, for an EmbeddedWindowControl,
// every control of its embedded window), and the work passed on to them:
// states, panel pages, moves.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/ObjectRef.h"
#include "objects/core/RuntimeObject.h"

// The controls with a pane inside the control, each held; empty when the
// control has no pane or no list.
std::vector<ObjectRef> ControlsInside(RuntimeObject* control);

// Sends state 5 to 8 to the controls inside, each after its own Enabled
// or Visible (a disabled or hidden control stays so), into embedded
// windows too.
void ControlPassStateInside(RuntimeObject* control, int32_t state);
// Moves the stored bounds of the controls inside (their panes move with
// the control's pane).
void ControlShiftInside(RuntimeObject* control, int32_t dh, int32_t dv);

