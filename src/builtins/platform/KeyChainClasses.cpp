// The class descriptions of KeyChain and KeyChainItem, inert on this
// platform, bound to the stubs of InertPlatform.cpp.
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Both classes belong to another platform.
constexpr uint32_t kKeyChainTargets = ~0x8u;

// The item type is given by its getter, which is defined at the end of this file; the header's
// declaration is enough here.
constexpr ParameterSpec kAddPassword[] = {{"KCItem", KeyChainItemClassDefinition},
                                          {"Password", gStringType}};
constexpr ParameterSpec kFindPassword[] = {{"KCItem", KeyChainItemClassDefinition}};

// Never set: reads 0.
constexpr PropertySpec kHandle =
    FieldProperty("Handle", gIntegerType, offsetof(InertHandleObject, value)).ReadOnly();

// Both classes can share the kHandle row because their instances have the same InertHandleObject
// layout.
constexpr PropertySpec kKeyChainProperties[] = {kHandle};

// Unlock, Lock and AddPassword do nothing, and FindPassword answers nil, also for an item just
// added.
constexpr MethodSpec kKeyChainMethods[] = {
    Sub("Unlock", QN_ROUTINE(KeyChainUnlock)),
    Sub("Lock", QN_ROUTINE(KeyChainLock)),
    Sub("AddPassword", kAddPassword, QN_ROUTINE(KeyChainAddPassword)),
    Function("FindPassword", gStringType, kFindPassword, QN_ROUTINE(KeyChainFindPassword)),
};

// The System module's default key chain and their count.
constexpr Routine kKeyChainEntryPoints[] = {QN_ROUTINE(systemGetDefaultKeyChain),
                                            QN_ROUTINE(systemSetDefaultKeyChain),
                                            QN_ROUTINE(systemGetKeyChainCount)};

// An attribute of the item by its number.
constexpr PropertySpec Attribute(const char* name, int32_t number) {
  // One getter and one setter serve all the attributes, and the number in the row tells them
  // apart. The stubs ignore it, so each attribute reads nil.
  return Property(name, gStringType, QN_ROUTINE(KeyChainItemAttributeGetter),
                  QN_ROUTINE(KeyChainItemAttributeSetter))
      .Parameter(number);
}

// The numbers run from 0 to 4 and must stay distinct, as nothing else but the name separates the
// rows.
constexpr PropertySpec kItemProperties[] = {
    kHandle,
    Attribute("Description", 0),
    Attribute("Comment", 1),
    Attribute("Label", 2),
    Attribute("ServiceName", 3),
    Attribute("AccountName", 4),
};

constexpr MethodSpec kItemMethods[] = {Sub("Delete", QN_ROUTINE(KeyChainItemDelete))};

}  // namespace

// The size makes room for Handle behind the header. The System module's routines are attached
// here, not to KeyChainItem.
constexpr ClassSpec kKeyChainClass =
    ClassSpec("KeyChain", KeyChainClassDefinition, sizeof(InertHandleObject))
        .ConsoleSafe()
        .TargetMask(kKeyChainTargets)
        .Initializer(QN_ROUTINE(KeyChainConstructor))
        .Properties(kKeyChainProperties)
        .Methods(kKeyChainMethods)
        .EntryPoints(kKeyChainEntryPoints);

// Same size and target mask as KeyChain, but with a finalizer too, an empty stub like the
// initializer.
constexpr ClassSpec kKeyChainItemClass =
    ClassSpec("KeyChainItem", KeyChainItemClassDefinition, sizeof(InertHandleObject))
        .ConsoleSafe()
        .TargetMask(kKeyChainTargets)
        .Initializer(QN_ROUTINE(KeyChainItemConstructor))
        .Finalizer(QN_ROUTINE(KeyChainItemDestructor))
        .Properties(kItemProperties)
        .Methods(kItemMethods);

ObjectDefinition* KeyChainClassDefinition() { return DefinitionOf<kKeyChainClass>(); }
ObjectDefinition* KeyChainItemClassDefinition() { return DefinitionOf<kKeyChainItemClass>(); }
