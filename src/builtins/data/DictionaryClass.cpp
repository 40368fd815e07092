// The class description of Dictionary, bound to the entry points of
// Dictionary.cpp.
#include "builtins/data/Dictionary.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"

namespace {

// Holds the getter itself, not its result, so the tables below can be constexpr and no definition
// has to exist while they are set up.
constexpr DefinitionGetter kVariant = VariantClassDefinition;

constexpr ParameterSpec kKey[] = {{"key", kVariant}};
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};
constexpr ParameterSpec kKeyDefault[] = {{"key", kVariant}, {"defaultValue", kVariant}};

constexpr PropertySpec kProperties[] = {
    Property("Count", gIntegerType, QN_ROUTINE(dictionaryCount)),
    Property("BinCount", gIntegerType, QN_ROUTINE(dictionaryGetBins),
             QN_ROUTINE(dictionarySetBins)),
};

// Parameter lists and routine signatures have to agree in order: Lookup's key and defaultValue
// arrive as the second and third arguments of DictionaryLookup, after self. Value is a single
// member with two routines, and its setter receives the new value after the key. A change to a
// list needs the matching change in Dictionary.h.
constexpr MethodSpec kMethods[] = {
    Sub("Clear", QN_ROUTINE(dictionaryRemoveAll)),
    Function("HasKey", gBooleanType, kKey, QN_ROUTINE(dictionaryHasKey)),
    Function("Key", kVariant, kIndex, QN_ROUTINE(dictionaryKey)),
    Sub("Remove", kKey, QN_ROUTINE(dictionaryRemove)),
    Function("Value", kVariant, kKey, QN_ROUTINE(dictionaryValueGetter))
        .Setter(QN_ROUTINE(dictionaryValueSetter)),
    Function("Lookup", kVariant, kKeyDefault, QN_ROUTINE(DictionaryLookup)),
};

// Compiled code reads values by position through dictionaryValueByIndex,
// which the class also adds to the table when it is built.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeLookupDictionaryClass),
                                    QN_ROUTINE(dictionaryValueByIndex)};
constexpr Routine kBuildEntryPoints[] = {QN_ROUTINE(dictionaryValueByIndex)};

}  // namespace

// The extern declaration in Dictionary.h gives this constexpr object external linkage, so other
// files can name it. Its instance size is the 56 bytes asserted there, after which a compiled
// subclass's fields begin.
constexpr ClassSpec kDictionaryClass =
    ClassSpec("Dictionary", DictionaryClassInit, sizeof(DictionaryObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(dictionaryConstructor))
        .Finalizer(QN_ROUTINE(dictionaryDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints)
        .BuildEntryPoints(kBuildEntryPoints);

ObjectDefinition* DictionaryClassInit() { return DefinitionOf<kDictionaryClass>(); }
