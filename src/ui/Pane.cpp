#include "ui/Pane.h"

#include "runtime/MainLoopViews.h"

// The loop's view pointers hold no reference: a pane going away takes
// itself out of them.
Pane::~Pane() { RuntimeForgetView(this); }
