// Type descriptors: any record whose first word is a kind can stand where a
// type is expected (a built-in type, an array type, or a class definition).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "support/strings/String.h"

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

// The fifteen built-in type records. Their contents are constants, so that
// class descriptions built at compile time can tell them apart by name
// (comparing the addresses of two objects is no constant expression for
// every compiler setting).
inline constexpr BuiltInType gStringType = {kTypeBuiltIn, "String"};
inline constexpr BuiltInType gIntegerType = {kTypeBuiltIn, "Integer"};
inline constexpr BuiltInType gUIntegerType = {kTypeBuiltIn, "UInteger"};
inline constexpr BuiltInType gBooleanType = {kTypeBuiltIn, "Boolean"};
inline constexpr BuiltInType gSingleType = {kTypeBuiltIn, "Single"};
inline constexpr BuiltInType gDoubleType = {kTypeBuiltIn, "Double"};
inline constexpr BuiltInType gFormType = {kTypeBuiltIn, "Form"};
inline constexpr BuiltInType gColorType = {kTypeBuiltIn, "Color"};
inline constexpr BuiltInType gPtrType = {kTypeBuiltIn, "Ptr"};
inline constexpr BuiltInType gWindowPtrType = {kTypeBuiltIn, "WindowPtr"};
inline constexpr BuiltInType gOSTypeType = {kTypeBuiltIn, "OSType"};
inline constexpr BuiltInType gCStringType = {kTypeBuiltIn, "CString"};
inline constexpr BuiltInType gPStringType = {kTypeBuiltIn, "PString"};
inline constexpr BuiltInType gShortType = {kTypeBuiltIn, "Short"};
inline constexpr BuiltInType gClassType = {kTypeBuiltIn, "Class"};

// The built-in type record of that name (compared without case), or null.
const BuiltInType* FindBuiltInType(const char* name);
// The type record that a type name stands for: a built-in type, an array
// of one ("Double()"), or a registered class or module; null when unknown.
const void* ResolveIntrinsicType(const char* name);

inline const TypeDescriptor* AsType(const void* record) {
  return static_cast<const TypeDescriptor*>(record);
}

// The name of a type: a built-in type's name, an array's element type name
// and "()", a class's name; empty otherwise.
string TypeName(const void* type);
// The compact code of a type used in signatures ("s", "i4", "o<Name>",
// "a1i4", ...); empty (and reported) for a type without one.
string TypeCode(const void* type);
