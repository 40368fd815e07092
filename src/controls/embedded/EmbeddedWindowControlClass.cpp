// The class description of EmbeddedWindowControl: a Canvas with no
// members of its own, whose pane and events are its own.
#include "ui/controlbase/Control.h"
#include "controls/canvas/Canvas.h"
#include "controls/embedded/EmbeddedWindowControl.h"
#include "objects/classes/ClassSpec.h"

namespace {

// A routine takes the control first, then the event's own arguments: MouseWheel's gets x, y and
// delta and answers a bool, while MouseMove's gets x and y and answers nothing. A changed event
// signature must be followed in its routine.
constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(EmbeddedWindowControlCreatePane)),
    HookInstance("Open", QN_ROUTINE(ewcOpen)),
    HookInstance("Close", QN_ROUTINE(ewcClose)),
    HookInstance("MouseMove", QN_ROUTINE(ewcMouseMove)),
    HookInstance("MouseEnter", QN_ROUTINE(ewcMouseEnter)),
    HookInstance("MouseExit", QN_ROUTINE(ewcMouseExit)),
    HookInstance("DropObject", QN_ROUTINE(ewcDropObject)),
    HookInstance("MouseWheel", QN_ROUTINE(ewcMouseWheel)),
    HookInstance("Paint", QN_ROUTINE(ewcPaint)),
    HookInstance("MouseDown", QN_ROUTINE(ewcMouseDown)),
    HookInstance("MouseDrag", QN_ROUTINE(ewcMouseDrag)),
    HookInstance("MouseUp", QN_ROUTINE(ewcMouseUp)),
    HookInstance("KeyDown", QN_ROUTINE(ewcKeyDown)),
    HookInstance("GotFocus", QN_ROUTINE(ewcGotFocus)),
    HookInstance("LostFocus", QN_ROUTINE(ewcLostFocus)),
    HookInstance("EnableMenuItems", QN_ROUTINE(ewcEnableMenuItems)),
};

}  // namespace

// The size covers the whole record, the Canvas part included: 116 bytes and a 4-byte pointer make
// 120. A new field alters sizeof here, but the size asserted in the header must be changed with
// it.
constexpr ClassSpec kEmbeddedWindowControlClass =
    ClassSpec("EmbeddedWindowControl", EmbeddedWindowControlClassDefinition,
              sizeof(EmbeddedWindowControlObject))
        .Super(CanvasClassDefinition)
        .Initializer(QN_ROUTINE(EmbeddedWindowControlInitializer))
        .Finalizer(QN_ROUTINE(EmbeddedWindowControlFinalizer))
        .HookInstances(kHooks);

// The spec holds only this function's address, so their mutual reference is no endless call.
ObjectDefinition* EmbeddedWindowControlClassDefinition() {
  return DefinitionOf<kEmbeddedWindowControlClass>();
}
