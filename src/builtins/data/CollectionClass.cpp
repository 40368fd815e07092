// The class descriptions of Collection and CollectionElement, bound to the
// entry points of Collection.cpp.
#include "builtins/data/Collection.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"

namespace {

// A shorter name for the getter, used wherever a value of any type is passed or returned.
constexpr DefinitionGetter kVariant = VariantClassDefinition;

constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};
constexpr ParameterSpec kKey[] = {{"key", gStringType}};
// The key may be left out of Add; value and key share one entry point either way.
constexpr ParameterSpec kValueKey[] = {{"value", kVariant}, Optional("key", gStringType)};

// Only a getter is bound, so the row offers no way to assign Count.
constexpr PropertySpec kProperties[] = {
    Property("Count", gIntegerType, QN_ROUTINE(collectionCount)),
};

// Item and Remove each come twice: an Integer argument selects the routine that works by position,
// a String the one that works by key.
constexpr MethodSpec kMethods[] = {
    Function("Item", kVariant, kIndex, QN_ROUTINE(collectionIdxItem)),
    Function("Item", kVariant, kKey, QN_ROUTINE(collectionItem)),
    Sub("Add", kValueKey, QN_ROUTINE(collectionAdd)),
    Sub("Remove", kIndex, QN_ROUTINE(collectionIdxRemove)),
    Sub("Remove", kKey, QN_ROUTINE(collectionKeyRemove)),
};

// Not a member of the class, so it is listed apart from the methods.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeLookupCollectionClass)};

}  // namespace

constexpr ClassSpec kCollectionClass =
    ClassSpec("Collection", CollectionClassDefinition, sizeof(CollectionObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(collectionDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// Has no object size, properties, methods or finalizer of its own.
constexpr ClassSpec kCollectionElementClass =
    ClassSpec("CollectionElement", CollectionElementClassDefinition).ConsoleSafe();

ObjectDefinition* CollectionClassDefinition() { return DefinitionOf<kCollectionClass>(); }
ObjectDefinition* CollectionElementClassDefinition() {
  return DefinitionOf<kCollectionElementClass>();
}
