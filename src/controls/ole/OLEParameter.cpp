// OLEParameter: a value, or an array of values, and how it is passed. The
// last one set says which (the array flag); both stay until the parameter
// goes.
#include "controls/ole/OLE.h"
#include "objects/core/RuntimeObject.h"

namespace {

OLEParameterObject* Fields(RuntimeObject* parameter) {
  return reinterpret_cast<OLEParameterObject*>(parameter);
}

}  // namespace

extern "C" {

void OLEParameterDestructor(RuntimeObject* parameter) {
  OLEParameterObject* p = Fields(parameter);
  RuntimeUnlockObject(p->value);
  RuntimeUnlockArray(p->valueArray);
  p->value = nullptr;
  p->valueArray = nullptr;
}

RuntimeObject* OLEParameterValueGetter(RuntimeObject* parameter) {
  if (!parameter) return nullptr;
  RuntimeLockObject(Fields(parameter)->value);
  return Fields(parameter)->value;
}

void OLEParameterValueSetter(RuntimeObject* parameter, RuntimeObject* value) {
  if (!parameter) return;
  OLEParameterObject* p = Fields(parameter);
  p->isArray = 0;
  RuntimeLockObject(value);
  RuntimeUnlockObject(p->value);
  p->value = value;
}

void OLEParameterValueArraySetter(RuntimeObject* parameter, RuntimeArray* values) {
  if (!parameter) return;
  OLEParameterObject* p = Fields(parameter);
  p->isArray = 1;
  RuntimeLockUnlockArrays(values, p->valueArray);
  p->valueArray = values;
}

}  // extern "C"
