// The class definitions of Collection and CollectionElement.
#include "builtins/MemberRows.h"
#include "builtins/data/Collection.h"
#include "objects/variants/VariantClass.h"

namespace {

ParameterRecord gIndex[1] = {{"index", &gIntegerType, 0, 0, 0, {}}};
ParameterRecord gKey[1] = {{"key", &gStringType, 0, 0, 0, {}}};
ParameterRecord gValueKey[2] = {{"value", nullptr, 0, 0, 0, {}},
                                {"key", &gStringType, kParamOptional, 0, 0, {}}};

}  // namespace

ObjectDefinition* CollectionClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "Collection", (int32_t)sizeof(CollectionObject))) return &defn;
  QN_ROUTINE(defn.finalizer, collectionDestructor);
  const void* variant = VariantClassDefinition();
  gValueKey[0].type = variant;
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Count", &gIntegerType, (void*)collectionCount, "collectionCount",
       nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 1));
  const MemberRow methods[] = {
      QN_MEMBER("Item", variant, gIndex, 1, collectionIdxItem),
      QN_MEMBER("Item", variant, gKey, 1, collectionItem),
      QN_MEMBER("Add", nullptr, gValueKey, 2, collectionAdd),
      QN_MEMBER("Remove", nullptr, gIndex, 1, collectionIdxRemove),
      QN_MEMBER("Remove", nullptr, gKey, 1, collectionKeyRemove),
  };
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  return &defn;
}

ObjectDefinition* CollectionElementClassDefinition() {
  static ObjectDefinition defn;
  BuiltinClassStarted(&defn, "CollectionElement", (int32_t)sizeof(RuntimeObject));
  return &defn;
}
