// The class descriptions of the interfaces Readable, Writeable and
// _Pollable.
#include "runtime/app/ApplicationInterfaces.h"

#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kRead[] = {
    {"Count", gIntegerType},
    // The text encoding of the result; nil leaves the bytes untagged. Text
    // encodings are objects; the encoding classes type the parameter once
    // they are registered.
    Optional("Encoding", ObjectClassDefinition),
};
constexpr ParameterSpec kWrite[] = {{"Data", gStringType}};

constexpr MethodSpec kReadable[] = {
    Function("Read", gStringType, kRead, Routine()),
    Function("EOF", gBooleanType, Routine()),
};
constexpr MethodSpec kWriteable[] = {Sub("Write", kWrite, Routine())};
constexpr MethodSpec kPollable[] = {Sub("_Poll", Routine())};

}  // namespace

constexpr ClassSpec kReadableInterface =
    Interface("Readable", ReadableInterfaceDefinition).ConsoleSafe().Methods(kReadable);
constexpr ClassSpec kWriteableInterface =
    Interface("Writeable", WriteableInterfaceDefinition).ConsoleSafe().Methods(kWriteable);
constexpr ClassSpec kPollableInterface =
    Interface("_Pollable", PollableInterfaceDefinition).ConsoleSafe().Methods(kPollable);

ObjectDefinition* ReadableInterfaceDefinition() { return DefinitionOf<kReadableInterface>(); }
ObjectDefinition* WriteableInterfaceDefinition() { return DefinitionOf<kWriteableInterface>(); }
ObjectDefinition* PollableInterfaceDefinition() { return DefinitionOf<kPollableInterface>(); }
