// The class definition of Random.
#include "builtins/RandomNumbers.h"
#include "objects/PropertyAccessors.h"

namespace {

constexpr uint32_t kAny = 0x4;

// Unlike a list that refers to its own class, these need only Integer, so they are complete at
// start-up and are not touched again here.
ParameterRecord gRange[1] = {{"range", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gMinMax[2] = {{"minRange", &gIntegerType, 0, 0, 0, {}},
                              {"maxRange", &gIntegerType, 0, 0, 0, {}}};

// Fills a zeroed row, leaving the setter fields null, as none of the rows below is an accessor
// pair. Address and link name are passed separately and must be kept in step by hand.
MemberRow Method(const char* name, const void* result, ParameterRecord* params, int32_t count,
                 void* routine, const char* linkName) {
  MemberRow row = {};
  row.name = name;
  row.resultType = result;
  row.parameters = params;
  row.parameterCount = count;
  row.routine = routine;
  row.linkName = linkName;
  row.flags = kAny;
  return row;
}

}  // namespace

ObjectDefinition* RandomClassDefinition() {
  static ObjectDefinition defn;
  // A class name that is already set means an earlier call has begun the building, so the same
  // object is returned.
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Random");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(RandomObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  defn.initializer.toc = (void*)RandomConstructor;
  defn.initializer.linkName = "RandomConstructor";
  // Reading Seed is a plain fetch at the field's offset, while assigning it runs RandomSeedSetter
  // instead of the general setter.
  const PropertyRow properties[] = {
      {kAny, "Seed", &gDoubleType, (void*)doubleGetter, "doubleGetter", (void*)RandomSeedSetter,
       "RandomSeedSetter", (int32_t)offsetof(RandomObject, seed), 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 1));
  const MemberRow methods[] = {
      Method("Number", &gDoubleType, nullptr, 0, (void*)RandomNumber, "RandomNumber"),
      Method("LessThan", &gIntegerType, gRange, 1, (void*)RandomNumberLessThan,
             "RandomNumberLessThan"),
      Method("InRange", &gIntegerType, gMinMax, 2, (void*)RandomNumberInRangeMinMax,
             "RandomNumberInRangeMinMax"),
      Method("RandomizeSeed", nullptr, nullptr, 0, (void*)RandomizeSeed, "RandomizeSeed"),
  };
  // The 4 must match the number of rows above.
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}
