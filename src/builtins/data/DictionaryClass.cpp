// The class definition of Dictionary.
#include "builtins/MemberRows.h"
#include "builtins/data/Dictionary.h"
#include "objects/variants/VariantClass.h"
#include "runtime/linking/RelocEntry.h"

namespace {

ParameterRecord gKey[1] = {{"key", nullptr, 0, 0, 0, {}}};
ParameterRecord gIndex[1] = {{"index", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gKeyDefault[2] = {{"key", nullptr, 0, 0, 0, {}},
                                  {"defaultValue", nullptr, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* DictionaryClassInit() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "Dictionary", (int32_t)sizeof(DictionaryObject))) return &defn;
  QN_ROUTINE(defn.initializer, dictionaryConstructor);
  QN_ROUTINE(defn.finalizer, dictionaryDestructor);
  const void* variant = VariantClassDefinition();
  gKey[0].type = variant;
  gKeyDefault[0].type = variant;
  gKeyDefault[1].type = variant;
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Count", &gIntegerType, (void*)dictionaryCount, "dictionaryCount",
       nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "BinCount", &gIntegerType, (void*)dictionaryGetBins,
       "dictionaryGetBins", (void*)dictionarySetBins, "dictionarySetBins", 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 2));
  const MemberRow methods[] = {
      QN_MEMBER("Clear", nullptr, nullptr, 0, dictionaryRemoveAll),
      QN_MEMBER("HasKey", &gBooleanType, gKey, 1, dictionaryHasKey),
      QN_MEMBER("Key", variant, gIndex, 1, dictionaryKey),
      QN_MEMBER("Remove", nullptr, gKey, 1, dictionaryRemove),
      QN_MEMBER_PAIR("Value", variant, gKey, 1, dictionaryValueGetter, dictionaryValueSetter),
      QN_MEMBER("Lookup", variant, gKeyDefault, 2, DictionaryLookup),
  };
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  // Compiled code reads values by position through this entry point.
  AddRelocEntry("dictionaryValueByIndex", (void*)dictionaryValueByIndex);
  return &defn;
}
