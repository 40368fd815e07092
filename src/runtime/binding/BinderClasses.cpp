// The descriptions of the binder classes, and the binding layer's classes
// in their registration order (one row of the class library's fourth
// group).
#include "objects/classes/ClassSpec.h"
#include "objects/classes/IntrinsicClassRegistry.h"
#include "runtime/binding/Binders.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// All four bind rows share this list. Both ends are declared as the plain object class, because
// what an end can do is looked up through its interfaces when bind runs, not fixed by the
// parameter type.
constexpr ParameterSpec kSourceAndDest[] = {{"source", ObjectClassDefinition},
                                            {"dest", ObjectClassDefinition}};

// DataChanged is the way back in: the source's receiver list finds it on the binder by name, and
// the routine reads the source again. Without this row the walk would pass the binder over and the
// control would keep the state bind gave it.
constexpr MethodSpec kEnablingMethods[] = {
    Sub("bind", kSourceAndDest, QN_ROUTINE(enablingBinderBind)),
    Sub("DataChanged", QN_ROUTINE(enablingBinderReload)),
};
constexpr MethodSpec kStringMethods[] = {
    Sub("bind", kSourceAndDest, QN_ROUTINE(stringBinderBind)),
    Sub("DataChanged", QN_ROUTINE(stringBinderReload)),
};
// No DataChanged row here or for the list binder: their bind connects source and dest directly, so
// the binder has nothing to reload later.
constexpr MethodSpec kActionMethods[] = {
    Sub("bind", kSourceAndDest, QN_ROUTINE(actionBinderBind)).Flags(kRowConsoleSafe),
};
constexpr MethodSpec kListMethods[] = {
    Sub("bind", kSourceAndDest, QN_ROUTINE(listBinderBind)).Flags(kRowConsoleSafe),
};

// These tables hold getter functions, not definitions, so they can be constants. The string
// binder's table names the same two interfaces in the opposite order.
constexpr DefinitionGetter kReloadingBinder[] = {DataNotificationReceiverInterfaceDefinition,
                                                 BindingInterfaceDefinition};
constexpr DefinitionGetter kStringBinderInterfaces[] = {
    BindingInterfaceDefinition, DataNotificationReceiverInterfaceDefinition};
constexpr DefinitionGetter kBinder[] = {BindingInterfaceDefinition};

}  // namespace

// The four specs share one instance layout and one finalizer: 32 bytes, a 24-byte header and two
// 4-byte weak slots. A binder class with further fields needs its own size here.
constexpr ClassSpec kEnablingBinderClass =
    ClassSpec("enablingBinder", EnablingBinderClassDefinition, sizeof(BinderObject))
        .Methods(kEnablingMethods)
        .Finalizer(QN_ROUTINE(BinderFinalizer))
        .Interfaces(kReloadingBinder);
constexpr ClassSpec kActionBinderClass =
    ClassSpec("actionBinder", ActionBinderClassDefinition, sizeof(BinderObject))
        .Methods(kActionMethods)
        .Finalizer(QN_ROUTINE(BinderFinalizer))
        .Interfaces(kBinder);
constexpr ClassSpec kStringBinderClass =
    ClassSpec("stringBinder", StringBinderClassDefinition, sizeof(BinderObject))
        .Methods(kStringMethods)
        .Finalizer(QN_ROUTINE(BinderFinalizer))
        .Interfaces(kStringBinderInterfaces);
constexpr ClassSpec kListBinderClass =
    ClassSpec("listBinder", ListBinderClassDefinition, sizeof(BinderObject))
        .Methods(kListMethods)
        .Finalizer(QN_ROUTINE(BinderFinalizer))
        .Interfaces(kBinder);

ObjectDefinition* EnablingBinderClassDefinition() { return DefinitionOf<kEnablingBinderClass>(); }
ObjectDefinition* ActionBinderClassDefinition() { return DefinitionOf<kActionBinderClass>(); }
ObjectDefinition* StringBinderClassDefinition() { return DefinitionOf<kStringBinderClass>(); }
ObjectDefinition* ListBinderClassDefinition() { return DefinitionOf<kListBinderClass>(); }

namespace {

// Registration follows this order, which differs from the order of the declarations in the
// headers. A class that is described but has no row here is not registered by
// BindingRegisterClasses.
constexpr const ClassSpec* kBindingClassRows[] = {
    &kStringProviderInterface,
    &kBooleanProviderInterface,
    &kStringInterface,
    &kListInterface,
    &kDataAvailableProviderInterface,
    &kDataNotifierInterface,
    &kDataNotificationReceiverInterface,
    &kListSelectionNotifierInterface,
    &kListSelectionNotificationReceiverInterface,
    &kListDataProviderInterface,
    &kListDataNotifierInterface,
    &kListDataNotificationReceiverInterface,
    &kTupleInterface,
    &kActionSourceInterface,
    &kActionNotificationReceiverInterface,
    &kBindingInterface,
    &kEnablingBinderClass,
    &kActionBinderClass,
    &kStringBinderClass,
    &kListBinderClass,
    &kBindingPartInterface,
};

}  // namespace

constexpr ClassSpecList kBindingClasses = kBindingClassRows;

// Asking each spec for its definition goes through the getter the spec names, so spec and getter
// must name each other.
void BindingRegisterClasses() {
  for (const ClassSpec* spec : kBindingClasses) RegisterIntrinsicClass(spec->definition());
}
