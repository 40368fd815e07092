// The dialect's global functions ("MsgBox", "Left", "Rnd", ...): one member
// row each, registered once in table order. Registering a row enters its
// routine in the entry-point table under its link name; the plug-in API
// enumerates the rows.
#pragma once
#include <stdint.h>

#include "objects/classes/DefinitionRows.h"
#include "support/strings/String.h"

// Builds and registers the rows, once, when first needed: every operation
// below calls it.
void BuildIntrinsicFunctionTable();
// Registers count consecutive rows.
void AddIntrinsicFunctions(const MemberRow* rows, int32_t count);
// Appends the row and enters its routine and setter under their link names.
void AddIntrinsicFunction(const MemberRow* row);
int32_t IntrinsicFunctionCount();
// The row at index (below the count), else null.
const MemberRow* IntrinsicFunctionAt(int32_t index);
// The first row, in registration order, whose name equals name ignoring
// case; null when none.
const MemberRow* FindIntrinsicFunction(const char* name);
