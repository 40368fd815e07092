// The class description of _Blowfish, bound to the entry points of
// Blowfish.cpp.
#include "builtins/data/Blowfish.h"
#include "builtins/data/MemoryBlock.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kKey[] = {{"init", gStringType}};
// By reference, matching the int32_t pointers through which the entry points write the results
// back.
constexpr ParameterSpec kPair[] = {ByRef("xl", gIntegerType), ByRef("xr", gIntegerType)};
// Names the getter function, not a definition, so this constant table needs no built MemoryBlock
// class.
constexpr ParameterSpec kBlock[] = {{"block", MemoryBlockClassDefinition}};

// Encipher and Decipher each have two overloads, told apart by their parameters: two Integers or
// one block.
constexpr MethodSpec kMethods[] = {
    Sub("Constructor", kKey, QN_ROUTINE(BlowfishInitialize)),
    Sub("Encipher", kPair, QN_ROUTINE(BlowfishEncipher)),
    Sub("Encipher", kBlock, QN_ROUTINE(BlowfishEncipherByBlock)),
    Sub("Decipher", kPair, QN_ROUTINE(BlowfishDecipher)),
    Sub("Decipher", kBlock, QN_ROUTINE(BlowfishDecipherByBlock)),
};

}  // namespace

// No finalizer is given; the tables lie inside the object.
constexpr ClassSpec kBlowfishClass =
    ClassSpec("_Blowfish", BlowfishClassDefinition, sizeof(BlowfishObject))
        .ConsoleSafe()
        .Methods(kMethods);

ObjectDefinition* BlowfishClassDefinition() { return DefinitionOf<kBlowfishClass>(); }
