// The class descriptions of ListColumn and of the Listbox's bound parts:
// listSelectionProvider, Sys$ListboxAction and listColumnValueProvider.
#include "listbox/class/ListboxBinding.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// The rows of a kind share their accessors; the parameter picks the
// width (0), the minimum (1) or the maximum (2).
constexpr PropertySpec kListColumnProperties[] = {
    Property("UserResizable", gBooleanType, QN_ROUTINE(listColUserResizableGetter),
             QN_ROUTINE(listColUserResizableSetter)),
    Property("WidthExpression", gStringType, QN_ROUTINE(listColWidthExpressionGetter),
             QN_ROUTINE(listColWidthExpressionSetter))
        .Parameter(0),
    Property("MinWidthExpression", gStringType, QN_ROUTINE(listColWidthExpressionGetter),
             QN_ROUTINE(listColWidthExpressionSetter))
        .Parameter(1),
    Property("MaxWidthExpression", gStringType, QN_ROUTINE(listColWidthExpressionGetter),
             QN_ROUTINE(listColWidthExpressionSetter))
        .Parameter(2),
    Property("WidthActual", gIntegerType, QN_ROUTINE(listColWidthActualGetter),
             QN_ROUTINE(listColWidthActualSetter))
        .Parameter(0),
    Property("MinWidthActual", gIntegerType, QN_ROUTINE(listColWidthActualGetter),
             QN_ROUTINE(listColWidthActualSetter))
        .Parameter(1),
    Property("MaxWidthActual", gIntegerType, QN_ROUTINE(listColWidthActualGetter),
             QN_ROUTINE(listColWidthActualSetter))
        .Parameter(2),
};

// Both providers use this row, for adding and for removing, so their receivers have the same type.
// That type is an interface given by its definition getter, not a concrete class.
constexpr ParameterSpec kDataReceiver[] = {
    {"receiver", DataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kActionReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kValue[] = {{"value", gBooleanType}};
constexpr ParameterSpec kStr[] = {{"Str", gStringType}};

// The routine behind a row takes the part first and then the row's parameters in order:
// setBoolean(value) ends in listSelectionSetBoolean(part, value). A parameter added here has to be
// added to the routine too.
constexpr MethodSpec kSelectionMethods[] = {
    Sub("addDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(listSelectionAddDataNotificationReceiver)),
    Sub("removeDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(listSelectionRemoveDataNotificationReceiver)),
    Function("getBoolean", gBooleanType, QN_ROUTINE(listSelectionGetBoolean)),
    Sub("setBoolean", kValue, QN_ROUTINE(listSelectionSetBoolean)),
    Sub("selectionChanging", QN_ROUTINE(listSelectionChanging)),
    Sub("selectionChanged", QN_ROUTINE(listSelectionChanged)),
};
// The rows above serve two directions: selectionChanging and selectionChanged are what the list
// calls on the part, while getBoolean and the add and remove methods are for those who listen to
// it.
constexpr DefinitionGetter kSelectionInterfaces[] = {
    BooleanProviderInterfaceDefinition, DataNotifierInterfaceDefinition,
    ListSelectionNotificationReceiverInterfaceDefinition};

// One class stands behind both focus actions, so these two routines serve either; the kind field
// in the object, 1 or 0, tells which one it is.
constexpr MethodSpec kActionMethods[] = {
    Sub("addActionNotificationReceiver", kActionReceiver,
        QN_ROUTINE(lbaAddActionNotificationReceiver)),
    Sub("removeActionNotificationReceiver", kActionReceiver,
        QN_ROUTINE(lbaRemoveActionNotificationReceiver)),
};
constexpr DefinitionGetter kActionInterfaces[] = {ActionSourceInterfaceDefinition};

constexpr MethodSpec kValueMethods[] = {
    Function("getString", gStringType, QN_ROUTINE(lcvpGetString)),
    Sub("setString", kStr, QN_ROUTINE(lcvpSetString)),
    Sub("addDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(lcvpAddDataNotificationReceiver)),
    Sub("removeDataNotificationReceiver", kDataReceiver,
        QN_ROUTINE(lcvpRemoveDataNotificationReceiver)),
    Sub("selectionChanging", QN_ROUTINE(lcvpSelectionChanging)),
    Sub("selectionChanged", QN_ROUTINE(lcvpSelectionChanged)),
    Function("dataAvailable", gBooleanType, QN_ROUTINE(lcvpDataAvailable)),
};
// StringInterface stands beside StringProviderInterface, so the part can be passed where either of
// them is asked for; getString and setString are the only string methods in the table.
constexpr DefinitionGetter kValueInterfaces[] = {
    ListSelectionNotificationReceiverInterfaceDefinition, StringProviderInterfaceDefinition,
    StringInterfaceDefinition, DataNotifierInterfaceDefinition,
    DataAvailableProviderInterfaceDefinition};

}  // namespace

// The Parameter of a property row arrives as the accessors' second argument: reading
// MinWidthActual calls listColWidthActualGetter(column, 1). UserResizable sets none, and its
// accessors leave that argument unnamed.
constexpr ClassSpec kListColumnClass =
    ClassSpec("ListColumn", ListColumnClassDefinition, sizeof(ListColumnObject))
        .NoSuper()
        .Initializer(QN_ROUTINE(RuntimeListColumnConstructor))
        .Finalizer(QN_ROUTINE(RuntimeListColumnDestructor))
        .Properties(kListColumnProperties);

// No Initializer is named, so the list field has to be filled in by the code that makes the part.
// The finalizer is the counterpart: the list stays locked until it runs.
constexpr ClassSpec kListSelectionProviderClass =
    ClassSpec("listSelectionProvider", ListSelectionProviderClassDefinition,
              sizeof(ListSelectionProviderObject))
        .NoSuper()
        .Finalizer(QN_ROUTINE(listSelectionProviderDestructor))
        .Methods(kSelectionMethods)
        .Interfaces(kSelectionInterfaces);

constexpr ClassSpec kListboxActionClass =
    ClassSpec("Sys$ListboxAction", ListboxActionClassDefinition, sizeof(ListboxActionObject))
        .NoSuper()
        .Finalizer(QN_ROUTINE(listboxActionDestructor))
        .Methods(kActionMethods)
        .Interfaces(kActionInterfaces);

// The finalizer has more to let go of here than the list: the receivers array holds locked objects
// as well.
constexpr ClassSpec kListColumnValueProviderClass =
    ClassSpec("listColumnValueProvider", ListColumnValueProviderClassDefinition,
              sizeof(ListColumnValueProviderObject))
        .NoSuper()
        .Finalizer(QN_ROUTINE(listColumnValueProviderDestructor))
        .Methods(kValueMethods)
        .Interfaces(kValueInterfaces);

// Spec and getter name each other: the spec carries this function, and the function asks for the
// definition of the spec. The header declares both beforehand, which makes the circle possible.
// The Listbox's Column member uses this getter as its type.
ObjectDefinition* ListColumnClassDefinition() { return DefinitionOf<kListColumnClass>(); }
ObjectDefinition* ListSelectionProviderClassDefinition() {
  return DefinitionOf<kListSelectionProviderClass>();
}
ObjectDefinition* ListboxActionClassDefinition() { return DefinitionOf<kListboxActionClass>(); }
ObjectDefinition* ListColumnValueProviderClassDefinition() {
  return DefinitionOf<kListColumnValueProviderClass>();
}
