// The class description of the ProgressBar.
#include "ui/controlbase/Control.h"
#include "controls/progressbar/ProgressBar.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Ties the property names, the mouse events and the CreatePane hook to the routines behind them,
// and gathers the tables into one class spec that the definition getter turns into the
// ProgressBar's definition.
constexpr PropertySpec kProperties[] = {
    Property("Value", gIntegerType, QN_ROUTINE(progressValueGetter),
             QN_ROUTINE(progressValueSetter)),
    Property("Maximum", gIntegerType, QN_ROUTINE(progressMaximumGetter),
             QN_ROUTINE(progressMaximumSetter)),
};

// These are the same Event objects the pane raises.
EventDecl* const kEvents[] = {&ProgressBarMouseDownEvent, &ProgressBarMouseDragEvent,
                              &ProgressBarMouseUpEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(ProgressBarCreatePane)),
};

}  // namespace

// The size covers the whole ProgressBarObject, which begins with its ControlObject, so the
// inherited fields keep their offsets.
constexpr ClassSpec kProgressBarClass =
    ClassSpec("ProgressBar", ProgressBarClassDefinition, sizeof(ProgressBarObject))
        .Super(RectControlClassDefinition)
        .Properties(kProperties)
        .Events(kEvents)
        .HookInstances(kHooks);

ObjectDefinition* ProgressBarClassDefinition() { return DefinitionOf<kProgressBarClass>(); }
