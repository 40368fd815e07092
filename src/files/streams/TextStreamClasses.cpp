// The class descriptions of TextInputStream and TextOutputStream, bound to
// the entry points of TextInputStream.cpp and TextOutputStream.cpp.
#include "builtins/encodings/TextEncoding.h"
#include "files/streams/TextInputStream.h"
#include "files/streams/TextOutputStream.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/app/ApplicationInterfaces.h"

namespace {

// Used by ReadLine and ReadAll; when the encoding arrives as null, they use the stream's Encoding
// property.
constexpr ParameterSpec kEncoding[] = {Optional("encoding", TextEncodingClassDefinition)};
// A Count of zero or less yields a null string and leaves the position alone.
constexpr ParameterSpec kRead[] = {{"Count", gIntegerType},
                                   Optional("encoding", TextEncodingClassDefinition)};

// Encoding is bound straight to the field, which the reads consult on each call, so a new value
// applies from the next read. PositionB allows for buffered bytes: with the byte stream at 1024,
// 1024 bytes in the buffer and 10 of them consumed, it answers 1024 - 1024 + 10 = 10.
constexpr PropertySpec kInputProperties[] = {
    FieldProperty("Encoding", TextEncodingClassDefinition,
                  offsetof(TextInputStreamObject, encoding)),
    Property("PositionB", gIntegerType, QN_ROUTINE(TextInputStreamGetPosition),
             QN_ROUTINE(TextInputStreamSetPosition)),
    Property("LastErrorCode", gIntegerType, QN_ROUTINE(TextInputStreamLastErrorGetter)),
};

// ReadError still answers after Close, from the error saved in the object.
constexpr MethodSpec kInputMethods[] = {
    Function("Read", gStringType, kRead, QN_ROUTINE(TextInputStreamRead)),
    Function("ReadLine", gStringType, kEncoding, QN_ROUTINE(TextInputStreamReadLine)),
    Function("ReadAll", gStringType, kEncoding, QN_ROUTINE(TextInputStreamReadAll)),
    Sub("Close", QN_ROUTINE(TextInputStreamClose)),
    Function("EOF", gBooleanType, QN_ROUTINE(TextInputStreamEOF)),
    Function("ReadError", gBooleanType, QN_ROUTINE(TextInputStreamLastErrorGetter)),
};
constexpr DefinitionGetter kReadable[] = {ReadableInterfaceDefinition};

// WriteLine with a null or empty Line still writes the line ending; Write then writes nothing.
constexpr ParameterSpec kLine[] = {Optional("Line", gStringType)};

// WriteLine looks at the Delimiter field on each call, so a change applies from the next line, and
// emptying it brings back the platform ending.
constexpr PropertySpec kOutputProperties[] = {
    FieldProperty("Delimiter", gStringType, offsetof(TextOutputStreamObject, delimiter)),
    Property("LastErrorCode", gIntegerType, QN_ROUTINE(TextOutputStreamLastErrorGetter)),
};

constexpr MethodSpec kOutputMethods[] = {
    Sub("WriteLine", kLine, QN_ROUTINE(TextOutputStreamWriteLine)),
    Sub("Write", kLine, QN_ROUTINE(TextOutputStreamWrite)),
    Sub("Close", QN_ROUTINE(TextOutputStreamClose)),
    Sub("Flush", QN_ROUTINE(TextOutputStreamFlush)),
    Function("WriteError", gBooleanType, QN_ROUTINE(TextOutputStreamLastErrorGetter)),
};
constexpr DefinitionGetter kWriteable[] = {WriteableInterfaceDefinition};

}  // namespace

// The size includes the 1024-byte read buffer, which lives inside the object. The initializer sets
// Encoding to UTF-8; the finalizer closes the stream if that is still to be done, then releases
// the encoding.
constexpr ClassSpec kTextInputStreamClass =
    ClassSpec("TextInputStream", TextInputStreamClassDefinition, sizeof(TextInputStreamObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(TextInputStreamInitializer))
        .Finalizer(QN_ROUTINE(TextInputStreamDestructor))
        .Properties(kInputProperties)
        .Methods(kInputMethods)
        .Interfaces(kReadable);

// The finalizer runs the same close as the Close method, then releases the Delimiter string.
constexpr ClassSpec kTextOutputStreamClass =
    ClassSpec("TextOutputStream", TextOutputStreamClassDefinition, sizeof(TextOutputStreamObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(TextOutputStreamInitializer))
        .Finalizer(QN_ROUTINE(TextOutputStreamDestructor))
        .Properties(kOutputProperties)
        .Methods(kOutputMethods)
        .Interfaces(kWriteable);

// TextInputStreamNew makes its objects from this definition.
ObjectDefinition* TextInputStreamClassDefinition() {
  return DefinitionOf<kTextInputStreamClass>();
}

ObjectDefinition* TextOutputStreamClassDefinition() {
  return DefinitionOf<kTextOutputStreamClass>();
}
