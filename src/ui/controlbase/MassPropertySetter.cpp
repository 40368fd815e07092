// RuntimeMassPropertySetter: compiled code pours the design-time values of
// a new object (a control, mostly) into it in one call.
#include <string.h>

#include <string>

#include "ui/controlbase/Control.h"
#include "ui/controlbase/ControlEvents.h"
#include "ui/controlbase/MassPropertyStream.h"
#include "objects/core/ObjectRef.h"
#include "objects/classes/PropertyAccessors.h"
#include "support/strings/EncodingValues.h"
#include "support/strings/String.h"

namespace {

// The marker a property row holds in place of a setter function: the
// generic setter of the value's type, with the row's parameter as field
// position.
constexpr uintptr_t kGenericSetter = 1;

PropertyEntry* Table(RuntimeObject* object) { return object->runtimeClass->propertyTable; }

// The type code is the second field of the row's text, "name%code%"; its
// first letter picks the value's form. Class tables write a Double as
// "f8" (a Single as "f4"): that is the 8-byte form of a 'd'.
char TypeCode(int32_t index, void* context) {
  const PropertyEntry& row = Table(static_cast<RuntimeObject*>(context))[index];
  const char* text = stringStorage::CString(row.text);
  const char* mark = strchr(text, '%');
  if (!mark) return 0;
  if (mark[1] == 'f' && mark[2] == '8') return 'd';
  return mark[1];
}

void Apply(RuntimeObject* object, const PropertyEntry& row, const MassPropertyValue& v) {
  bool generic = (uintptr_t)row.setter == kGenericSetter;
  int32_t parameter = row.parameter;
  switch (v.code) {
    case 'b':
    case 'c':
    case 'i': {
      auto setter = reinterpret_cast<void (*)(RuntimeObject*, int32_t, int32_t)>(row.setter);
      if (generic) setter = v.code == 'b' ? boolSetter : intSetter;
      setter(object, parameter, v.integer);
      break;
    }
    case 'f': {
      auto setter = reinterpret_cast<void (*)(RuntimeObject*, int32_t, float)>(row.setter);
      if (generic) setter = singleSetter;
      setter(object, parameter, v.single);
      break;
    }
    case 'd': {
      auto setter = reinterpret_cast<void (*)(RuntimeObject*, int32_t, double)>(row.setter);
      if (generic) setter = doubleSetter;
      setter(object, parameter, v.real);
      break;
    }
    case 's': {
      auto setter =
          reinterpret_cast<void (*)(RuntimeObject*, int32_t, stringStorage*)>(row.setter);
      if (generic) setter = stringSetter;
      string text(v.bytes, v.length, QN_ENCODING_UTF8);
      setter(object, parameter, text.Storage());
      break;
    }
  }
}

}  // namespace

extern "C" void RuntimeMassPropertySetter(RuntimeObject* object, stringStorage* data) {
  if (!object || !data || !object->runtimeClass) return;
  ObjectRef hold(object);
  string bytes(data);
  const RuntimeClass* c = object->runtimeClass;
  int32_t count = c->propertyTable ? c->propertyCount : 0;
  MassPropertyReader reader(reinterpret_cast<const uint8_t*>(stringStorage::CString(data)),
                            stringStorage::Length(data), count, TypeCode, object);
  MassPropertyValue value;
  while (reader.Next(&value)) {
    const PropertyEntry& row = Table(object)[value.index];
    if (!row.setter) {
      std::string message = "Assignment to read-only property ";
      message += stringStorage::CString(row.text);
      ControlReport(__LINE__, "setter", message.c_str());
      return;
    }
    Apply(object, row, value);
  }
  switch (reader.Stop()) {
    case kMassPropertyEnd: break;
    case kMassPropertyBadIndex: ControlReport(__LINE__, "destIndex < propTableCount"); break;
    case kMassPropertyBadType:
      ControlReport(__LINE__, "type", "Illegal type in mass property input.");
      break;
    case kMassPropertyTruncated:
      ControlReport(__LINE__, "data", "Mass property input ends inside an entry.");
      break;
  }
}
