// Type descriptors: any record whose first word is a kind can stand where a
// type is expected (a built-in type, an array type, or a class definition).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "support/String.h"

enum TypeKind : int32_t {
  kTypeBuiltIn = 0,    // BuiltInType
  kTypeArray = 1,      // ArrayType
  kTypeClassRef = 2,   // a class named elsewhere
  kTypeDefinition = 3  // ObjectDefinition
};

struct TypeDescriptor {
  int32_t kind;
};

struct BuiltInType {
  int32_t kind;  // kTypeBuiltIn
  const char* name;
};

struct ArrayType {
  int32_t kind;  // kTypeArray
  const TypeDescriptor* elementType;
  int32_t dimensions;
};

static_assert(sizeof(BuiltInType) == 8 && offsetof(BuiltInType, name) == 4,
              "built-in type records are {kind, name}");
static_assert(sizeof(ArrayType) == 12, "array types are {kind, element type, dimensions}");

// The fifteen built-in type records.
extern const BuiltInType gStringType, gIntegerType, gUIntegerType, gBooleanType, gSingleType,
    gDoubleType, gFormType, gColorType, gPtrType, gWindowPtrType, gOSTypeType, gCStringType,
    gPStringType, gShortType, gClassType;

// The built-in type record of that name (compared without case), or null.
const BuiltInType* FindBuiltInType(const char* name);

inline const TypeDescriptor* AsType(const void* record) {
  return static_cast<const TypeDescriptor*>(record);
}

// The name of a type: a built-in type's name, an array's element type name
// and "()", a class's name; empty otherwise.
string TypeName(const void* type);
// The compact code of a type used in signatures ("s", "i4", "o<Name>",
// "a1i4", ...); empty (and reported) for a type without one.
string TypeCode(const void* type);
