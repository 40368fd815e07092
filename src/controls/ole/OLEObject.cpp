// OLEObject: every operation that would reach an object raises
// OLEException 1; the operators work on the object's value, which nothing
// sets here (so they see nil), or on the object itself.
#include "controls/ole/OLE.h"
#include "objects/core/RuntimeObject.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantOperators.h"
#include "support/strings/String.h"

namespace {

// The single place that raises for this class, so the message and the error number 1 stay the same
// for every operation that calls it.
void OLENotSupported() {
  RuntimeRaiseExceptionWithMessage(OLEExceptionClassDefinition(),
                                   string("OLE not supported on this platform."), 1);
}

// Borrows the value without locking it, so callers must not unlock the result. A null object gives
// null, and hasValue is not consulted.
RuntimeObject* ValueOf(RuntimeObject* object) {
  return object ? reinterpret_cast<OLEObjectInstance*>(object)->value : nullptr;
}

}  // namespace

extern "C" {

// Nothing is set up here; hasValue is read later by conversion and comparison, which take 0 to
// mean the object itself.
void OLEObjectConstructor(RuntimeObject*) {}
// Nothing is released, as no routine in this file stores anything in value.
void OLEObjectDestructor(RuntimeObject*) {}
// The program ID is neither checked nor kept, so creating an object with any ID raises nothing;
// the exception comes with the first Invoke, Value or member lookup.
void OLEObjectProgramIDConstructor(RuntimeObject*, stringStorage*) {}
void OLEObjectNewInstanceConstructor(RuntimeObject*, stringStorage*, int32_t) {}

// The name is not examined before raising, so an unknown, empty or null name ends the same way as
// a valid one.
RuntimeObject* OLEObjectInvoke(RuntimeObject*, stringStorage*) {
  OLENotSupported();
  return nullptr;
}
void OLEObjectInvokeNoReturnValue(RuntimeObject*, stringStorage*) { OLENotSupported(); }
RuntimeObject* OLEObjectInvokeWithParams(RuntimeObject*, stringStorage*, RuntimeArray*) {
  OLENotSupported();
  return nullptr;
}
void OLEObjectInvokeWithParamsNoReturnValue(RuntimeObject*, stringStorage*, RuntimeArray*) {
  OLENotSupported();
}
// Reading raises just as assigning does, so an application cannot probe for a property by reading
// it first.
RuntimeObject* OLEObjectPropertyGetter(RuntimeObject*, stringStorage*) {
  OLENotSupported();
  return nullptr;
}
void OLEObjectPropertySetter(RuntimeObject*, stringStorage*, RuntimeObject*) { OLENotSupported(); }
void OLEObjectPropertySetterWithValue(RuntimeObject*, stringStorage*, int32_t, RuntimeObject*) {
  OLENotSupported();
}
void OLEObjectNoReturnOperatorLookup(RuntimeObject*, stringStorage*, RuntimeArray*) {
  OLENotSupported();
}
// The lookup that answers an object; the Sub form above shares its parameters and differs only in
// having no result.
RuntimeObject* OLEObjectOperatorLookup(RuntimeObject*, stringStorage*, RuntimeArray*) {
  OLENotSupported();
  return nullptr;
}
void OLEObjectOperatorLookupSetter(RuntimeObject*, stringStorage*, RuntimeObject*) {
  OLENotSupported();
}

// The caller receives a reference of its own: the stored value is locked before it is returned,
// and with hasValue 0 the object is wrapped in a variant instead. A null object gives nil.
RuntimeObject* OLEObjectOperatorConvert(RuntimeObject* object) {
  if (!object) return nullptr;
  OLEObjectInstance* o = reinterpret_cast<OLEObjectInstance*>(object);
  if (!o->hasValue) return objectToVariant(object);
  RuntimeLockObject(o->value);
  return o->value;
}

int32_t OLEObjectOperatorCompare(RuntimeObject* object, RuntimeObject* variant) {
  // The stored value is only borrowed for the comparison, so this path has nothing to unlock.
  if (object && reinterpret_cast<OLEObjectInstance*>(object)->hasValue)
    return VariantCompare(ValueOf(object), variant);
  // Reached with hasValue 0 and also with a null object. The variant made here belongs to this
  // function, so it is unlocked once the comparison is done, and the result has to be saved before
  // that.
  RuntimeObject* self = objectToVariant(object);
  int32_t result = VariantCompare(self, variant);
  RuntimeUnlockObject(self);
  return result;
}

// From here on the operators take value even when hasValue is 0, so they work on nil where
// conversion and comparison would use the object itself.
RuntimeObject* OLEObjectOperatorAdd(RuntimeObject* o, RuntimeObject* v) { return VariantAdd(ValueOf(o), v); }
// The object's value stays the first argument in the Right form too; the choice of VariantAddRight
// is what tells the sides apart. Subtract, Divide, IntegerDivide and Modulo follow the same
// pattern.
RuntimeObject* OLEObjectOperatorAddRight(RuntimeObject* o, RuntimeObject* v) {
  return VariantAddRight(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorSubtract(RuntimeObject* o, RuntimeObject* v) {
  return VariantSubtract(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorSubtractRight(RuntimeObject* o, RuntimeObject* v) {
  return VariantSubtractRight(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorMultiply(RuntimeObject* o, RuntimeObject* v) {
  return VariantMultiply(ValueOf(o), v);
}
// Multiplying does not depend on the order.
RuntimeObject* OLEObjectOperatorMultiplyRight(RuntimeObject* o, RuntimeObject* v) {
  // Here the operands are swapped instead of calling a Right function: with v as 4 and a value of
  // 3 it computes 4 times 3.
  return VariantMultiply(v, ValueOf(o));
}
RuntimeObject* OLEObjectOperatorDivide(RuntimeObject* o, RuntimeObject* v) {
  return VariantDivide(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorDivideRight(RuntimeObject* o, RuntimeObject* v) {
  return VariantDivideRight(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorIntegerDivide(RuntimeObject* o, RuntimeObject* v) {
  return VariantIntegerDivide(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorIntegerDivideRight(RuntimeObject* o, RuntimeObject* v) {
  return VariantIntegerDivideRight(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorModulo(RuntimeObject* o, RuntimeObject* v) {
  return VariantModulo(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorModuloRight(RuntimeObject* o, RuntimeObject* v) {
  return VariantModuloRight(ValueOf(o), v);
}
RuntimeObject* OLEObjectOperatorNegate(RuntimeObject* o) { return VariantNegate(ValueOf(o)); }
// Also bound to Operator_AndRight, so a change here affects both sides of the operator; Or below
// is shared in the same way.
RuntimeObject* OLEObjectOperatorAnd(RuntimeObject* o, RuntimeObject* v) { return VariantAnd(ValueOf(o), v); }
RuntimeObject* OLEObjectOperatorOr(RuntimeObject* o, RuntimeObject* v) { return VariantOr(ValueOf(o), v); }
RuntimeObject* OLEObjectOperatorNot(RuntimeObject* o) { return VariantNot(ValueOf(o)); }

}  // extern "C"
