// The contextual click of a dialect window: the window builds a menu in
// its ConstructContextualMenu event, the menu pops up at the click, and the
// chosen item goes to ContextualMenuAction. Controls under the click take
// part through the controls' own walk (ControlContextualClickAt: the
// control, its parents, then the window).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

class RuntimeViewWindow;

// The window's variant: ConstructContextualMenu, the pop-up at the point,
// ContextualMenuAction with the chosen item; false when nothing was chosen.
bool WindowContextualClick(RuntimeObject* window, int32_t x, int32_t y);
// Pops up base's items at the point of the window's content (a trailing
// separator removed first; nothing when no item remains); the chosen item,
// locked, or nil.
RuntimeObject* ContextualMenuPopUpBase(RuntimeObject* window, RuntimeObject* base, int32_t x,
                                       int32_t y);
// The view's contextual click at a point of its content: the control under
// it, else the window.
bool ViewContextualClick(RuntimeViewWindow* view, int32_t x, int32_t y);
// The contextual click on a control at a point of its window's content:
// its ConstructContextualMenu, then its parents', then its window's; the
// chosen item to ContextualMenuAction along the same chain.
bool ControlContextualClickAt(RuntimeObject* control, int32_t x, int32_t y);
