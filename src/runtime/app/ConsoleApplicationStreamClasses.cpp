// The class descriptions of StandardInputStream and StandardOutputStream,
// bound to the entry points of ConsoleApplicationStreams.cpp.
#include "objects/classes/ClassSpec.h"
#include "runtime/app/ApplicationInterfaces.h"
#include "runtime/app/ConsoleApplicationStreams.h"

namespace {

// The optional Encoding is accepted, but RuntimeStdInputRead does not use it and returns untagged
// bytes.
constexpr ParameterSpec kRead[] = {{"Count", gIntegerType},
                                   Optional("Encoding", ObjectClassDefinition)};
constexpr ParameterSpec kText[] = {{"Data", gStringType}};

// ReadLine returns an empty string both for an empty line and at the end of the input, so a caller
// needs EOF to tell them apart. EOF may wait for the next byte.
constexpr MethodSpec kInputMethods[] = {
    Function("ReadLine", gStringType, QN_ROUTINE(RuntimeStdInputReadLine)),
    Function("Read", gStringType, kRead, QN_ROUTINE(RuntimeStdInputRead)),
    Function("EOF", gBooleanType, QN_ROUTINE(RuntimeStdInputEof)),
    Function("ReadError", gBooleanType, QN_ROUTINE(RuntimeStdInputError)),
    Sub("Operator_Convert", QN_ROUTINE(RuntimeStdInputAsSocket)),
};
// Read and EOF above carry the names that the Readable interface declares; keep them in step with
// it.
constexpr DefinitionGetter kReadable[] = {ReadableInterfaceDefinition};
// Routines called without a stream object, hence listed apart from the methods.
constexpr Routine kInputEntryPoints[] = {QN_ROUTINE(RuntimeConsoleInput),
                                         QN_ROUTINE(RuntimeGetStdIn)};

// Write and WriteLine do nothing on a stream marked closed. They flush every file except stdout,
// so Flush matters mostly there.
constexpr MethodSpec kOutputMethods[] = {
    Sub("WriteLine", kText, QN_ROUTINE(RuntimeStdOutputStreamWriteLine)),
    Sub("Write", kText, QN_ROUTINE(RuntimeStdOutputStreamWrite)),
    Sub("Flush", QN_ROUTINE(RuntimeStdOutFlush)),
    Function("WriteError", gBooleanType, QN_ROUTINE(RuntimeStdOutputError)),
    Sub("Operator_Convert", QN_ROUTINE(RuntimeStdOutputAsSocket)),
};
constexpr DefinitionGetter kWriteable[] = {WriteableInterfaceDefinition};
// Standard output and standard error are two shared instances of this one class, differing in the
// file they hold.
constexpr Routine kOutputEntryPoints[] = {
    QN_ROUTINE(RuntimeConsolePrint), QN_ROUTINE(RuntimeGetStdOut), QN_ROUTINE(RuntimeGetStdErr)};

// Classes of console applications whose members are usable in any
// application.
constexpr ClassSpec StreamClass(const char* name, DefinitionGetter definition) {
  // Both classes use the same instance struct, which lets the stream routines read its fields
  // without knowing the class.
  return ClassSpec(name, definition, sizeof(StandardStreamInstance))
      .ConsoleOnly()
      .RowFlags(kRowConsoleSafe);
}

}  // namespace

constexpr ClassSpec kStandardInputStreamClass =
    StreamClass("StandardInputStream", StandardInputStreamClassDefinition)
        .Methods(kInputMethods)
        .Interfaces(kReadable)
        .EntryPoints(kInputEntryPoints);

constexpr ClassSpec kStandardOutputStreamClass =
    StreamClass("StandardOutputStream", StandardOutputStreamClassDefinition)
        .Methods(kOutputMethods)
        .Interfaces(kWriteable)
        .EntryPoints(kOutputEntryPoints);

// RuntimeGetStdIn creates its shared stream from this definition on first use.
ObjectDefinition* StandardInputStreamClassDefinition() {
  return DefinitionOf<kStandardInputStreamClass>();
}

ObjectDefinition* StandardOutputStreamClassDefinition() {
  return DefinitionOf<kStandardOutputStreamClass>();
}
