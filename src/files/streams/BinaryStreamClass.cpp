// The class description of BinaryStream, bound to the entry points of
// BinaryStream.cpp.
#include "builtins/data/MemoryBlock.h"
#include "builtins/encodings/TextEncoding.h"
#include "files/streams/BinaryStream.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/app/ApplicationInterfaces.h"

namespace {

// The parameter lists describe what follows self in the entry points, so order and types must
// match their C signatures.
constexpr ParameterSpec kEncoding[] = {Optional("encoding", TextEncodingClassDefinition)};
// Mirrors BinaryStreamRead(self, count, encoding): Count is required, and only the encoding may be
// left out.
constexpr ParameterSpec kRead[] = {{"Count", gIntegerType},
                                   Optional("encoding", TextEncodingClassDefinition)};
// One list serves WriteByte, WriteShort and WriteLong, since all three entry points take a whole
// int32_t whatever width they write.
constexpr ParameterSpec kInteger[] = {{"value", gIntegerType}};
// WriteSingle shares this with WriteDouble: its entry point also takes a double.
constexpr ParameterSpec kDouble[] = {{"value", gDoubleType}};
constexpr ParameterSpec kBoolean[] = {{"value", gBooleanType}};
constexpr ParameterSpec kString[] = {{"value", gStringType}};
constexpr ParameterSpec kFromString[] = {{"aString", gStringType}};
// The class is given by its getter function rather than by a definition object, which lets the
// table be a compile-time constant.
constexpr ParameterSpec kFromBlock[] = {{"aMemoryBlock", MemoryBlockClassDefinition}};

// LittleEndian has no accessor: it is bound to the byte at its offset in the object, so the
// field's type and this entry must change together. Length and Position go through routines, and
// LastErrorCode is bound to a getter alone.
constexpr PropertySpec kProperties[] = {
    FieldProperty("LittleEndian", gBooleanType, offsetof(BinaryStreamObject, littleEndian)),
    Property("Length", gIntegerType, QN_ROUTINE(BinaryStreamGetLength),
             QN_ROUTINE(BinaryStreamSetLength)),
    Property("Position", gIntegerType, QN_ROUTINE(BinaryStreamGetPosition),
             QN_ROUTINE(BinaryStreamSetPosition)),
    Property("LastErrorCode", gIntegerType, QN_ROUTINE(BinaryStreamLastErrorGetter)),
};

// ReadError and WriteError share the getter of LastErrorCode, so neither tells a failed read from
// a failed write. The two Constructor entries differ only in their parameter type, String or
// MemoryBlock.
constexpr MethodSpec kMethods[] = {
    Function("ReadByte", gIntegerType, QN_ROUTINE(BinaryStreamReadByte)),
    Function("ReadShort", gIntegerType, QN_ROUTINE(BinaryStreamReadShort)),
    Function("ReadLong", gIntegerType, QN_ROUTINE(BinaryStreamReadLong)),
    Function("ReadPString", gStringType, kEncoding, QN_ROUTINE(BinaryStreamReadPString)),
    Function("ReadSingle", gDoubleType, QN_ROUTINE(BinaryStreamReadFloat)),
    Function("ReadDouble", gDoubleType, QN_ROUTINE(BinaryStreamReadDouble)),
    Function("ReadBoolean", gBooleanType, QN_ROUTINE(BinaryStreamReadBoolean)),
    Function("Read", gStringType, kRead, QN_ROUTINE(BinaryStreamRead)),
    Sub("WriteByte", kInteger, QN_ROUTINE(BinaryStreamWriteByte)),
    Sub("WriteShort", kInteger, QN_ROUTINE(BinaryStreamWriteShort)),
    Sub("WriteLong", kInteger, QN_ROUTINE(BinaryStreamWriteLong)),
    Sub("WritePString", kString, QN_ROUTINE(BinaryStreamWritePString)),
    Sub("WriteSingle", kDouble, QN_ROUTINE(BinaryStreamWriteFloat)),
    Sub("WriteDouble", kDouble, QN_ROUTINE(BinaryStreamWriteDouble)),
    Sub("WriteBoolean", kBoolean, QN_ROUTINE(BinaryStreamWriteBoolean)),
    Sub("Write", kString, QN_ROUTINE(BinaryStreamWrite)),
    Sub("Close", QN_ROUTINE(BinaryStreamClose)),
    Sub("Flush", QN_ROUTINE(BinaryStreamFlush)),
    Function("WriteError", gBooleanType, QN_ROUTINE(BinaryStreamLastErrorGetter)),
    Function("EOF", gBooleanType, QN_ROUTINE(BinaryStreamEOF)),
    Function("ReadError", gBooleanType, QN_ROUTINE(BinaryStreamLastErrorGetter)),
    Sub("Constructor", kFromString, QN_ROUTINE(BinaryStringStringCtor)),
    Sub("Constructor", kFromBlock, QN_ROUTINE(BinaryStringMemoryBlockCtor)),
};

constexpr DefinitionGetter kInterfaces[] = {ReadableInterfaceDefinition,
                                            WriteableInterfaceDefinition};

}  // namespace

// The size is that of the whole record, so an instance has room for the fields behind the header.
// A constexpr object would normally be local to its source file; the extern declaration in
// BinaryStream.h makes this one visible elsewhere, so it must stay outside the unnamed namespace.
constexpr ClassSpec kBinaryStreamClass =
    ClassSpec("BinaryStream", BinaryStreamClassDefinition, sizeof(BinaryStreamObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(BinaryStreamInitializer))
        .Finalizer(QN_ROUTINE(BinaryStreamDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Interfaces(kInterfaces);

// The spec itself is the template argument, which gives each class its own instantiation of
// DefinitionOf.
ObjectDefinition* BinaryStreamClassDefinition() { return DefinitionOf<kBinaryStreamClass>(); }
