// KeyChain and KeyChainItem: inert on this platform.
#include <stddef.h>

#include "builtins/MemberRows.h"
#include "builtins/platform/InertPlatform.h"
#include "objects/classes/PropertyAccessors.h"

namespace {

ParameterRecord gAddPassword[2] = {{"KCItem", nullptr, 0, 0, 0, {}},
                                   {"Password", &gStringType, 0, 0, 0, {}}};
ParameterRecord gFindPassword[1] = {{"KCItem", nullptr, 0, 0, 0, {}}};

const int32_t kHandleField = (int32_t)offsetof(InertHandleObject, value);

}  // namespace

ObjectDefinition* KeyChainClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "KeyChain", (int32_t)sizeof(InertHandleObject))) return &defn;
  QN_ROUTINE(defn.initializer, KeyChainConstructor);
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Handle", &gIntegerType, (void*)intGetter, "intGetter", nullptr, nullptr,
       kHandleField, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 1));
  gAddPassword[0].type = KeyChainItemClassDefinition();
  gFindPassword[0].type = KeyChainItemClassDefinition();
  const MemberRow methods[] = {
      QN_MEMBER("Unlock", nullptr, nullptr, 0, KeyChainUnlock),
      QN_MEMBER("Lock", nullptr, nullptr, 0, KeyChainLock),
      QN_MEMBER("AddPassword", nullptr, gAddPassword, 2, KeyChainAddPassword),
      QN_MEMBER("FindPassword", &gStringType, gFindPassword, 1, KeyChainFindPassword),
  };
  ObjectDefinitionAddMethods(&defn, methods, 4);
  return &defn;
}

ObjectDefinition* KeyChainItemClassDefinition() {
  static ObjectDefinition defn;
  if (BuiltinClassStarted(&defn, "KeyChainItem", (int32_t)sizeof(InertHandleObject))) return &defn;
  QN_ROUTINE(defn.initializer, KeyChainItemConstructor);
  QN_ROUTINE(defn.finalizer, KeyChainItemDestructor);
#define QN_ATTRIBUTE(name, n)                                                                  \
  {kBuiltinRowFlags, name, &gStringType, (void*)KeyChainItemAttributeGetter,                   \
   "KeyChainItemAttributeGetter", (void*)KeyChainItemAttributeSetter,                          \
   "KeyChainItemAttributeSetter", n, 0}
  const PropertyRow properties[] = {
      {kBuiltinRowFlags, "Handle", &gIntegerType, (void*)intGetter, "intGetter", nullptr, nullptr,
       kHandleField, 0},
      QN_ATTRIBUTE("Description", 0),
      QN_ATTRIBUTE("Comment", 1),
      QN_ATTRIBUTE("Label", 2),
      QN_ATTRIBUTE("ServiceName", 3),
      QN_ATTRIBUTE("AccountName", 4),
  };
#undef QN_ATTRIBUTE
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 6));
  const MemberRow methods[] = {QN_MEMBER("Delete", nullptr, nullptr, 0, KeyChainItemDelete)};
  ObjectDefinitionAddMethods(&defn, methods, 1);
  return &defn;
}
