// What menu dispatch needs of controls, which the controls layer registers:
// offering a chosen item to the focus view's control (or to the embedded
// windows around it), and the windows embedded in a window. Until it
// registers, no control takes a menu item and no window embeds another.
#pragma once
#include <stdint.h>

#include <vector>

#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

class LoopView;

struct MenuControlHooks {
  // The focus view's control is offered the item's name and index; true
  // when a menu handler took it.
  bool (*focusControl)(LoopView* focus, const string& name, int32_t index);
  // The windows embedded in window, innermost last (not window itself).
  void (*embeddedWindows)(RuntimeObject* window, std::vector<RuntimeObject*>* out);
  // When the focus view's control stands for an embedded window, that
  // window (not locked): it and the windows inside it are offered the item
  // in the control's place. Else null.
  RuntimeObject* (*focusEmbeddedWindow)(LoopView* focus);
};
void RegisterMenuControlHooks(const MenuControlHooks& hooks);
