/*
 * Finds built-in types by name and turns type records into display names or signature codes.
 * TypeName and TypeCode both read the kind word first, since it decides which record the pointer
 * may be cast to, and both call themselves for an array's element type. Codes are looked up by
 * type name, not by record address.
 */
#include "objects/classes/TypeDescriptor.h"

#include <stdio.h>

#include "objects/classes/ObjectDefinition.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

const BuiltInType* const kBuiltInTypes[] = {
    &gStringType, &gIntegerType, &gUIntegerType, &gBooleanType,  &gSingleType,
    &gDoubleType, &gFormType,    &gColorType,    &gPtrType,      &gWindowPtrType,
    &gOSTypeType, &gCStringType, &gPStringType,  &gShortType,    &gClassType};

struct TypeCodeRow {
  const char* name;
  const char* code;
};
// Types without a row here (Form, OSType, Short) have no code.
const TypeCodeRow kTypeCodes[] = {
    {"String", "s"},  {"Integer", "i4"}, {"UInteger", "u4"}, {"Boolean", "b"},
    {"Single", "f4"}, {"Double", "f8"},  {"Color", "c"},     {"Ptr", "p"},
    {"CString", "z"}, {"PString", "l"},  {"WindowPtr", "w"}, {"Class", "x"}};

}  // namespace

const BuiltInType* FindBuiltInType(const char* name) {
  for (const BuiltInType* t : kBuiltInTypes)
    if (ustrcmpi(t->name, name) == 0) return t;
  return nullptr;
}

string TypeName(const void* type) {
  if (!type) return string();
  switch (AsType(type)->kind) {
    case kTypeBuiltIn:
      return string(static_cast<const BuiltInType*>(type)->name);
    case kTypeArray: {
      const ArrayType* a = static_cast<const ArrayType*>(type);
      if (!a->elementType) {
        QNReportAssertion(__FILE__, __LINE__, "atype->elementType");
        return string("()");
      }
      // The dimension count is dropped here: a two-dimensional Double array is named "Double()",
      // while its TypeCode is "a2f8".
      return TypeName(a->elementType) + string("()");
    }
    case kTypeDefinition:
      // The cast relies on kind being the first member of ObjectDefinition, which its header
      // asserts.
      return static_cast<const ObjectDefinition*>(type)->className;
    default:
      return string();
  }
}

string TypeCode(const void* type) {
  if (!type) return string();
  switch (AsType(type)->kind) {
    case kTypeBuiltIn: {
      const char* name = static_cast<const BuiltInType*>(type)->name;
      for (const TypeCodeRow& row : kTypeCodes)
        if (ustrcmpi(row.name, name) == 0) return string(row.code);
      // Form, OSType and Short end up here, reported and with an empty code.
      QNReportAssertion(__FILE__, __LINE__, "0");
      return string();
    }
    case kTypeArray: {
      const ArrayType* a = static_cast<const ArrayType*>(type);
      char dims[16];
      // Sixteen bytes hold any 32-bit count: "a", up to 11 characters and the terminator.
      snprintf(dims, sizeof dims, "a%d", (int)a->dimensions);
      return string(dims) + TypeCode(a->elementType);
    }
    case kTypeClassRef:
    case kTypeDefinition:
      return string("o<") + TypeName(type) + string(">");
    default:
      return string();
  }
}
