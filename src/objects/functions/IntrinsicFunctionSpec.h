// How the global-function rows are written down: names, types and
// parameters as declaration text, turned into member rows when the table is
// built (class types are looked up then, so the classes must be registered
// first, as start-up does).
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"

struct IntrinsicFunctionSpec {
  const char* name;
  const char* resultType;  // null for a Sub; "String()" for an array
  // "Str As String, Optional Count As Integer, ByRef c As Color"
  const char* parameters;
  const char* linkName;
  uint32_t flags;
  int32_t extendsMarker;  // kMemberExtends on the String-method forms
};

// The 219 rows in table order.
extern const IntrinsicFunctionSpec kIntrinsicFunctionSpecs[];
extern const int32_t kIntrinsicFunctionSpecCount;

// The parameter records of a declaration text, shared between rows that
// give the same text; kept for the life of the process. count receives
// their number.
ParameterRecord* IntrinsicParameters(const char* text, int32_t* count);
