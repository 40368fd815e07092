// The class descriptions of the RadioButton and of its action objects.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/radiobutton/RadioButton.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// The name picks the action: radioGetBoundPart makes an object with checked 1 for
// "getCheckedAction", one with checked 0 for "getUncheckedAction", and returns null for other
// names.
constexpr ParameterSpec kPartName[] = {{"v", gStringType}};
constexpr ParameterSpec kReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};

// While the button has a pane, Value is read from it, since another button of the group may have
// switched this one off; without a pane the stored field answers.
constexpr PropertySpec kOwnProperties[] = {
    Property("Caption", gStringType, QN_ROUTINE(radioTitleGetter), QN_ROUTINE(radioTitleSetter)),
    Property("Value", gBooleanType, QN_ROUTINE(radioValueGetter), QN_ROUTINE(radioValueSetter)),
};
// The shared font rows find their fields through this offset, so they follow the font group if
// RadioButtonObject's layout changes.
constexpr auto kProperties = JoinRows(
    kOwnProperties,
    FontGroupProperties(QN_FONT_GROUP_NAMES("radio"), offsetof(RadioButtonObject, font)));

constexpr MethodSpec kMethods[] = {
    Function("getBoundPart", ObjectClassDefinition, kPartName, QN_ROUTINE(radioGetBoundPart)),
};

// These are the same objects the router raises, so a declaration and its raise cannot drift apart.
EventDecl* const kEvents[] = {&RadioActionEvent, &RadioMouseDownEvent, &RadioMouseUpEvent,
                              &RadioGotFocusEvent, &RadioLostFocusEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(RadioCreatePane)),
};

constexpr DefinitionGetter kInterfaces[] = {BindingPartInterfaceDefinition};

constexpr MethodSpec kActionMethods[] = {
    Sub("addActionNotificationReceiver", kReceiver, QN_ROUTINE(rbaAddActionNotificationReceiver)),
    Sub("removeActionNotificationReceiver", kReceiver,
        QN_ROUTINE(rbaRemoveActionNotificationReceiver)),
};

constexpr DefinitionGetter kActionInterfaces[] = {ActionSourceInterfaceDefinition};

}  // namespace

// RadioButtonObject begins with its ControlObject, which keeps the inherited control fields at the
// front of the instance.
constexpr ClassSpec kRadioButtonClass =
    ClassSpec("RadioButton", RadioButtonClassDefinition, sizeof(RadioButtonObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(radioDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The finalizer gives back the lock NewAction took on the button, so a button outlives its action
// objects.
constexpr ClassSpec kRadioButtonActionClass =
    ClassSpec("Sys$RadioButtonAction", RadioButtonActionClassDefinition,
              sizeof(RadioButtonActionObject))
        .Finalizer(QN_ROUTINE(radioButtonActionDestructor))
        .Methods(kActionMethods)
        .Interfaces(kActionInterfaces);

ObjectDefinition* RadioButtonClassDefinition() { return DefinitionOf<kRadioButtonClass>(); }
ObjectDefinition* RadioButtonActionClassDefinition() {
  return DefinitionOf<kRadioButtonActionClass>();
}
