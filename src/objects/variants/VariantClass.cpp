#include "objects/variants/VariantClass.h"

#include "objects/TextServices.h"
#include "objects/classes/TypeDescriptor.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantDateServices.h"
#include "objects/variants/VariantOperators.h"
#include "objects/variants/VariantRecords.h"

namespace {

// Until the built-in functions install their IsNumeric, numbers are
// numeric and nothing else is.
bool NumbersAreNumeric(void* variant) {
  int32_t kind = VarType(static_cast<RuntimeObject*>(variant));
  return kind == QN_VARTYPE_INTEGER || kind == QN_VARTYPE_DOUBLE;
}

ParameterRecord gOperand[1] = {{"rhs", nullptr, 0, 0, 0, {}}};

MemberRow Row(const char* name, const void* resultType, void* routine, const char* linkName,
              int32_t parameterCount) {
  MemberRow row = {};
  row.name = name;
  row.resultType = resultType;
  row.parameters = parameterCount ? gOperand : nullptr;
  row.parameterCount = parameterCount;
  row.routine = routine;
  row.linkName = linkName;
  row.flags = kRowConsoleSafe;
  return row;
}
#define QN_ROW(name, type, fn, n) Row(name, type, (void*)fn, #fn, n)

}  // namespace

ObjectDefinition* VariantClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  defn.className = string("Variant");
  defn.super = ObjectClassDefinition();
  defn.objectSize = (int32_t)sizeof(RuntimeObject);
  defn.consoleSafe = 1;
  defn.staticRows = 1;
  gOperand[0].type = &defn;

  bool (*isNumeric)(void*) = GetTextServices().isNumeric;
  const PropertyRow properties[] = {
      {kRowConsoleSafe, "Type", &gIntegerType, (void*)VarType, "VarType", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "IsNumeric", &gBooleanType,
       isNumeric ? (void*)isNumeric : (void*)NumbersAreNumeric,
       isNumeric ? "RuntimeIsNumeric" : nullptr, nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "IsNull", &gBooleanType, (void*)IsNull, "IsNull", nullptr, nullptr, 0, 0},
      {kRowConsoleSafe, "Hash", &gIntegerType, (void*)VariantHash, "VariantHash", nullptr,
       nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 4));

  const void* variant = &defn;
  // DateValue answers a Date when the Date class is known.
  ObjectDefinition* (*dateClass)() = GetVariantDateServices().dateClassDefinition;
  const void* date = dateClass ? (const void*)dateClass() : variant;
  const MemberRow methods[] = {
      QN_ROW("Equals", &gBooleanType, VariantEqual, 1),
      QN_ROW("IntegerValue", &gIntegerType, variantToInt, 0),
      QN_ROW("ColorValue", &gColorType, variantToColor, 0),
      QN_ROW("DoubleValue", &gDoubleType, variantToDouble, 0),
      QN_ROW("ObjectValue", ObjectClassDefinition(), variantToObject, 0),
      QN_ROW("StringValue", &gStringType, variantToString, 0),
      QN_ROW("BooleanValue", &gBooleanType, variantToBoolean, 0),
      QN_ROW("DateValue", date, VariantToDate, 0),
      QN_ROW("Operator_Compare", &gIntegerType, VariantCompare, 1),
      QN_ROW("Operator_Add", variant, VariantAdd, 1),
      QN_ROW("Operator_Subtract", variant, VariantSubtract, 1),
      QN_ROW("Operator_Multiply", variant, VariantMultiply, 1),
      QN_ROW("Operator_Divide", variant, VariantDivide, 1),
      QN_ROW("Operator_IntegerDivide", variant, VariantIntegerDivide, 1),
      QN_ROW("Operator_Modulo", variant, VariantModulo, 1),
      QN_ROW("Operator_Negate", variant, VariantNegate, 0),
      QN_ROW("Operator_AddRight", variant, VariantAddRight, 1),
      QN_ROW("Operator_SubtractRight", variant, VariantSubtractRight, 1),
      QN_ROW("Operator_MultiplyRight", variant, VariantMultiply, 1),
      QN_ROW("Operator_DivideRight", variant, VariantDivideRight, 1),
      QN_ROW("Operator_IntegerDivideRight", variant, VariantIntegerDivideRight, 1),
      QN_ROW("Operator_ModuloRight", variant, VariantModuloRight, 1),
      QN_ROW("Operator_And", variant, VariantAnd, 1),
      QN_ROW("Operator_AndRight", variant, VariantAnd, 1),
      QN_ROW("Operator_Or", variant, VariantOr, 1),
      QN_ROW("Operator_OrRight", variant, VariantOr, 1),
      QN_ROW("Operator_Not", variant, VariantNot, 0),
  };
  static_assert(sizeof methods / sizeof methods[0] == 27, "the Variant class has 27 methods");
  ObjectDefinitionAddMethods(&defn, methods, 27);
  return &defn;
}
