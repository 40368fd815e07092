// The class description of TextEncoding, bound to the entry points of
// TextEncoding.cpp.
#include "builtins/encodings/TextEncoding.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kChr[] = {{"codePoint", gIntegerType}};
// The type is named by its definition function, which the header declares, so this table can stand
// before the class spec.
constexpr ParameterSpec kEquals[] = {{"otherEncoding", TextEncodingClassDefinition}};

// Every property is read-only.
constexpr PropertySpec kProperties[] = {
    Property("base", gIntegerType, QN_ROUTINE(textEncodingBaseGetter)),
    Property("variant", gIntegerType, QN_ROUTINE(textEncodingVariantGetter)),
    Property("format", gIntegerType, QN_ROUTINE(textEncodingFormatGetter)),
    Property("internetName", gStringType, QN_ROUTINE(textEncodingInternetName)),
    FieldProperty("code", gIntegerType, offsetof(TextEncodingObject, code)).ReadOnly(),
};

// Equals compares only the code field: objects made with base 0x100 and formats 0 and 1 are equal,
// though their formats differ.
constexpr MethodSpec kMethods[] = {
    Function("Chr", gStringType, kChr, QN_ROUTINE(TextEncodingChr)),
    Function("Equals", gBooleanType, kEquals, QN_ROUTINE(TextEncodingEquals)),
};

// These two map between values and objects, with kEncodingUnknown and null standing for each
// other.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(GetTEObjectFromEncoding),
                                    QN_ROUTINE(GetEncodingFromTEObject)};

}  // namespace

// No finalizer is given, since the fields after the header are plain integers that own nothing.
constexpr ClassSpec kTextEncodingClass =
    ClassSpec("TextEncoding", TextEncodingClassDefinition, sizeof(TextEncodingObject))
        .ConsoleSafe()
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* TextEncodingClassDefinition() { return DefinitionOf<kTextEncodingClass>(); }
