// The class description of MemoryBlock: its two properties, the typed
// accessor pairs and the operators, bound to their entry points.
#include "builtins/data/MemoryBlock.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Holds the getter itself, not its result, so the tables below can name MemoryBlock as a parameter
// and result type while the class is still being described.
constexpr DefinitionGetter kBlock = MemoryBlockClassDefinition;

// These parameter rows are shared, so changing one changes the signature of each method that names
// it. Their order must match the arguments after self in the bound routine: kOffsetLength goes
// with memoryGetString(self, offset, length).
constexpr ParameterSpec kOffset[] = {{"offset", gIntegerType}};
constexpr ParameterSpec kOffsetLength[] = {{"offset", gIntegerType}, {"length", gIntegerType}};
constexpr ParameterSpec kOffsetBits[] = {{"offset", gIntegerType}, {"bits", gIntegerType}};
constexpr ParameterSpec kSize[] = {{"size", gIntegerType}};
constexpr ParameterSpec kLength[] = {{"length", gIntegerType}};
constexpr ParameterSpec kStart[] = {{"start", gIntegerType}};
constexpr ParameterSpec kStartLength[] = {{"start", gIntegerType}, {"length", gIntegerType}};
constexpr ParameterSpec kText[] = {{"value", gStringType}};
constexpr ParameterSpec kAddress[] = {{"value", gPtrType}};
constexpr ParameterSpec kOther[] = {{"other", kBlock}};

// LittleEndian is bound to its field by byte offset, without a routine. Changing it leaves the
// stored bytes alone and changes how the next typed access reads or writes them.
constexpr PropertySpec kProperties[] = {
    FieldProperty("LittleEndian", gBooleanType, offsetof(MemoryBlockObject, littleEndian)),
    Property("Size", gIntegerType, QN_ROUTINE(memoryBlockGetSize),
             QN_ROUTINE(memoryBlockSetSize)),
};

// A typed value at an offset: read, and assigned through the setter.
constexpr MethodSpec Value(const char* name, TypeRef type, Rows<ParameterSpec> parameters,
                           Routine getter, Routine setter) {
  // The setter takes the getter's parameters followed by the new value: memoryGetColor(self,
  // offset, bits) pairs with memorySetColor(self, offset, bits, color). A pair that breaks this
  // order would get its arguments mixed up.
  return Function(name, type, parameters, getter).Setter(setter);
}

// Short and UShort share memorySetShort because storing keeps just the low 16 bits: -1 and 65535
// both write FF FF, and the getters differ in how they widen them. Operator_Convert has four rows:
// the Functions convert to String and Ptr, the Subs convert from them. MidB is overloaded by
// parameter count, MemoryBlockMidB2 taking the start alone and MemoryBlockMidB3 the start and a
// length.
constexpr MethodSpec kMethods[] = {
    Value("Long", gIntegerType, kOffset, QN_ROUTINE(memoryGetLong), QN_ROUTINE(memorySetLong)),
    Value("Ptr", kBlock, kOffset, QN_ROUTINE(memoryGetPtr), QN_ROUTINE(memorySetPtr)),
    Value("Short", gIntegerType, kOffset, QN_ROUTINE(memoryGetShort),
          QN_ROUTINE(memorySetShort)),
    Value("UShort", gIntegerType, kOffset, QN_ROUTINE(memoryGetUShort),
          QN_ROUTINE(memorySetShort)),
    Value("Byte", gIntegerType, kOffset, QN_ROUTINE(memoryGetByte), QN_ROUTINE(memorySetByte)),
    Value("PString", gStringType, kOffset, QN_ROUTINE(memoryGetPString),
          QN_ROUTINE(memorySetPString)),
    Value("CString", gStringType, kOffset, QN_ROUTINE(memoryGetCString),
          QN_ROUTINE(memorySetCString)),
    Value("WString", gStringType, kOffset, QN_ROUTINE(memoryGetWString),
          QN_ROUTINE(memorySetWString)),
    Value("SingleValue", gDoubleType, kOffset, QN_ROUTINE(memoryGetSingle),
          QN_ROUTINE(memorySetSingle)),
    Value("DoubleValue", gDoubleType, kOffset, QN_ROUTINE(memoryGetDouble),
          QN_ROUTINE(memorySetDouble)),
    Value("StringValue", gStringType, kOffsetLength, QN_ROUTINE(memoryGetString),
          QN_ROUTINE(memorySetString)),
    Value("BooleanValue", gBooleanType, kOffset, QN_ROUTINE(memoryGetBoolean),
          QN_ROUTINE(memorySetBoolean)),
    Value("ColorValue", gColorType, kOffsetBits, QN_ROUTINE(memoryGetColor),
          QN_ROUTINE(memorySetColor)),
    Sub("MemoryBlock", kSize, QN_ROUTINE(memoryBlockNewConstructor)),
    Function("Operator_Convert", gStringType, QN_ROUTINE(MemoryBlockToStringOperator)),
    Sub("Operator_Convert", kText, QN_ROUTINE(MemoryBlockFromStringOperator)),
    Function("Operator_Add", kBlock, kOther, QN_ROUTINE(MemoryBlockAddOperator)),
    Function("Operator_Compare", gIntegerType, kOther, QN_ROUTINE(MemoryBlockCompareOperator)),
    Function("Operator_Convert", gPtrType, QN_ROUTINE(memoryBlockGetPtr)),
    Sub("Operator_Convert", kAddress, QN_ROUTINE(ConvertPtrToMemoryBlock)),
    Function("LeftB", kBlock, kLength, QN_ROUTINE(MemoryBlockLeftB)),
    Function("MidB", kBlock, kStart, QN_ROUTINE(MemoryBlockMidB2)),
    Function("MidB", kBlock, kStartLength, QN_ROUTINE(MemoryBlockMidB3)),
    Function("RightB", kBlock, kLength, QN_ROUTINE(MemoryBlockRightB)),
};

// NewMemoryBlock, and the conversion of a foreign address.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(newMemoryBlock), QN_ROUTINE(PtrToMemoryBlock)};

}  // namespace

// The instance size is taken from MemoryBlockObject, so it follows the struct when fields are
// added, as the offsetof in kProperties does.
constexpr ClassSpec kMemoryBlockClass =
    ClassSpec("MemoryBlock", MemoryBlockClassDefinition, sizeof(MemoryBlockObject))
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(MemoryBlockInitializer))
        .Finalizer(QN_ROUTINE(MemoryBlockFinalizer))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The description is a template argument here, which is why it and the tables it refers to must be
// compile-time constants.
ObjectDefinition* MemoryBlockClassDefinition() { return DefinitionOf<kMemoryBlockClass>(); }
