// What a pane reads and writes of the control object that owns it: the
// control's Lock flags (read by the layout pass) and its stored bounds
// (written whenever the pane moves). Both belong to the control base, which
// builds on the panes: they are defined there (ui/controlbase/
// PaneControlFields.cpp). A pane without a control has no lock flags and
// stores nothing.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"

enum { kLockLeft = 1, kLockTop = 2, kLockRight = 4, kLockBottom = 8 };

uint32_t PaneControlLockFlags(RuntimeObject* control);
void PaneControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds);
