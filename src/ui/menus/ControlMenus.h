// Menus and controls: a chosen menu item offered to the focused control's
// menu handler. (A control's contextual click belongs to the windows,
// which build on the menus.)
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class LoopView;

// True when the focus view's control has a menu handler for the name and
// it took the item.
bool ControlFocusMenuHandler(LoopView* focus, const string& name, int32_t index);
