// A member row of the thread and synchronisation classes: a method that
// works with and without a graphical interface.
#pragma once
#include "objects/DefinitionRows.h"

inline MemberRow ThreadMethodRow(const char* name, const void* resultType, void* routine,
                                 const char* linkName, ParameterRecord* parameters,
                                 int32_t count) {
  MemberRow row = {};
  row.name = name;
  row.resultType = resultType;
  row.parameters = parameters;
  row.parameterCount = count;
  row.routine = routine;
  row.linkName = linkName;
  row.flags = kRowConsoleSafe;
  return row;
}
