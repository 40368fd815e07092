// The class description of Random, bound to the entry points of Random.cpp.
#include "builtins/math/Random.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kRange[] = {{"range", gIntegerType}};
constexpr ParameterSpec kMinMax[] = {{"minRange", gIntegerType}, {"maxRange", gIntegerType}};

// Reading Seed takes the field straight from the object, while assigning goes through
// RandomSeedSetter, because a new seed must also reset the index and refill the table.
constexpr PropertySpec kProperties[] = {
    FieldProperty("Seed", gDoubleType, offsetof(RandomObject, seed))
        .Setter(QN_ROUTINE(RandomSeedSetter)),
};

constexpr MethodSpec kMethods[] = {
    Function("Number", gDoubleType, QN_ROUTINE(RandomNumber)),
    Function("LessThan", gIntegerType, kRange, QN_ROUTINE(RandomNumberLessThan)),
    Function("InRange", gIntegerType, kMinMax, QN_ROUTINE(RandomNumberInRangeMinMax)),
    Sub("RandomizeSeed", QN_ROUTINE(RandomizeSeed)),
};

}  // namespace

constexpr ClassSpec kRandomClass = ClassSpec("Random", RandomClassDefinition, sizeof(RandomObject))
                                       .ConsoleSafe()
                                       .Initializer(QN_ROUTINE(RandomConstructor))
                                       .Properties(kProperties)
                                       .Methods(kMethods);

// Spec and getter refer to each other, which works because Random.h declares both beforehand.
ObjectDefinition* RandomClassDefinition() { return DefinitionOf<kRandomClass>(); }
