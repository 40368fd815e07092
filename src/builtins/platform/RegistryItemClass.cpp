// RegistryItem: the Windows registry, which this platform does not have.
// Creating one raises RegistryAccessErrorException.
#include "builtins/MemberRows.h"
#include "builtins/platform/InertPlatform.h"

namespace {

ParameterRecord gPath[1] = {{"Path", &gStringType, 0, 0, 0, {}}};
ParameterRecord gCopy[1] = {{"Copy", nullptr, 0, 0, 0, {}}};
ParameterRecord gName[1] = {{"Name", &gStringType, 0, 0, 0, {}}};
ParameterRecord gIndex[1] = {{"Index", &gIntegerType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* RegistryItemClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "RegistryItem", (int32_t)sizeof(RuntimeObject))) return &defn;
  QN_ROUTINE(defn.finalizer, RegistryItemDestructor);
  ObjectDefinition* item = &defn;
  gCopy[0].type = item;
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Parent", item, (void*)RegistryParentGetter, "RegistryParentGetter",
       nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "KeyCount", &gIntegerType, (void*)RegistryItemKeyCountGetter,
       "RegistryItemKeyCountGetter", nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "FolderCount", &gIntegerType, (void*)RegistryItemFolderCountGetter,
       "RegistryItemFolderCountGetter", nullptr, nullptr, 0, 0},
      {kBuiltinRowFlags, "Path", &gStringType, (void*)RegistryItemPathGetter,
       "RegistryItemPathGetter", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 4));
  const void* variant = BuiltinTypeNamed("Variant");
  const MemberRow methods[] = {
      QN_MEMBER("Constructor", nullptr, gPath, 1, RegistryItemPathCtor),
      QN_MEMBER("Constructor", nullptr, gCopy, 1, RegistryItemCopyCtor),
      QN_MEMBER("AddFolder", item, gName, 1, RegistryItemAddFolder),
      QN_MEMBER("Delete", nullptr, gName, 1, RegistryItemDelete),
      QN_MEMBER_PAIR("Value", &gStringType, gName, 1, RegistryItemValueGetter,
                     RegistryItemValueSetter),
      QN_MEMBER_PAIR("Value", &gIntegerType, gName, 1, RegistryItemNumValueGetter,
                     RegistryItemNumValueSetter),
      QN_MEMBER_PAIR("DefaultValue", variant, nullptr, 0, RegistryItemDefaultValueGetter,
                     RegistryItemDefaultValueSetter),
      QN_MEMBER("Child", item, gName, 1, RegistryItemChild),
      QN_MEMBER("Item", item, gIndex, 1, RegistryItemItem),
      QN_MEMBER("Name", &gStringType, gIndex, 1, RegistryItemNameGetter),
      QN_MEMBER("KeyType", &gIntegerType, gIndex, 1, RegistryItemKeyTypeGetter),
  };
  ObjectDefinitionAddMethods(&defn, methods, (int32_t)(sizeof methods / sizeof methods[0]));
  return &defn;
}
