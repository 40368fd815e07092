// The class definition of MemoryBlock: its two properties, the typed
// accessor pairs and the operators, bound to their entry points.
#include "builtins/MemberRows.h"
#include "builtins/data/MemoryBlock.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

ParameterRecord gOffset[1] = {{"offset", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gOffsetLength[2] = {{"offset", &gIntegerType, 0, 0, 0, {}},
                                    {"length", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gOffsetBits[2] = {{"offset", &gIntegerType, 0, 0, 0, {}},
                                  {"bits", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gSize[1] = {{"size", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gLength[1] = {{"length", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gStart[1] = {{"start", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gStartLength[2] = {{"start", &gIntegerType, 0, 0, 0, {}},
                                   {"length", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gText[1] = {{"value", &gStringType, 0, 0, 0, {}}};
ParameterRecord gAddress[1] = {{"value", &gPtrType, 0, 0, 0, {}}};
ParameterRecord gOther[1] = {{"other", nullptr, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* MemoryBlockClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "MemoryBlock", (int32_t)sizeof(MemoryBlockObject))) return &defn;
  QN_ROUTINE(defn.initializer, MemoryBlockInitializer);
  QN_ROUTINE(defn.finalizer, MemoryBlockFinalizer);

  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "LittleEndian", &gBooleanType, (void*)boolGetter, "boolGetter",
       (void*)boolSetter, "boolSetter", (int32_t)offsetof(MemoryBlockObject, littleEndian), 0},
      {kBuiltinRowFlags, "Size", &gIntegerType, (void*)memoryBlockGetSize, "memoryBlockGetSize",
       (void*)memoryBlockSetSize, "memoryBlockSetSize", 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 2));

  ObjectDefinition* block = &defn;
  gOther[0].type = block;
  const MemberRow methods[] = {
      QN_MEMBER_PAIR("Long", &gIntegerType, gOffset, 1, memoryGetLong, memorySetLong),
      QN_MEMBER_PAIR("Ptr", block, gOffset, 1, memoryGetPtr, memorySetPtr),
      QN_MEMBER_PAIR("Short", &gIntegerType, gOffset, 1, memoryGetShort, memorySetShort),
      QN_MEMBER_PAIR("UShort", &gIntegerType, gOffset, 1, memoryGetUShort, memorySetShort),
      QN_MEMBER_PAIR("Byte", &gIntegerType, gOffset, 1, memoryGetByte, memorySetByte),
      QN_MEMBER_PAIR("PString", &gStringType, gOffset, 1, memoryGetPString, memorySetPString),
      QN_MEMBER_PAIR("CString", &gStringType, gOffset, 1, memoryGetCString, memorySetCString),
      QN_MEMBER_PAIR("WString", &gStringType, gOffset, 1, memoryGetWString, memorySetWString),
      QN_MEMBER_PAIR("SingleValue", &gDoubleType, gOffset, 1, memoryGetSingle, memorySetSingle),
      QN_MEMBER_PAIR("DoubleValue", &gDoubleType, gOffset, 1, memoryGetDouble, memorySetDouble),
      QN_MEMBER_PAIR("StringValue", &gStringType, gOffsetLength, 2, memoryGetString,
                     memorySetString),
      QN_MEMBER_PAIR("BooleanValue", &gBooleanType, gOffset, 1, memoryGetBoolean, memorySetBoolean),
      QN_MEMBER_PAIR("ColorValue", &gColorType, gOffsetBits, 2, memoryGetColor, memorySetColor),
      QN_MEMBER("MemoryBlock", nullptr, gSize, 1, memoryBlockNewConstructor),
      QN_MEMBER("Operator_Convert", &gStringType, nullptr, 0, MemoryBlockToStringOperator),
      QN_MEMBER("Operator_Convert", nullptr, gText, 1, MemoryBlockFromStringOperator),
      QN_MEMBER("Operator_Add", block, gOther, 1, MemoryBlockAddOperator),
      QN_MEMBER("Operator_Compare", &gIntegerType, gOther, 1, MemoryBlockCompareOperator),
      QN_MEMBER("Operator_Convert", &gPtrType, nullptr, 0, memoryBlockGetPtr),
      QN_MEMBER("Operator_Convert", nullptr, gAddress, 1, ConvertPtrToMemoryBlock),
      QN_MEMBER("LeftB", block, gLength, 1, MemoryBlockLeftB),
      QN_MEMBER("MidB", block, gStart, 1, MemoryBlockMidB2),
      QN_MEMBER("MidB", block, gStartLength, 2, MemoryBlockMidB3),
      QN_MEMBER("RightB", block, gLength, 1, MemoryBlockRightB),
  };
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  return &defn;
}
