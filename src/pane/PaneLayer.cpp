#include "pane/PaneLayer.h"

#include "pane/CurrentPane.h"
#include "support/Memory.h"

void RegisterPaneLayer() { SetMemoryExhaustedHook(PaneClearCurrent); }
