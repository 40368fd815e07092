// Menus and controls: a chosen menu item offered to the focused control's
// menu handler, and the contextual click of a control (its
// ConstructContextualMenu, then its parents', then its window's; the
// chosen item to ContextualMenuAction along the same chain).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class LoopView;

// True when the focus view's control has a menu handler for the name and
// it took the item.
bool ControlFocusMenuHandler(LoopView* focus, const string& name, int32_t index);
// The contextual click on a control at a point of its window's content.
bool ControlContextualClickAt(RuntimeObject* control, int32_t x, int32_t y);
