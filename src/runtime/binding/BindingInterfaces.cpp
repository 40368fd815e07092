// The descriptions of the data-binding interfaces: operation rows without
// routines (the implementing class supplies them), usable by console
// applications; the few rows that carry no flags say so.
#include "runtime/binding/BindingInterfaces.h"

#include "objects/classes/ClassSpec.h"

namespace {

// The parameter lists come first because the operation rows below refer to them. This one and
// kText are both a single string and differ only in the parameter's name.
constexpr ParameterSpec kString[] = {{"Str", gStringType}};
constexpr ParameterSpec kBoolean[] = {{"value", gBooleanType}};
// Shared by GetRow, getIndString and the inserted and removed row notifications, so a change here
// alters all four signatures.
constexpr ParameterSpec kInteger[] = {{"v", gIntegerType}};
constexpr ParameterSpec kText[] = {{"v", gStringType}};
constexpr ParameterSpec kListData[] = {{"data", ListDataProviderInterfaceDefinition}};
// Parameter types are given as getter functions, which the header declares. A row can therefore
// name an interface whose spec is defined further down, and interfaces can refer to one another in
// any order.
constexpr ParameterSpec kActionReceiver[] = {
    {"receiver", ActionNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kDataReceiver[] = {
    {"receiver", DataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kSelectionReceiver[] = {
    {"receiver", ListSelectionNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kListDataReceiver[] = {
    {"receiver", ListDataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kSourceAndDest[] = {{"source", ObjectClassDefinition},
                                            {"dest", ObjectClassDefinition}};

// The string binder calls this with the object alone and takes over the string it returns. An
// implementation must therefore hand back a reference the caller may release.
constexpr MethodSpec kStringProvider[] = {Function("getString", gStringType, Routine())};
constexpr MethodSpec kStringSetter[] = {Sub("setString", kString, Routine())};
constexpr MethodSpec kList[] = {Sub("BindList", kListData, Routine())};
// The enabling binder uses getBoolean only; a source that lacks it counts as false.
constexpr MethodSpec kBooleanProvider[] = {
    Function("getBoolean", gBooleanType, Routine()),
    Sub("setBoolean", kBoolean, Routine()),
};
// The action binder looks up the add operation by this spelling. A name changed on one side only
// raises no error: the lookup answers null and the binding is skipped.
constexpr MethodSpec kActionSource[] = {
    Sub("addActionNotificationReceiver", kActionReceiver, Routine()),
    Sub("removeActionNotificationReceiver", kActionReceiver, Routine()),
};
// The receiver list calls this with the receiver as its only argument, so the row must stay
// without parameters.
constexpr MethodSpec kActionReceiverRows[] = {Sub("PerformAction", Routine())};
// Optional for a string binder's source: one that does not supply it is treated as having data.
constexpr MethodSpec kDataAvailable[] = {
    Function("dataAvailable", gBooleanType, Routine()).Flags(kRowNoFlags)};
// Binders call remove on the old source and add on the new one, each with the binder as receiver,
// so an implementer needs both for a binder to be moved to another source.
constexpr MethodSpec kDataNotifier[] = {
    Sub("addDataNotificationReceiver", kDataReceiver, Routine()),
    Sub("removeDataNotificationReceiver", kDataReceiver, Routine()),
};
// The receiver list and the binder classes spell this DataChanged. They still meet, because
// operation names are compared without case.
constexpr MethodSpec kDataReceiverRows[] = {Sub("dataChanged", Routine())};
constexpr MethodSpec kSelectionNotifier[] = {
    Sub("addListSelectionNotificationReceiver", kSelectionReceiver, Routine()),
    Sub("removeListSelectionNotificationReceiver", kSelectionReceiver, Routine()),
};
// Neither notification has a parameter, so a receiver that wants to know the selection has to ask
// for it.
constexpr MethodSpec kSelectionReceiverRows[] = {
    Sub("selectionChanging", Routine()),
    Sub("selectionChanged", Routine()),
};
// The binder classes' bind rows have these same two parameters, source first; the two descriptions
// are separate and have to be kept in step.
constexpr MethodSpec kBinding[] = {Sub("bind", kSourceAndDest, Routine()).Flags(kRowNoFlags)};
constexpr MethodSpec kBindingPart[] = {
    Function("getBoundPart", ObjectClassDefinition, kText, Routine())};
// A list is read in two steps: GetCount for the number of rows, then GetRow for one row as a
// tuple, whose fields are read as text through getIndString.
constexpr MethodSpec kListDataProvider[] = {
    Function("GetCount", gIntegerType, Routine()),
    Function("GetRow", TupleInterfaceDefinition, kInteger, Routine()),
};
constexpr MethodSpec kListDataNotifier[] = {
    Sub("addListDataNotificationReceiver", kListDataReceiver, Routine()),
    Sub("removeListDataNotificationReceiver", kListDataReceiver, Routine()),
};
// The first two tell which row was affected by its number; the reload carries no number and so
// speaks for the list as a whole. ReceiverListListDataReload calls it by name.
constexpr MethodSpec kListDataReceiverRows[] = {
    Sub("listDataInsertedRow", kInteger, Routine()),
    Sub("listDataRemovedRow", kInteger, Routine()),
    Sub("listDataReload", Routine()).Flags(kRowNoFlags),
};
constexpr MethodSpec kTuple[] = {
    Function("FieldCount", gIntegerType, Routine()),
    Function("getIndString", gStringType, kInteger, Routine()),
};

// Each interface in this layer is built here, so the console-safe mark is set in one place and
// cannot be left off a single interface.
constexpr ClassSpec BindingInterface(const char* name, DefinitionGetter getter,
                                     Rows<MethodSpec> methods) {
  return Interface(name, getter).ConsoleSafe().Methods(methods);
}

}  // namespace

// The quoted text is the interface's own name and its capitals vary from one interface to the
// next. The binders do not look interfaces up by it: they pass the definition from the getter.
constexpr ClassSpec kStringProviderInterface =
    BindingInterface("StringProvider", StringProviderInterfaceDefinition, kStringProvider);
constexpr ClassSpec kStringInterface =
    BindingInterface("StringInterface", StringInterfaceDefinition, kStringSetter);
constexpr ClassSpec kListInterface =
    BindingInterface("ListInterface", ListInterfaceDefinition, kList);
constexpr ClassSpec kBooleanProviderInterface =
    BindingInterface("BooleanProvider", BooleanProviderInterfaceDefinition, kBooleanProvider);
constexpr ClassSpec kActionSourceInterface =
    BindingInterface("actionSource", ActionSourceInterfaceDefinition, kActionSource);
constexpr ClassSpec kActionNotificationReceiverInterface =
    BindingInterface("actionNotificationReceiver", ActionNotificationReceiverInterfaceDefinition,
                     kActionReceiverRows);
constexpr ClassSpec kDataAvailableProviderInterface = BindingInterface(
    "DataAvailableProvider", DataAvailableProviderInterfaceDefinition, kDataAvailable);
constexpr ClassSpec kDataNotifierInterface =
    BindingInterface("dataNotifier", DataNotifierInterfaceDefinition, kDataNotifier);
constexpr ClassSpec kDataNotificationReceiverInterface =
    BindingInterface("dataNotificationReceiver", DataNotificationReceiverInterfaceDefinition,
                     kDataReceiverRows);
constexpr ClassSpec kListSelectionNotifierInterface = BindingInterface(
    "listSelectionNotifier", ListSelectionNotifierInterfaceDefinition, kSelectionNotifier);
constexpr ClassSpec kListSelectionNotificationReceiverInterface =
    BindingInterface("listSelectionNotificationReceiver",
                     ListSelectionNotificationReceiverInterfaceDefinition, kSelectionReceiverRows);
constexpr ClassSpec kBindingInterface =
    BindingInterface("bindingInterface", BindingInterfaceDefinition, kBinding);
constexpr ClassSpec kBindingPartInterface =
    BindingInterface("bindingPartInterface", BindingPartInterfaceDefinition, kBindingPart);
constexpr ClassSpec kListDataProviderInterface =
    BindingInterface("listDataProvider", ListDataProviderInterfaceDefinition, kListDataProvider);
constexpr ClassSpec kListDataNotifierInterface =
    BindingInterface("listDataNotifier", ListDataNotifierInterfaceDefinition, kListDataNotifier);
constexpr ClassSpec kListDataNotificationReceiverInterface =
    BindingInterface("listDataNotificationReceiver",
                     ListDataNotificationReceiverInterfaceDefinition, kListDataReceiverRows);
constexpr ClassSpec kTupleInterface =
    BindingInterface("tupleInterface", TupleInterfaceDefinition, kTuple);

// Each getter answers the definition made from one spec, and that spec names the getter in turn.
// The pair must match: a getter that named another spec would make registration and every lookup
// through it use the wrong interface.
ObjectDefinition* StringProviderInterfaceDefinition() {
  return DefinitionOf<kStringProviderInterface>();
}
ObjectDefinition* StringInterfaceDefinition() { return DefinitionOf<kStringInterface>(); }
ObjectDefinition* ListInterfaceDefinition() { return DefinitionOf<kListInterface>(); }
ObjectDefinition* BooleanProviderInterfaceDefinition() {
  return DefinitionOf<kBooleanProviderInterface>();
}
ObjectDefinition* ActionSourceInterfaceDefinition() {
  return DefinitionOf<kActionSourceInterface>();
}
ObjectDefinition* ActionNotificationReceiverInterfaceDefinition() {
  return DefinitionOf<kActionNotificationReceiverInterface>();
}
ObjectDefinition* DataAvailableProviderInterfaceDefinition() {
  return DefinitionOf<kDataAvailableProviderInterface>();
}
ObjectDefinition* DataNotifierInterfaceDefinition() {
  return DefinitionOf<kDataNotifierInterface>();
}
ObjectDefinition* DataNotificationReceiverInterfaceDefinition() {
  return DefinitionOf<kDataNotificationReceiverInterface>();
}
ObjectDefinition* ListSelectionNotifierInterfaceDefinition() {
  return DefinitionOf<kListSelectionNotifierInterface>();
}
ObjectDefinition* ListSelectionNotificationReceiverInterfaceDefinition() {
  return DefinitionOf<kListSelectionNotificationReceiverInterface>();
}
ObjectDefinition* BindingInterfaceDefinition() { return DefinitionOf<kBindingInterface>(); }
ObjectDefinition* BindingPartInterfaceDefinition() {
  return DefinitionOf<kBindingPartInterface>();
}
ObjectDefinition* ListDataProviderInterfaceDefinition() {
  return DefinitionOf<kListDataProviderInterface>();
}
ObjectDefinition* ListDataNotifierInterfaceDefinition() {
  return DefinitionOf<kListDataNotifierInterface>();
}
ObjectDefinition* ListDataNotificationReceiverInterfaceDefinition() {
  return DefinitionOf<kListDataNotificationReceiverInterface>();
}
ObjectDefinition* TupleInterfaceDefinition() { return DefinitionOf<kTupleInterface>(); }
