// What menu dispatch needs of the embedded windows, which the controls
// layer registers: the windows embedded in a window, and the embedded
// window a focused control stands for. Until it registers, no window
// embeds another. (The focused control's own menu handler is the control
// base's: ControlFocusMenuHandler, ControlMenus.h.)
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class LoopView;

struct MenuControlHooks {
  // The windows embedded in window, innermost last (not window itself).
  void (*embeddedWindows)(RuntimeObject* window, std::vector<RuntimeObject*>* out);
  // When the focus view's control stands for an embedded window, that
  // window (not locked): it and the windows inside it are offered the item
  // in the control's place. Else null.
  RuntimeObject* (*focusEmbeddedWindow)(LoopView* focus);
};
void RegisterMenuControlHooks(const MenuControlHooks& hooks);
