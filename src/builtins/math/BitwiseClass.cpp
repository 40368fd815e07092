// The definition of the Bitwise module.
#include "builtins/MemberRows.h"
#include "builtins/math/Bitwise.h"

namespace {

ArrayType gIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

ParameterRecord gCombine[3] = {{"Value1", &gIntegerType, 0, 0, 0, {}},
                               {"Value2", &gIntegerType, 0, 0, 0, {}},
                               {"MoreValues", &gIntegerArray, kParamOptional, 0, 0, {}}};
ParameterRecord gShift[3] = {{"Value", &gIntegerType, 0, 0, 0, {}},
                             {"shift", &gIntegerType, 0, 0, 0, {}},
                             {"numBits", &gIntegerType, kParamOptional, 32, 0, {}}};
ParameterRecord gValue[1] = {{"Value", &gIntegerType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* BitwiseClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Bitwise");
  defn.objectSize = 0;  // a module: members only
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  const MemberRow methods[] = {
      QN_MEMBER("BitAnd", &gIntegerType, gCombine, 3, RuntimeBitwiseAnd),
      QN_MEMBER("BitOr", &gIntegerType, gCombine, 3, RuntimeBitwiseOr),
      QN_MEMBER("BitXor", &gIntegerType, gCombine, 3, RuntimeBitwiseXor),
      QN_MEMBER("ShiftLeft", &gIntegerType, gShift, 3, RuntimeBitwiseShiftLeft),
      QN_MEMBER("ShiftRight", &gIntegerType, gShift, 3, RuntimeBitwiseShiftRight),
      QN_MEMBER("OnesComplement", &gIntegerType, gValue, 1, RuntimeOnesCompliment),
  };
  ObjectDefinitionAddMethods(&defn, methods, 6);
  return &defn;
}
