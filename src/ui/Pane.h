// The root of the view tree. (Placeholder until the view layer exists: the
// windows and controls derive their panes from it.) The main loop's focus
// and mouse tracking reach panes through the runtime's view interface.
#pragma once
#include "runtime/LoopView.h"

class Pane : public LoopView {};
