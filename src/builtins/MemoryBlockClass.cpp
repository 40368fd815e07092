// The class definition of MemoryBlock: its two properties, the typed
// accessor pairs and the operators, bound to their entry points.
#include "builtins/MemoryBlock.h"
#include "objects/PropertyAccessors.h"

namespace {

constexpr uint32_t kAny = 0x4;

// These parameter lists are shared by several rows below, so changing one changes the signature of
// every member that names it. The count passed beside a list must equal its length, since a row
// holds only the pointer and that number.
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
// The type stays null here because it has to be the MemoryBlock definition itself, whose address
// exists only inside MemoryBlockClassDefinition; that function fills it in before the method rows
// are handed over.
ParameterRecord gOther[1] = {{"other", nullptr, 0, 0, 0, {}}};

// Builds one row from a zeroed MemberRow, so fields not named here are zero. Without the two last
// arguments the row has no setter, which is how plain methods, constructors and operators differ
// from accessor pairs.
MemberRow Member(const char* name, const void* result, ParameterRecord* params, int32_t count,
                 void* routine, const char* linkName, void* setter = nullptr,
                 const char* setterLinkName = nullptr) {
  MemberRow row = {};
  row.name = name;
  row.resultType = result;
  row.parameters = params;
  row.parameterCount = count;
  row.routine = routine;
  row.linkName = linkName;
  row.setter = setter;
  row.setterLinkName = setterLinkName;
  row.flags = kAny;
  return row;
}

// The # operator turns the routine's own name into the link name, so address and name cannot drift
// apart: passing memoryGetLong gives its address and "memoryGetLong". Renaming a routine therefore
// changes its link name too.
#define QN_PAIR(name, result, params, count, getter, setter) \
  Member(name, result, params, count, (void*)getter, #getter, (void*)setter, #setter)
#define QN_MEMBER(name, result, params, count, routine) \
  Member(name, result, params, count, (void*)routine, #routine)

}  // namespace

// Builds the definition on the first call and returns the same static object from then on. The
// class name doubles as the mark that building has begun.
ObjectDefinition* MemoryBlockClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  // Set before the other definitions are asked for: a call that comes back here meanwhile finds a
  // name and gets the address of the unfinished definition, where an empty name would start the
  // building over.
  defn.className = string("MemoryBlock");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(MemoryBlockObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)MemoryBlockInitializer;
  defn.initializer.linkName = "MemoryBlockInitializer";
  defn.finalizer.toc = (void*)MemoryBlockFinalizer;
  defn.finalizer.linkName = "MemoryBlockFinalizer";

  // LittleEndian goes through the general boolGetter and boolSetter, which need the field's offset
  // in the row. Size has routines of its own, so its offset is 0.
  const PropertyRow properties[] = {
      {kAny, "LittleEndian", &gBooleanType, (void*)boolGetter, "boolGetter", (void*)boolSetter,
       "boolSetter", (int32_t)offsetof(MemoryBlockObject, littleEndian), 0},
      {kAny, "Size", &gIntegerType, (void*)memoryBlockGetSize, "memoryBlockGetSize",
       (void*)memoryBlockSetSize, "memoryBlockSetSize", 0, 0},
  };
  // The 2 is the number of rows above and must grow with them.
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 2));

  ObjectDefinition* block = &defn;
  // The rows for Operator_Add and Operator_Compare point at gOther, so its type has to be in place
  // before ObjectDefinitionAddMethods receives them.
  gOther[0].type = block;
  // Rows may share a name and differ in signature: MidB with a start alone runs MemoryBlockMidB2,
  // with start and length MemoryBlockMidB3. An Operator_Convert with a result and no parameter
  // converts from a block; one with a parameter and no result converts into a block. Short and
  // UShort differ only in their getters and share memorySetShort.
  const MemberRow methods[] = {
      QN_PAIR("Long", &gIntegerType, gOffset, 1, memoryGetLong, memorySetLong),
      QN_PAIR("Ptr", block, gOffset, 1, memoryGetPtr, memorySetPtr),
      QN_PAIR("Short", &gIntegerType, gOffset, 1, memoryGetShort, memorySetShort),
      QN_PAIR("UShort", &gIntegerType, gOffset, 1, memoryGetUShort, memorySetShort),
      QN_PAIR("Byte", &gIntegerType, gOffset, 1, memoryGetByte, memorySetByte),
      QN_PAIR("PString", &gStringType, gOffset, 1, memoryGetPString, memorySetPString),
      QN_PAIR("CString", &gStringType, gOffset, 1, memoryGetCString, memorySetCString),
      QN_PAIR("WString", &gStringType, gOffset, 1, memoryGetWString, memorySetWString),
      QN_PAIR("SingleValue", &gDoubleType, gOffset, 1, memoryGetSingle, memorySetSingle),
      QN_PAIR("DoubleValue", &gDoubleType, gOffset, 1, memoryGetDouble, memorySetDouble),
      QN_PAIR("StringValue", &gStringType, gOffsetLength, 2, memoryGetString, memorySetString),
      QN_PAIR("BooleanValue", &gBooleanType, gOffset, 1, memoryGetBoolean, memorySetBoolean),
      QN_PAIR("ColorValue", &gColorType, gOffsetBits, 2, memoryGetColor, memorySetColor),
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
  // The count comes from the array itself, so a new row needs no change here, unlike the property
  // count above.
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  return &defn;
}
