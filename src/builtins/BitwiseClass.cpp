// The definition of the Bitwise module.
#include "builtins/Bitwise.h"

namespace {

constexpr uint32_t kAny = 0x4;

ArrayType gIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

// Shared by BitAnd, BitOr and BitXor: two required integers, then an optional integer array for
// further operands.
ParameterRecord gCombine[3] = {{"Value1", &gIntegerType, 0, 0, 0, {}},
                               {"Value2", &gIntegerType, 0, 0, 0, {}},
                               {"MoreValues", &gIntegerArray, kParamOptional, 0, 0, {}}};
// Shared by both shifts; numBits may be left out and carries 32 as its default.
ParameterRecord gShift[3] = {{"Value", &gIntegerType, 0, 0, 0, {}},
                             {"shift", &gIntegerType, 0, 0, 0, {}},
                             {"numBits", &gIntegerType, kParamOptional, 32, 0, {}}};
ParameterRecord gValue[1] = {{"Value", &gIntegerType, 0, 0, 0, {}}};

// The row starts zeroed, so the setter fields stay null and each entry is a plain method with an
// integer result.
MemberRow Method(const char* name, ParameterRecord* params, int32_t count, void* routine,
                 const char* linkName) {
  MemberRow row = {};
  row.name = name;
  row.resultType = &gIntegerType;
  row.parameters = params;
  row.parameterCount = count;
  row.routine = routine;
  row.linkName = linkName;
  row.flags = kAny;
  return row;
}

}  // namespace

ObjectDefinition* BitwiseClassDefinition() {
  static ObjectDefinition defn;
  // The class name doubles as the mark that the definition is built: later calls return the same
  // static object without adding the methods again.
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Bitwise");
  defn.objectSize = 0;  // a module: members only
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  const MemberRow methods[] = {
      Method("BitAnd", gCombine, 3, (void*)RuntimeBitwiseAnd, "RuntimeBitwiseAnd"),
      Method("BitOr", gCombine, 3, (void*)RuntimeBitwiseOr, "RuntimeBitwiseOr"),
      Method("BitXor", gCombine, 3, (void*)RuntimeBitwiseXor, "RuntimeBitwiseXor"),
      Method("ShiftLeft", gShift, 3, (void*)RuntimeBitwiseShiftLeft, "RuntimeBitwiseShiftLeft"),
      Method("ShiftRight", gShift, 3, (void*)RuntimeBitwiseShiftRight, "RuntimeBitwiseShiftRight"),
      Method("OnesComplement", gValue, 1, (void*)RuntimeOnesCompliment, "RuntimeOnesCompliment"),
  };
  // The 6 is written by hand, as are the parameter counts in the rows, so a new method needs this
  // number raised too. Link names follow the C functions' spelling, which for OnesComplement
  // differs from the method's name.
  ObjectDefinitionAddMethods(&defn, methods, 6);
  return &defn;
}
