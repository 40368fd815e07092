// The class descriptions of OLEContainer, OLEObject and OLEParameter.
#include "ui/controlbase/Control.h"
#include "controls/ole/OLE.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"

namespace {

// OLEContainer

constexpr PropertySpec kContainerProperties[] = {
    FieldProperty("ProgramID", gStringType, offsetof(OLEContainerObject, programID)),
    Property("Content", OLEObjectClassDefinition, QN_ROUTINE(OLEContainerContentGetter))
        .Flags(kRowRunTimeOnly),
    FieldProperty("LicenseKey", gStringType, offsetof(OLEContainerObject, licenseKey))
        .Flags(kRowHidden),
    FieldProperty("DesignMode", gBooleanType, offsetof(OLEContainerObject, designMode))
        .Flags(kRowHidden),
};

// Create is declared Boolean while its routine returns int32_t, so the constant 0 reaches the
// application as False.
constexpr MethodSpec kContainerMethods[] = {
    Function("Create", gBooleanType, QN_ROUTINE(OLEContainerCreateObject)),
    Sub("Destroy", QN_ROUTINE(OLEContainerDestroyObject)),
    Sub("ShowPropertyPages", QN_ROUTINE(OLEContainerShowPropertyPages)),
};

// The entries are addresses of the event objects themselves, the same ones the delegate in the
// container's pane raises.
EventDecl* const kContainerEvents[] = {&OLEContainerShowObjectEvent,
                                       &OLEContainerEventTriggeredEvent,
                                       &OLEContainerGotFocusEvent, &OLEContainerLostFocusEvent};

// This hook is how the control gets an OLEContainerPane. The Content, Create and Destroy routines
// look for exactly that pane type with a dynamic cast and treat any other pane as none.
constexpr HookInstanceSpec kContainerHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(OLEContainerCreatePane)),
};

// OLEObject

constexpr ParameterSpec kProgramID[] = {{"programID", gStringType}};
// The Boolean newInstance reaches its routine as an int32_t.
constexpr ParameterSpec kNewInstance[] = {{"programID", gStringType},
                                          {"newInstance", gBooleanType}};
// Shared by the Invoke forms without arguments and by the readable Value.
constexpr ParameterSpec kName[] = {{"name", gStringType}};
constexpr ParameterSpec kNameByValue[] = {{"name", gStringType}, {"byvalue", gBooleanType}};
// The array type is given by its name as text, since there is no definition function for an array
// of variants to point to.
constexpr ParameterSpec kFunction[] = {{"nameOfFunction", gStringType},
                                       {"parameters", TypeRef::Named("Variant()")}};
// ParamArray gathers the arguments after the member name, so a name followed by two values reaches
// the routine as the name and one RuntimeArray of two elements.
constexpr ParameterSpec kLookup[] = {{"memberName", gStringType},
                                     ParamArray("params", VariantClassDefinition)};
// Only the assignable lookup uses this list. It has no params, so the assigned value comes right
// after the name in the setter routine.
constexpr ParameterSpec kMemberName[] = {{"memberName", gStringType}};
constexpr ParameterSpec kVariant[] = {{"variant", VariantClassDefinition}};

// Builds the row of an operator that takes one variant and answers a variant, so the routine must
// have the form (object, variant). Negate and Not take no operand and Compare answers an integer,
// which is why those rows call Function directly.
constexpr MethodSpec Operator(const char* name, Routine routine) {
  return Function(name, VariantClassDefinition, kVariant, routine);
}

// Rows may share a name: overloads differ in their parameter list or in being a Sub or a Function,
// so Invoke appears four times with four routines. An empty Routine() marks a form that has no
// getter and can only be assigned, as with Value(name, byvalue). The rows named OLEObject are the
// constructors with arguments. AndRight and OrRight reuse the routines of And and Or, so there the
// object's value is the first operand whichever side it stood on.
constexpr MethodSpec kObjectMethods[] = {
    Sub("OLEObject", kProgramID, QN_ROUTINE(OLEObjectProgramIDConstructor)),
    Sub("OLEObject", kNewInstance, QN_ROUTINE(OLEObjectNewInstanceConstructor)),
    Function("Invoke", VariantClassDefinition, kName, QN_ROUTINE(OLEObjectInvoke)),
    Sub("Invoke", kName, QN_ROUTINE(OLEObjectInvokeNoReturnValue)),
    Function("Invoke", VariantClassDefinition, kFunction, QN_ROUTINE(OLEObjectInvokeWithParams)),
    Sub("Invoke", kFunction, QN_ROUTINE(OLEObjectInvokeWithParamsNoReturnValue)),
    Function("Value", VariantClassDefinition, kName, QN_ROUTINE(OLEObjectPropertyGetter))
        .Setter(QN_ROUTINE(OLEObjectPropertySetter)),
    Function("Value", VariantClassDefinition, kNameByValue, Routine())
        .Setter(QN_ROUTINE(OLEObjectPropertySetterWithValue)),
    Sub("Operator_Lookup", kLookup, QN_ROUTINE(OLEObjectNoReturnOperatorLookup)),
    Function("Operator_Lookup", OLEObjectClassDefinition, kLookup,
             QN_ROUTINE(OLEObjectOperatorLookup)),
    Function("Operator_Lookup", VariantClassDefinition, kMemberName, Routine())
        .Setter(QN_ROUTINE(OLEObjectOperatorLookupSetter)),
    Function("Operator_Convert", VariantClassDefinition, QN_ROUTINE(OLEObjectOperatorConvert)),
    Function("Operator_Compare", gIntegerType, kVariant, QN_ROUTINE(OLEObjectOperatorCompare)),
    Operator("Operator_Add", QN_ROUTINE(OLEObjectOperatorAdd)),
    Operator("Operator_AddRight", QN_ROUTINE(OLEObjectOperatorAddRight)),
    Operator("Operator_Subtract", QN_ROUTINE(OLEObjectOperatorSubtract)),
    Operator("Operator_SubtractRight", QN_ROUTINE(OLEObjectOperatorSubtractRight)),
    Operator("Operator_Multiply", QN_ROUTINE(OLEObjectOperatorMultiply)),
    Operator("Operator_MultiplyRight", QN_ROUTINE(OLEObjectOperatorMultiplyRight)),
    Operator("Operator_Divide", QN_ROUTINE(OLEObjectOperatorDivide)),
    Operator("Operator_DivideRight", QN_ROUTINE(OLEObjectOperatorDivideRight)),
    Operator("Operator_IntegerDivide", QN_ROUTINE(OLEObjectOperatorIntegerDivide)),
    Operator("Operator_IntegerDivideRight", QN_ROUTINE(OLEObjectOperatorIntegerDivideRight)),
    Operator("Operator_Modulo", QN_ROUTINE(OLEObjectOperatorModulo)),
    Operator("Operator_ModuloRight", QN_ROUTINE(OLEObjectOperatorModuloRight)),
    Function("Operator_Negate", VariantClassDefinition, QN_ROUTINE(OLEObjectOperatorNegate)),
    Operator("Operator_And", QN_ROUTINE(OLEObjectOperatorAnd)),
    Operator("Operator_AndRight", QN_ROUTINE(OLEObjectOperatorAnd)),
    Operator("Operator_Or", QN_ROUTINE(OLEObjectOperatorOr)),
    Operator("Operator_OrRight", QN_ROUTINE(OLEObjectOperatorOr)),
    Function("Operator_Not", VariantClassDefinition, QN_ROUTINE(OLEObjectOperatorNot)),
};

