// The class descriptions of the CheckBox and of its action objects.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/checkbox/CheckBox.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// The add and remove methods both use this row, so their signatures cannot drift apart.
constexpr ParameterSpec kDataReceiver[] = {
    {"receiver", DataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kValue[] = {{"value", gBooleanType}};
// checkBoxGetBoundPart compares the name with "getCheckedAction" and "getUncheckedAction"; another
// name gives a null object.
constexpr ParameterSpec kPartName[] = {{"v", gStringType}};
constexpr ParameterSpec kReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};

// Value and State run the same two routines on the same byte, so a write to one is read back
// through the other. With a pane, a write goes through the pane first, and a changed value raises
// Action under either name.
constexpr PropertySpec kOwnProperties[] = {
    Property("Caption", gStringType, QN_ROUTINE(checkBoxTitleGetter),
             QN_ROUTINE(checkBoxTitleSetter)),
    Property("Value", gBooleanType, QN_ROUTINE(checkBoxValueGetter),
             QN_ROUTINE(checkBoxValueSetter)),
    Property("State", gBooleanType, QN_ROUTINE(checkBoxValueGetter),
             QN_ROUTINE(checkBoxValueSetter)),
};
// DataField is read by the general stringGetter, which finds the string by the offset given as the
// row's parameter; offsetof keeps that right if the record changes. Its setter ignores the
// parameter, as it has to rebind the pane as well as store the name.
constexpr PropertySpec kDataProperties[] = {
    Property("DataSource", gStringType, QN_ROUTINE(CheckBoxDataSourceGetter),
             QN_ROUTINE(CheckBoxDataSourceSetter)),
    Property("DataField", gStringType, QN_ROUTINE(stringGetter),
             QN_ROUTINE(CheckBoxDataFieldSetter))
        .Parameter((int32_t)offsetof(CheckBoxObject, dataField)),
};
// The font rows are shared between classes and know no record of their own, so they need the place
// of the font group within CheckBoxObject.
constexpr auto kProperties = JoinRows(
    JoinRows(kOwnProperties,
             FontGroupProperties(QN_FONT_GROUP_NAMES("checkBox"), offsetof(CheckBoxObject, font))),
    kDataProperties);

// getBoolean and setBoolean end in the Value accessors, so a change made through binding raises
// the same notifications as one made in code.
constexpr MethodSpec kMethods[] = {
    Function("getBoolean", gBooleanType, QN_ROUTINE(checkBoxGetBoolean)),
    Sub("setBoolean", kValue, QN_ROUTINE(checkBoxSetBoolean)),
    Sub("addDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(checkBoxAddDataNotificationReceiver)),
    Sub("removeDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(checkBoxRemoveDataNotificationReceiver)),
    Function("getBoundPart", ObjectClassDefinition, kPartName, QN_ROUTINE(checkBoxGetBoundPart)),
};

// These are the very objects the router raises, so an event's name and signature are declared
// once, in CheckBox.h.
EventDecl* const kEvents[] = {&CheckBoxActionEvent, &CheckBoxMouseDownEvent,
                              &CheckBoxMouseUpEvent, &CheckBoxGotFocusEvent,
                              &CheckBoxLostFocusEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(CheckBoxCreatePane)),
};

constexpr DefinitionGetter kInterfaces[] = {BooleanProviderInterfaceDefinition,
                                            DataNotifierInterfaceDefinition,
                                            BindingPartInterfaceDefinition};

// Both routines go through the action object to the list in its box. A receiver added through one
// "checked" action can therefore be removed through another, and it stays registered after the
// action object is gone.
constexpr MethodSpec kActionMethods[] = {
    Sub("addActionNotificationReceiver", kReceiver, QN_ROUTINE(cbaAddActionNotificationReceiver)),
    Sub("removeActionNotificationReceiver", kReceiver,
        QN_ROUTINE(cbaRemoveActionNotificationReceiver)),
};

constexpr DefinitionGetter kActionInterfaces[] = {ActionSourceInterfaceDefinition};

}  // namespace

// The extern declaration in CheckBox.h gives this constant external linkage; constexpr alone would
// keep it local to this file.
constexpr ClassSpec kCheckBoxClass =
    ClassSpec("CheckBox", CheckBoxClassDefinition, sizeof(CheckBoxObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(checkBoxDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The finalizer gives back the lock that NewAction took on the box, so a box cannot be finalized
// while one of its action objects lives.
constexpr ClassSpec kCheckBoxActionClass =
    ClassSpec("Sys$CheckBoxAction", CheckBoxActionClassDefinition, sizeof(CheckBoxActionObject))
        .Finalizer(QN_ROUTINE(checkBoxActionDestructor))
        .Methods(kActionMethods)
        .Interfaces(kActionInterfaces);

ObjectDefinition* CheckBoxClassDefinition() { return DefinitionOf<kCheckBoxClass>(); }
ObjectDefinition* CheckBoxActionClassDefinition() { return DefinitionOf<kCheckBoxActionClass>(); }
