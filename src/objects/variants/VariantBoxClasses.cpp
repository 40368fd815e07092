// The class descriptions of the six boxes, bound to the entry points of
// VariantBoxRoutines.cpp. Each has seven members: six "Operator_Convert"
// (to Integer, UInteger, Boolean, Double, Color and String) and
// "Operator_Hash".
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantBoxes.h"

namespace {

// A std::array rather than a plain array, because a function cannot return a plain array by value.
typedef std::array<MethodSpec, 7> BoxMethods;

// All seven parameters have the same type, so the compiler does not notice two swapped arguments.
// Keep the order Integer, UInteger, Boolean, Double, Color, String, hash at each call.
constexpr BoxMethods Box(Routine toInteger, Routine toUInteger, Routine toBoolean,
                         Routine toDouble, Routine toColor, Routine toString, Routine hash) {
  // The six conversions share one name and differ in result type alone. FindClassRoutine tells
  // them apart by the type code in the signature text, such as %i4 for Integer and %u4 for
  // UInteger.
  return {Function("Operator_Convert", gIntegerType, toInteger),
          Function("Operator_Convert", gUIntegerType, toUInteger),
          Function("Operator_Convert", gBooleanType, toBoolean),
          Function("Operator_Convert", gDoubleType, toDouble),
          Function("Operator_Convert", gColorType, toColor),
          Function("Operator_Convert", gStringType, toString),
          Function("Operator_Hash", gIntegerType, hash)};
}

// One routine serves both Integer and UInteger, since the 32 bits are the same either way: -1 read
// as a UInteger is 4294967295.
constexpr BoxMethods kInteger =
    Box(QN_ROUTINE(IntegerObjectToInteger), QN_ROUTINE(IntegerObjectToInteger),
        QN_ROUTINE(IntegerObjectToBoolean), QN_ROUTINE(IntegerObjectToDouble),
        QN_ROUTINE(IntegerObjectToColor), QN_ROUTINE(IntegerObjectToString),
        QN_ROUTINE(IntegerObjectHash));
// The same sharing in the other direction: 4294967295 read as an Integer is -1.
constexpr BoxMethods kUInteger =
    Box(QN_ROUTINE(UnsignedIntegerObjectToInteger), QN_ROUTINE(UnsignedIntegerObjectToInteger),
        QN_ROUTINE(UnsignedIntegerObjectToBoolean), QN_ROUTINE(UnsignedIntegerObjectToDouble),
        QN_ROUTINE(UnsignedIntegerObjectToColor), QN_ROUTINE(UnsignedIntegerObjectToString),
        QN_ROUTINE(UnsignedIntegerObjectHash));
// Integer and UInteger need separate routines here, because the text is first read as a double and
// then converted by RuntimeFloatToInt or RuntimeFloatToUInt.
constexpr BoxMethods kString =
    Box(QN_ROUTINE(StringObjectToInteger), QN_ROUTINE(StringObjectToUInteger),
        QN_ROUTINE(StringObjectToBoolean), QN_ROUTINE(StringObjectToDouble),
        QN_ROUTINE(StringObjectToColor), QN_ROUTINE(StringObjectToString),
        QN_ROUTINE(StringObjectHash));
// A double also needs its own routine for each integer type, as its bits cannot simply be reread.
constexpr BoxMethods kDouble =
    Box(QN_ROUTINE(DoubleObjectToInteger), QN_ROUTINE(DoubleObjectToUInteger),
        QN_ROUTINE(DoubleObjectToBoolean), QN_ROUTINE(DoubleObjectToDouble),
        QN_ROUTINE(DoubleObjectToColor), QN_ROUTINE(DoubleObjectToString),
        QN_ROUTINE(DoubleObjectHash));
// True and False become 1 and 0, which are alike in both integer types. As a Color, True becomes
// 0xFFFFFF.
constexpr BoxMethods kBoolean =
    Box(QN_ROUTINE(BooleanObjectToInteger), QN_ROUTINE(BooleanObjectToInteger),
        QN_ROUTINE(BooleanObjectToBoolean), QN_ROUTINE(BooleanObjectToDouble),
        QN_ROUTINE(BooleanObjectToColor), QN_ROUTINE(BooleanObjectToString),
        QN_ROUTINE(BooleanObjectHash));
// The color's 32 bits pass unchanged to Integer and UInteger, while the Double conversion goes
// through the signed integer.
constexpr BoxMethods kColor =
    Box(QN_ROUTINE(ColorObjectToInteger), QN_ROUTINE(ColorObjectToInteger),
        QN_ROUTINE(ColorObjectToBoolean), QN_ROUTINE(ColorObjectToDouble),
        QN_ROUTINE(ColorObjectToColor), QN_ROUTINE(ColorObjectToString),
        QN_ROUTINE(ColorObjectHash));

// The boxes have no super class.
constexpr ClassSpec BoxClass(const char* name, DefinitionGetter definition, size_t size,
                             const BoxMethods& methods) {
  return ClassSpec(name, definition, size).NoSuper().ConsoleSafe().Methods(methods);
}

}  // namespace

// The name also ends up as the owner in each member's signature, as in
// "Operator_Convert%i4%o<Variant(Integer)>".
constexpr ClassSpec kVariantIntegerClass = BoxClass(
    "Variant(Integer)", VariantIntegerClassDefinition, sizeof(VariantIntegerBox), kInteger);
constexpr ClassSpec kVariantUIntegerClass = BoxClass(
    "Variant(UInteger)", VariantUIntegerClassDefinition, sizeof(VariantUIntegerBox), kUInteger);
// The one box with a finalizer: it holds a string reference that stringToVariant took and that
// must be released with the box. The others hold plain numbers.
constexpr ClassSpec kVariantStringClass =
    BoxClass("Variant(String)", VariantStringClassDefinition, sizeof(VariantStringBox), kString)
        .Finalizer(QN_ROUTINE(StringObjectFinalizer));
constexpr ClassSpec kVariantDoubleClass =
    BoxClass("Variant(Double)", VariantDoubleClassDefinition, sizeof(VariantDoubleBox), kDouble);
constexpr ClassSpec kVariantBooleanClass = BoxClass(
    "Variant(Boolean)", VariantBooleanClassDefinition, sizeof(VariantBooleanBox), kBoolean);
constexpr ClassSpec kVariantColorClass =
    BoxClass("Variant(Color)", VariantColorClassDefinition, sizeof(VariantColorBox), kColor);

// VariantBoxClass lists these getters in the order of VariantBoxKind and turns each into a
// run-time class on first use.
ObjectDefinition* VariantIntegerClassDefinition() { return DefinitionOf<kVariantIntegerClass>(); }
ObjectDefinition* VariantUIntegerClassDefinition() {
  return DefinitionOf<kVariantUIntegerClass>();
}
ObjectDefinition* VariantStringClassDefinition() { return DefinitionOf<kVariantStringClass>(); }
ObjectDefinition* VariantDoubleClassDefinition() { return DefinitionOf<kVariantDoubleClass>(); }
ObjectDefinition* VariantBooleanClassDefinition() { return DefinitionOf<kVariantBooleanClass>(); }
ObjectDefinition* VariantColorClassDefinition() { return DefinitionOf<kVariantColorClass>(); }
