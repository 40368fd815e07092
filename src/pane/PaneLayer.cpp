/*
 * Makes the allocator's memory-exhausted hook end the current pane.
 */
#include "pane/PaneLayer.h"

#include "pane/CurrentPane.h"
#include "support/memory/Memory.h"

void RegisterPaneLayer() { SetMemoryExhaustedHook(PaneClearCurrent); }
