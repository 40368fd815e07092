// The class description of RegistryItem: the Windows registry, which this
// platform does not have. Creating one raises RegistryAccessErrorException.
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"

namespace {

// Shorthand for the class's own getter, since Parent, AddFolder, Child and Item are typed as
// RegistryItem itself.
constexpr DefinitionGetter kItem = RegistryItemClassDefinition;

constexpr ParameterSpec kPath[] = {{"Path", gStringType}};
constexpr ParameterSpec kCopy[] = {{"Copy", kItem}};
constexpr ParameterSpec kName[] = {{"Name", gStringType}};
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};

// Without setters these are read-only. Parent and Path read nil, and both counts read -1.
constexpr PropertySpec kProperties[] = {
    Property("Parent", kItem, QN_ROUTINE(RegistryParentGetter)),
    Property("KeyCount", gIntegerType, QN_ROUTINE(RegistryItemKeyCountGetter)),
    Property("FolderCount", gIntegerType, QN_ROUTINE(RegistryItemFolderCountGetter)),
    Property("Path", gStringType, QN_ROUTINE(RegistryItemPathGetter)),
};

// Rows may share a name when their types differ. The two Constructor rows differ in their
// parameter, a path or another item, and both raise. The two Value rows take the same name and
// differ in the type of the value, String or Integer, each with its own getter and setter.
constexpr MethodSpec kMethods[] = {
    Sub("Constructor", kPath, QN_ROUTINE(RegistryItemPathCtor)),
    Sub("Constructor", kCopy, QN_ROUTINE(RegistryItemCopyCtor)),
    Function("AddFolder", kItem, kName, QN_ROUTINE(RegistryItemAddFolder)),
    Sub("Delete", kName, QN_ROUTINE(RegistryItemDelete)),
    Function("Value", gStringType, kName, QN_ROUTINE(RegistryItemValueGetter))
        .Setter(QN_ROUTINE(RegistryItemValueSetter)),
    Function("Value", gIntegerType, kName, QN_ROUTINE(RegistryItemNumValueGetter))
        .Setter(QN_ROUTINE(RegistryItemNumValueSetter)),
    Function("DefaultValue", VariantClassDefinition, QN_ROUTINE(RegistryItemDefaultValueGetter))
        .Setter(QN_ROUTINE(RegistryItemDefaultValueSetter)),
    Function("Child", kItem, kName, QN_ROUTINE(RegistryItemChild)),
    Function("Item", kItem, kIndex, QN_ROUTINE(RegistryItemItem)),
    Function("Name", gStringType, kIndex, QN_ROUTINE(RegistryItemNameGetter)),
    Function("KeyType", gIntegerType, kIndex, QN_ROUTINE(RegistryItemKeyTypeGetter)),
};

// The global function GetApplicationRegistryItem.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeGetDefaultApplicationRegistryItem)};

}  // namespace

// There is no initializer: construction goes through the Constructor rows, which raise. No size is
// given, as the class has no field of its own. The mask ~0x2 is 0xFFFFFFFD, clearing bit 1, where
// the key chain classes clear bit 3.
constexpr ClassSpec kRegistryItemClass =
    ClassSpec("RegistryItem", RegistryItemClassDefinition)
        .ConsoleSafe()
        .TargetMask(~0x2u)
        .Finalizer(QN_ROUTINE(RegistryItemDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The kItem shorthand in the tables above points to this function.
ObjectDefinition* RegistryItemClassDefinition() { return DefinitionOf<kRegistryItemClass>(); }
