// The class descriptions of DatabaseCursorField and DatabaseField, bound to
// the entry points of DatabaseField.cpp.
#include "builtins/dates/Date.h"
#include "database/classes/DatabaseField.h"
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"

namespace {

// The single string parameter of setString, the only method here that takes an argument.
constexpr ParameterSpec kValue[] = {{"v", gStringType}};

// The five conversions are the getters of the value properties.
constexpr MethodSpec kMethods[] = {
    Function("getString", gStringType, QN_ROUTINE(databaseCursorFieldGetString)),
    Sub("setString", kValue, QN_ROUTINE(databaseCursorFieldSetString)),
    Function("Operator_Convert", DateClassDefinition, QN_ROUTINE(CursorFieldConvertToDate)),
    Function("Operator_Convert", gStringType, QN_ROUTINE(CursorFieldConvertToString)),
    Function("Operator_Convert", gIntegerType, QN_ROUTINE(CursorFieldConvertToInteger)),
    Function("Operator_Convert", gDoubleType, QN_ROUTINE(CursorFieldConvertToDouble)),
    Function("Operator_Convert", gBooleanType, QN_ROUTINE(CursorFieldConvertToBoolean)),
};

// Each entry lists a getter and then, where there is one, a setter; Name and NativeValue have only
// a getter. These routines take an extra int32_t between the object and the value, which the
// method routines lack, so getString and setString cannot stand in for the StringValue pair even
// though they carry the same type.
constexpr PropertySpec kProperties[] = {
    Property("Name", gStringType, QN_ROUTINE(cursorFieldNameGetter)),
    Property("StringValue", gStringType, QN_ROUTINE(cursorFieldStringValueGetter),
             QN_ROUTINE(cursorFieldStringValueSetter)),
    Property("DoubleValue", gDoubleType, QN_ROUTINE(cursorFieldDoubleValueGetter),
             QN_ROUTINE(cursorFieldDoubleValueSetter)),
    Property("IntegerValue", gIntegerType, QN_ROUTINE(cursorFieldIntegerValueGetter),
             QN_ROUTINE(cursorFieldIntegerValueSetter)),
    Property("NativeValue", gStringType, QN_ROUTINE(cursorFieldNativeValueGetter)),
    Property("DateValue", DateClassDefinition, QN_ROUTINE(cursorFieldDateValueGetter),
             QN_ROUTINE(cursorFieldDateValueSetter)),
    Property("MacPictValue", PictureClassDefinition, QN_ROUTINE(cursorFieldMactPictGetter),
             QN_ROUTINE(cursorFieldMactPictSetter)),
    Property("JPEGValue", PictureClassDefinition, QN_ROUTINE(cursorFieldJPEGGetter),
             QN_ROUTINE(cursorFieldJPEGSetter)),
    Property("BooleanValue", gBooleanType, QN_ROUTINE(CursorFieldBooleanValueGetter),
             QN_ROUTINE(CursorFieldBooleanValueSetter)),
    Property("Value", VariantClassDefinition, QN_ROUTINE(CursorFieldValueGetter),
             QN_ROUTINE(CursorFieldValueSetter)),
};

}  // namespace

// The header's earlier extern declaration gives this object external linkage; a constexpr at
// namespace scope would otherwise be private to its source file. The instance size comes from the
// struct whose layout the header asserts, so a new field there changes both together.
constexpr ClassSpec kDatabaseCursorFieldClass =
    ClassSpec("DatabaseCursorField", DatabaseCursorFieldClassDefinition,
              sizeof(DatabaseFieldObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(databaseCursorFieldDestructor))
        .Methods(kMethods)
        .Properties(kProperties);

// Adds no members or finalizer of its own and names its superclass through the definition
// function. The size must still cover the whole DatabaseFieldObject, because DatabaseFieldNew
// writes the cursor and column straight into a new instance of this class.
constexpr ClassSpec kDatabaseFieldClass =
    ClassSpec("DatabaseField", DatabaseFieldClassDefinition, sizeof(DatabaseFieldObject))
        .Super(DatabaseCursorFieldClassDefinition)
        .ConsoleSafe();

// The spec names this function and the function names the spec; the header's declarations of both
// make that circle possible.
ObjectDefinition* DatabaseCursorFieldClassDefinition() {
  return DefinitionOf<kDatabaseCursorFieldClass>();
}
ObjectDefinition* DatabaseFieldClassDefinition() { return DefinitionOf<kDatabaseFieldClass>(); }
