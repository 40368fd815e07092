/*
 * Offers a chosen menu item to the control behind the focused view, whose handler for the item's
 * name decides by its result whether the item was taken.
 */
#include "ui/menus/ControlMenus.h"

#include "objects/core/ObjectRef.h"
#include "ui/controlbase/Control.h"
#include "ui/subpane/SubPane.h"

namespace {

typedef int32_t (*ControlMenuHandlerFunction)(RuntimeObject* control, int32_t index);

}  // namespace

bool ControlFocusMenuHandler(LoopView* focus, const string& name, int32_t index) {
  SubPane* pane = dynamic_cast<SubPane*>(focus);
  RuntimeObject* control = pane ? pane->RunControl() : nullptr;
  if (!control || IsEmbeddedWindowControl(control)) return false;
  auto handler = reinterpret_cast<ControlMenuHandlerFunction>(ControlMenuHandler(control, name));
  if (!handler) return false;
  // Keeps the control alive until the handler returns, even if the handler closes it.
  ObjectRef hold(control);
  return handler(control, index) != 0;
}
