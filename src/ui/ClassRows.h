// Building the class definitions of the window layer's classes, which
// need a graphical interface (not console safe).
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/classes/TypeDescriptor.h"

// The common head of a definition; true when it was built already.
inline bool UIClassStarted(ObjectDefinition* d, const char* name, int32_t objectSize) {
  if (!d->className.IsEmpty()) return true;
  d->className = string(name);
  d->super = ObjectClassDefinition();
  d->objectSize = objectSize;
  d->staticRows = 1;
  return false;
}

inline MemberRow UIMember(const char* name, const void* result, void* routine,
                          const char* linkName, ParameterRecord* params = nullptr,
                          int32_t count = 0) {
  MemberRow row = ConsoleSafeMemberRow(name, result, routine, linkName, params, count);
  row.flags = 0;
  return row;
}

#define QN_UI_MEMBER(name, result, routine, params, count) \
  UIMember(name, result, (void*)routine, #routine, params, count)
