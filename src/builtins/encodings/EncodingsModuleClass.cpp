// The class description of the Encodings module (the class "_Encodings"),
// bound to the entry points of EncodingsModule.cpp.
#include "builtins/encodings/EncodingsModule.h"
#include "builtins/encodings/EncodingsModuleTable.h"
#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/ClassSpec.h"

namespace {

// One read-only property per encoding; the getter gets the property's index.
constexpr std::array<PropertySpec, kEncodingsPropertyCount> kProperties = [] {
  std::array<PropertySpec, kEncodingsPropertyCount> rows{};
  for (int32_t i = 0; i < kEncodingsPropertyCount; ++i)
    rows[(size_t)i] = Property(kEncodingsProperties[i].name, TextEncodingClassDefinition,
                               QN_ROUTINE(EncodingsGetter))
                          .Parameter(i + 1);
  return rows;
}();

constexpr ParameterSpec kCode[] = {{"encodingCode", gIntegerType}};

constexpr MethodSpec kMethods[] = {
    Function("GetFromCode", TextEncodingClassDefinition, kCode, QN_ROUTINE(EncodingsGetFromCode)),
};

// The global function Encodings.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(GetEncodingsObject)};

}  // namespace

constexpr ClassSpec kEncodingsModule =
    ClassSpec("_Encodings", EncodingsModuleDefinition, sizeof(RuntimeObject))
        .ConsoleSafe()
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* EncodingsModuleDefinition() { return DefinitionOf<kEncodingsModule>(); }
