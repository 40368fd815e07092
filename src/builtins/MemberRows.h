// Building the constant rows of the built-in class definitions.
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/functions/IntrinsicFunctionSpec.h"

// Usable with or without a graphical interface.
constexpr uint32_t kBuiltinRowFlags = kRowConsoleSafe;

// A member row; a setter makes it a getter and setter pair (either may be
// null).
inline MemberRow BuiltinMember(const char* name, const void* result, ParameterRecord* params,
                               int32_t count, void* routine, const char* linkName,
                               void* setter = nullptr, const char* setterLinkName = nullptr) {
  MemberRow row = ConsoleSafeMemberRow(name, result, routine, linkName, params, count);
  row.setter = setter;
  row.setterLinkName = setterLinkName;
  return row;
}

// The type of a class another layer registers (FolderItem, Variant), found
// by name; Object until that class is registered.
inline const void* BuiltinTypeNamed(const char* name) {
  const void* type = ResolveIntrinsicType(name);
  return type ? type : ObjectClassDefinition();
}

// The common head of a built-in class definition; true when it was built
// already.
inline bool BuiltinClassStarted(ObjectDefinition* d, const char* name, int32_t objectSize) {
  if (!d->className.IsEmpty()) return true;
  d->className = string(name);
  d->super = ObjectClassDefinition();
  d->objectSize = objectSize;
  d->consoleSafe = 1;
  d->staticRows = 1;
  return false;
}

#define QN_MEMBER(name, result, params, count, routine) \
  BuiltinMember(name, result, params, count, (void*)routine, #routine)
#define QN_MEMBER_PAIR(name, result, params, count, getter, setter) \
  BuiltinMember(name, result, params, count, (void*)getter, #getter, (void*)setter, #setter)
#define QN_SETTER_ONLY(name, params, count, setter) \
  BuiltinMember(name, nullptr, params, count, nullptr, nullptr, (void*)setter, #setter)
#define QN_ROUTINE(definitionEntry, routine) \
  ((definitionEntry).toc = (void*)routine, (definitionEntry).linkName = #routine)
