// The description of the Bitwise module, bound to the entry points of
// Bitwise.cpp.
#include "builtins/math/Bitwise.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The elements must be 32-bit Integers, because ForEachIntegerElement calls the array's getter as
// a function returning int32_t.
const ArrayType kIntegerArray = {kTypeArray, AsType(&gIntegerType), 1};

// One table serves the three combining functions, so its order must match the parameters of all
// three routines.
constexpr ParameterSpec kCombine[] = {{"Value1", gIntegerType},
                                      {"Value2", gIntegerType},
                                      Optional("MoreValues", kIntegerArray)};
// The default of 32 makes ShiftMask answer an empty mask, so the whole value shifts and no high
// bits are kept.
constexpr ParameterSpec kShift[] = {{"Value", gIntegerType},
                                    {"shift", gIntegerType},
                                    Optional("numBits", gIntegerType, 32)};
constexpr ParameterSpec kValue[] = {{"Value", gIntegerType}};

// The quoted names are separate from the routine names: OnesComplement runs RuntimeOnesCompliment.
constexpr MethodSpec kMethods[] = {
    Function("BitAnd", gIntegerType, kCombine, QN_ROUTINE(RuntimeBitwiseAnd)),
    Function("BitOr", gIntegerType, kCombine, QN_ROUTINE(RuntimeBitwiseOr)),
    Function("BitXor", gIntegerType, kCombine, QN_ROUTINE(RuntimeBitwiseXor)),
    Function("ShiftLeft", gIntegerType, kShift, QN_ROUTINE(RuntimeBitwiseShiftLeft)),
    Function("ShiftRight", gIntegerType, kShift, QN_ROUTINE(RuntimeBitwiseShiftRight)),
    Function("OnesComplement", gIntegerType, kValue, QN_ROUTINE(RuntimeOnesCompliment)),
};

}  // namespace

// No instance size is given, as the routines take no self.
constexpr ClassSpec kBitwiseModule =
    Module("Bitwise", BitwiseClassDefinition).ConsoleSafe().Methods(kMethods);

ObjectDefinition* BitwiseClassDefinition() { return DefinitionOf<kBitwiseModule>(); }
