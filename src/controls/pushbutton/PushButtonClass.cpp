// The class description of the PushButton.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/pushbutton/PushButton.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Describes the PushButton to the object system: its tables of properties, methods, events, hooks
// and interfaces are joined to RectControl's class by the spec at the end, from which the
// definition getter makes the class definition. Each row pairs a name with the routine in
// PushButton.cpp, or the font group's, that serves it.
constexpr ParameterSpec kReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};

constexpr PropertySpec kOwnProperties[] = {
    Property("Caption", gStringType, QN_ROUTINE(pushButtonTitleGetter),
             QN_ROUTINE(pushButtonTitleSetter)),
    Property("Default", gBooleanType, QN_ROUTINE(pushButtonDefaultGetter),
             QN_ROUTINE(pushButtonDefaultSetter)),
    Property("Cancel", gBooleanType, QN_ROUTINE(pushButtonCancelGetter),
             QN_ROUTINE(pushButtonCancelSetter)),
};
// The font rows are built from the group's offset in PushButtonObject, so they follow the field if
// the record changes.
constexpr auto kProperties = JoinRows(
    kOwnProperties,
    FontGroupProperties(QN_FONT_GROUP_NAMES("pushButton"), offsetof(PushButtonObject, font)));

constexpr MethodSpec kMethods[] = {
    Sub("addActionNotificationReceiver", kReceiver, QN_ROUTINE(pbAddActionNotificationReceiver)),
    Sub("removeActionNotificationReceiver", kReceiver,
        QN_ROUTINE(pbRemoveActionNotificationReceiver)),
    Sub("Push", QN_ROUTINE(pushButtonPush)),
};

// The router raises these for the pane's reports.
EventDecl* const kEvents[] = {&PushButtonActionEvent, &PushButtonMouseDownEvent,
                              &PushButtonMouseUpEvent, &PushButtonGotFocusEvent,
                              &PushButtonLostFocusEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(PushButtonCreatePane)),
};

// Lists the button as an actionSource, the interface that goes with the two receiver methods
// above.
constexpr DefinitionGetter kInterfaces[] = {ActionSourceInterfaceDefinition};

}  // namespace

constexpr ClassSpec kPushButtonClass =
    ClassSpec("PushButton", PushButtonClassDefinition, sizeof(PushButtonObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(PushButtonDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

ObjectDefinition* PushButtonClassDefinition() { return DefinitionOf<kPushButtonClass>(); }
