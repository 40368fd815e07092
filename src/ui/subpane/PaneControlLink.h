// What a pane reads and writes of the control object that owns it: the
// control's Lock flags (read by the layout pass) and its stored bounds
// (written whenever the pane moves). The control base registers the
// accessors; until then a pane has no lock flags and stores nothing.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/memory/Toolbox.h"

enum { kLockLeft = 1, kLockTop = 2, kLockRight = 4, kLockBottom = 8 };

struct PaneControlFields {
  uint32_t (*lockFlags)(RuntimeObject* control);
  void (*storeBounds)(RuntimeObject* control, const QN::Rect& bounds);
};

void RegisterPaneControlFields(const PaneControlFields& fields);
uint32_t PaneControlLockFlags(RuntimeObject* control);
void PaneControlStoreBounds(RuntimeObject* control, const QN::Rect& bounds);
