// The class definition of Random.
#include "builtins/MemberRows.h"
#include "builtins/math/Random.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

ParameterRecord gRange[1] = {{"range", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gMinMax[2] = {{"minRange", &gIntegerType, 0, 0, 0, {}},
                              {"maxRange", &gIntegerType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* RandomClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "Random", (int32_t)sizeof(RandomObject))) return &defn;
  QN_ROUTINE(defn.initializer, RandomConstructor);
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Seed", &gDoubleType, (void*)doubleGetter, "doubleGetter",
       (void*)RandomSeedSetter, "RandomSeedSetter", (int32_t)offsetof(RandomObject, seed), 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 1));
  const MemberRow methods[] = {
      QN_MEMBER("Number", &gDoubleType, nullptr, 0, RandomNumber),
      QN_MEMBER("LessThan", &gIntegerType, gRange, 1, RandomNumberLessThan),
      QN_MEMBER("InRange", &gIntegerType, gMinMax, 2, RandomNumberInRangeMinMax),
      QN_MEMBER("RandomizeSeed", nullptr, nullptr, 0, RandomizeSeed),
  };
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}