// The class offers this event to applications, but the routines in OLEObject.cpp do not raise it.
EventDecl* const kObjectEvents[] = {&OLEObjectEventTriggeredEvent};

// OLEParameter. Like OLEObject it sets both further flag bytes of its
// definition, which the other classes here leave clear; nothing in this
// runtime reads them.


constexpr PropertySpec kParameterProperties[] = {
    FieldProperty("PassByref", gBooleanType, offsetof(OLEParameterObject, passByref)),
    FieldProperty("Position", gIntegerType, offsetof(OLEParameterObject, position)),
    FieldProperty("Type", gIntegerType, offsetof(OLEParameterObject, type)),
};

// The one-dimensional form of ValueArray; kTable below is the two-dimensional one. They need
// separate lists because the number of dimensions is part of the type's name.
constexpr ParameterSpec kValues[] = {{"values", TypeRef::Named("Variant()")}};
constexpr ParameterSpec kTable[] = {{"values", TypeRef::Named("Variant(,)")}};

// Value can be read and assigned, ValueArray only assigned. Both ValueArray rows lead to the same
// routine, which receives a RuntimeArray in either case.
constexpr MethodSpec kParameterMethods[] = {
    Function("Value", VariantClassDefinition, QN_ROUTINE(OLEParameterValueGetter))
        .Setter(QN_ROUTINE(OLEParameterValueSetter)),
    SetterOnly("ValueArray", kValues, QN_ROUTINE(OLEParameterValueArraySetter)),
    SetterOnly("ValueArray", kTable, QN_ROUTINE(OLEParameterValueArraySetter)),
};

}  // namespace

// The extern declaration in OLE.h gives this constant external linkage; a constexpr variable
// without it would be local to this file, so the header must stay included. Unlike the two classes
// below, this one has a superclass named here and is not marked console safe. It names no
// initializer, only a finalizer for its two locked strings.
constexpr ClassSpec kOLEContainerClass =
    ClassSpec("OLEContainer", OLEContainerClassDefinition, sizeof(OLEContainerObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(OLEContainerDestructor))
        .Properties(kContainerProperties)
        .Methods(kContainerMethods)
        .Events(kContainerEvents)
        .HookInstances(kContainerHooks);

// The initializer and finalizer are both bound although their bodies are empty. The instance has
// no properties of its own: Value is a method with a setter, since it takes a name.
constexpr ClassSpec kOLEObjectClass =
    ClassSpec("OLEObject", OLEObjectClassDefinition, sizeof(OLEObjectInstance))
        .NoSuper()
        .RowFlags(kRowConsoleSafe)
        .FirstFlag()
        .SecondFlag()
        .Initializer(QN_ROUTINE(OLEObjectConstructor))
        .Finalizer(QN_ROUTINE(OLEObjectDestructor))
        .Methods(kObjectMethods)
        .Events(kObjectEvents);

// The finalizer matters here because value and valueArray are held locked. The size passed in is
// that of the whole record, 44 bytes with its header, not just the fields after it.
constexpr ClassSpec kOLEParameterClass =
    ClassSpec("OLEParameter", OLEParameterClassDefinition, sizeof(OLEParameterObject))
        .RowFlags(kRowConsoleSafe)
        .FirstFlag()
        .SecondFlag()
        .Finalizer(QN_ROUTINE(OLEParameterDestructor))
        .Properties(kParameterProperties)
        .Methods(kParameterMethods);

// The spec holds this function's address and the function in turn names the spec. The circle works
// because the address is known from the declaration in OLE.h before either is defined.
ObjectDefinition* OLEContainerClassDefinition() { return DefinitionOf<kOLEContainerClass>(); }
ObjectDefinition* OLEObjectClassDefinition() { return DefinitionOf<kOLEObjectClass>(); }
ObjectDefinition* OLEParameterClassDefinition() { return DefinitionOf<kOLEParameterClass>(); }
