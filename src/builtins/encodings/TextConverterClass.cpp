// The class description of TextConverter, bound to the entry points of
// TextConverter.cpp.
#include "builtins/encodings/TextConverter.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kConvert[] = {{"text", gStringType}};

constexpr MethodSpec kMethods[] = {
    Function("convert", gStringType, kConvert, QN_ROUTINE(textConverterConvert)),
    Sub("clear", QN_ROUTINE(textConverterClear)),
};

// The global function GetTextConverter.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(getTextConverter)};

}  // namespace

constexpr ClassSpec kTextConverterClass =
    ClassSpec("TextConverter", TextConverterClassDefinition, sizeof(TextConverterObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(textConverterDestructor))
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* TextConverterClassDefinition() { return DefinitionOf<kTextConverterClass>(); }
