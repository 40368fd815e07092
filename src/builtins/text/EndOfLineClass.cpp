// The class description of EndOfLine, bound to the entry points of
// EndOfLine.cpp.
#include "builtins/text/EndOfLine.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kText[] = {{"s", gStringType}};

// The endings of the three platforms; their rows carry a flag of their own.
constexpr uint32_t kEndingFlags = kRowConsoleSafe | kRowRunTimeOnly;

constexpr PropertySpec kProperties[] = {
    Property("Macintosh", gStringType, QN_ROUTINE(getMacEndOfLine)).Flags(kEndingFlags),
    Property("Windows", gStringType, QN_ROUTINE(getWin32EndOfLine)).Flags(kEndingFlags),
    Property("UNIX", gStringType, QN_ROUTINE(getUNIXEndOfLine)).Flags(kEndingFlags),
};

constexpr MethodSpec kMethods[] = {
    Function("Operator_Convert", gStringType, QN_ROUTINE(RuntimeEndOfLine)),
    Function("Operator_Add", gStringType, kText, QN_ROUTINE(RuntimeEndOfLineAdd)),
    Function("Operator_AddRight", gStringType, kText, QN_ROUTINE(RuntimeEndOfLineAddRight)),
    Function("Operator_Compare", gIntegerType, kText, QN_ROUTINE(RuntimeEndOfLineCompare)),
};

// The global functions EndOfLine and ReplaceLineEndings.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeGetEndOfLineObject),
                                    QN_ROUTINE(RuntimeReplaceLineEndings)};

}  // namespace

constexpr ClassSpec kEndOfLineClass =
    ClassSpec("EndOfLine", EndOfLineClassDefinition, sizeof(RuntimeObject))
        .ConsoleSafe()
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* EndOfLineClassDefinition() { return DefinitionOf<kEndOfLineClass>(); }
