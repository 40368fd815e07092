// The class description of Variant, bound to the conversion and operator
// entry points.
#include "objects/variants/VariantClass.h"

#include "objects/core/TextServices.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantDateServices.h"
#include "objects/variants/VariantOperators.h"
#include "objects/variants/VariantRecords.h"

namespace {

// Until the built-in functions install their IsNumeric, numbers are
// numeric and nothing else is.
bool NumbersAreNumeric(void* variant) {
  // UInteger boxes count as numbers too, because VarType answers Integer for them. A String box
  // holding "12" does not, nor does a Boolean, a Color or nil.
  int32_t kind = VarType(static_cast<RuntimeObject*>(variant));
  return kind == QN_VARTYPE_INTEGER || kind == QN_VARTYPE_DOUBLE;
}

// Reads the service at the moment of the call, so a function installed afterwards does not change
// an answer already given.
void* IsNumericCode() {
  bool (*isNumeric)(void*) = GetTextServices().isNumeric;
  return isNumeric ? (void*)isNumeric : (void*)NumbersAreNumeric;
}

// DateValue answers a Date when the Date class is known.
ObjectDefinition* DateOrVariant() {
  // Without a Date class the declared result falls back to Variant, so the member can still be
  // described.
  ObjectDefinition* (*dateClass)() = GetVariantDateServices().dateClassDefinition;
  return dateClass ? dateClass() : VariantClassDefinition();
}

// The tables name the getter, not its result: members of Variant mention Variant itself, and a
// function pointer lets them do so at compile time before the definition exists.
constexpr ParameterSpec kOperand[] = {{"rhs", VariantClassDefinition}};

constexpr PropertySpec kProperties[] = {
    Property("Type", gIntegerType, QN_ROUTINE(VarType)),
    // The built-in functions' IsNumeric, which they install as a service.
    Property("IsNumeric", gBooleanType, LateRoutine("RuntimeIsNumeric", IsNumericCode)),
    Property("IsNull", gBooleanType, QN_ROUTINE(IsNull)),
    Property("Hash", gIntegerType, QN_ROUTINE(VariantHash)),
};

// A short name for the result type that most operators below share.
constexpr DefinitionGetter kVariant = VariantClassDefinition;

// The members ending in Right serve a variant that stands to the right of the operator. Multiply,
// And and Or bind the same routine on both sides, while the others have a routine of their own: 7
// - 2 is 5 but 2 - 7 is -5, so binding VariantSubtract twice would give wrong answers. Compare,
// Negate and Not have no Right member.
constexpr MethodSpec kMethods[] = {
    Function("Equals", gBooleanType, kOperand, QN_ROUTINE(VariantEqual)),
    Function("IntegerValue", gIntegerType, QN_ROUTINE(variantToInt)),
    Function("ColorValue", gColorType, QN_ROUTINE(variantToColor)),
    Function("DoubleValue", gDoubleType, QN_ROUTINE(variantToDouble)),
    Function("ObjectValue", ObjectClassDefinition, QN_ROUTINE(variantToObject)),
    Function("StringValue", gStringType, QN_ROUTINE(variantToString)),
    Function("BooleanValue", gBooleanType, QN_ROUTINE(variantToBoolean)),
    Function("DateValue", DateOrVariant, QN_ROUTINE(VariantToDate)),
    Function("Operator_Compare", gIntegerType, kOperand, QN_ROUTINE(VariantCompare)),
    Function("Operator_Add", kVariant, kOperand, QN_ROUTINE(VariantAdd)),
    Function("Operator_Subtract", kVariant, kOperand, QN_ROUTINE(VariantSubtract)),
    Function("Operator_Multiply", kVariant, kOperand, QN_ROUTINE(VariantMultiply)),
    Function("Operator_Divide", kVariant, kOperand, QN_ROUTINE(VariantDivide)),
    Function("Operator_IntegerDivide", kVariant, kOperand, QN_ROUTINE(VariantIntegerDivide)),
    Function("Operator_Modulo", kVariant, kOperand, QN_ROUTINE(VariantModulo)),
    Function("Operator_Negate", kVariant, QN_ROUTINE(VariantNegate)),
    Function("Operator_AddRight", kVariant, kOperand, QN_ROUTINE(VariantAddRight)),
    Function("Operator_SubtractRight", kVariant, kOperand, QN_ROUTINE(VariantSubtractRight)),
    Function("Operator_MultiplyRight", kVariant, kOperand, QN_ROUTINE(VariantMultiply)),
    Function("Operator_DivideRight", kVariant, kOperand, QN_ROUTINE(VariantDivideRight)),
    Function("Operator_IntegerDivideRight", kVariant, kOperand,
             QN_ROUTINE(VariantIntegerDivideRight)),
    Function("Operator_ModuloRight", kVariant, kOperand, QN_ROUTINE(VariantModuloRight)),
    Function("Operator_And", kVariant, kOperand, QN_ROUTINE(VariantAnd)),
    Function("Operator_AndRight", kVariant, kOperand, QN_ROUTINE(VariantAnd)),
    Function("Operator_Or", kVariant, kOperand, QN_ROUTINE(VariantOr)),
    Function("Operator_OrRight", kVariant, kOperand, QN_ROUTINE(VariantOr)),
    Function("Operator_Not", kVariant, QN_ROUTINE(VariantNot)),
};
// Eight value members and nineteen operators. Adding or dropping a member stops the build until
// this number is changed with it.
static_assert(sizeof kMethods / sizeof kMethods[0] == 27, "the Variant class has 27 methods");

}  // namespace

// No instance size is given, unlike for the boxes: a variant at run time is nil, a box or an
// ordinary object, and its kind comes from that object's class.
constexpr ClassSpec kVariantClass = ClassSpec("Variant", VariantClassDefinition)
                                        .ConsoleSafe()
                                        .Properties(kProperties)
                                        .Methods(kMethods);

// This is the getter the tables above refer to, both for operands and for results.
ObjectDefinition* VariantClassDefinition() { return DefinitionOf<kVariantClass>(); }
