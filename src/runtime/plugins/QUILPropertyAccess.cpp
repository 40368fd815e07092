#include "runtime/plugins/QUILPropertyAccess.h"

#include "objects/classes/PropertyAccessors.h"
#include "objects/variants/VariantConversion.h"
#include "objects/variants/VariantRecords.h"
#include "runtime/plugins/PluginControls.h"
#include "runtime/plugins/PluginPropertyCache.h"
#include "runtime/plugins/QUILClassMethods.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

typedef RuntimeObject Object;
typedef int32_t (*IntGetter)(Object*, int32_t);
typedef float (*SingleGetter)(Object*, int32_t);
typedef double (*DoubleGetter)(Object*, int32_t);
typedef stringStorage* (*StringGetter)(Object*, int32_t);
typedef Object* (*ObjectGetter)(Object*, int32_t);
typedef void (*IntSetter)(Object*, int32_t, int32_t);
typedef void (*SingleSetter)(Object*, int32_t, float);
typedef void (*DoubleSetter)(Object*, int32_t, double);
typedef void (*StringSetter)(Object*, int32_t, stringStorage*);
typedef void (*ObjectSetter)(Object*, int32_t, Object*);

enum TypeGroup { kGroupInteger, kGroupSingle, kGroupDouble, kGroupString, kGroupBoolean,
                 kGroupObject, kGroupNone };

TypeGroup GroupOf(const string& typeName) {
  static const struct {
    const char* name;
    TypeGroup group;
  } kGroups[] = {{"Integer", kGroupInteger}, {"Color", kGroupInteger},
                 {"Single", kGroupSingle},   {"Double", kGroupDouble},
                 {"String", kGroupString},   {"Boolean", kGroupBoolean}};
  for (const auto& g : kGroups)
    if (typeName.Compare(string(g.name)) == 0) return g.group;
  return kGroupObject;
}

// Plug-ins keep Single and Double properties with automatic accessors in a
// 32-bit integer field, read and written by the integer pair: calling that
// getter for a floating result would take a value it never left (and
// unbalance the floating-point stack).
bool ReadsInteger(void* getter) { return getter == (void*)&intGetter; }
bool WritesInteger(void* setter) {
  return setter == (void*)&intSetter || setter == (void*)&intInvalidateSetter;
}

bool IsFloating(TypeGroup group) { return group == kGroupSingle || group == kGroupDouble; }

// The value type a property carries. Its type name alone would hand out an
// array as its element type (an array of Strings as a String) and any type
// without a value type of its own (Ptr, Short, UInteger ...) as an object:
// neither is what the plug-in would receive, so neither is served.
TypeGroup EntryGroup(const PluginPropertyEntry* p) {
  if (p->isArray) return kGroupNone;
  TypeGroup group = GroupOf(p->typeName);
  return group == kGroupObject && !p->isClass ? kGroupNone : group;
}

// The group the accessors really serve.
TypeGroup GetterGroup(const PluginPropertyEntry* p) {
  TypeGroup group = EntryGroup(p);
  return IsFloating(group) && ReadsInteger(p->getter) ? kGroupInteger : group;
}
TypeGroup SetterGroup(const PluginPropertyEntry* p) {
  TypeGroup group = EntryGroup(p);
  return IsFloating(group) && WritesInteger(p->setter) ? kGroupInteger : group;
}

// The property, when it has the accessor wanted; null otherwise.
const PluginPropertyEntry* Find(Object* object, const char* name, bool setter) {
  if (!object || !name) return nullptr;
  const PluginPropertyEntry* entry = PluginFindProperty(object->runtimeClass, name);
  if (!entry || !(setter ? entry->setter : entry->getter)) return nullptr;
  return entry;
}

// The Date conversion raises an exception for a kind it has no form for;
// a plug-in's question is answered without one.
bool TryDate(Object* object, Object** out) {
  switch (VarType(object)) {
    case QN_VARTYPE_INTEGER:
    case QN_VARTYPE_DOUBLE:
    case QN_VARTYPE_DATE:
    case QN_VARTYPE_STRING:
    case QN_VARTYPE_BOOLEAN:
    case QN_VARTYPE_COLOR: return VariantTryToDate(object, out);
    default: return false;
  }
}

bool IsVariantName(const char* name, const char* typedName) {
  return ustrcmpi(name, "Value") == 0 || ustrcmpi(name, typedName) == 0;
}

// A method without parameters of that name and result type, called with
// the object alone; true when there was one.
template <typename R>
bool CallMethod(Object* object, const char* name, const char* resultSuffix, R* out) {
  string declaration = string(name) + string(resultSuffix);
  void* routine = QUILLoadObjectMethod(object, declaration.CString());
  if (!routine) return false;
  *out = ((R(*)(Object*))routine)(object);
  return true;
}

}  // namespace

extern "C" uint8_t QUILGetPropValueInt(Object* object, const char* name, int32_t* out) {
  if (!out) return 0;
  if (const PluginPropertyEntry* p = Find(object, name, false)) {
    switch (GetterGroup(p)) {
      case kGroupInteger: *out = ((IntGetter)p->getter)(object, p->parameter); return 1;
      case kGroupSingle:
        *out = RuntimeFloatToInt(((SingleGetter)p->getter)(object, p->parameter));
        return 1;
      case kGroupDouble:
        *out = RuntimeFloatToInt(((DoubleGetter)p->getter)(object, p->parameter));
        return 1;
      default: return 0;
    }
  }
  if (!object || !name) return 0;
  CallMethod(object, name, "() as Integer", out);
  if (IsVariantName(name, "IntegerValue"))
    return VariantTryToInteger(object, out);
  if (ustrcmpi(name, "Type") == 0) {
    *out = VarType(object);
    return 1;
  }
  return 0;
}

extern "C" uint8_t QUILGetPropValueDouble(Object* object, const char* name, double* out) {
  if (!out) return 0;
  if (const PluginPropertyEntry* p = Find(object, name, false)) {
    switch (GetterGroup(p)) {
      case kGroupInteger: *out = ((IntGetter)p->getter)(object, p->parameter); return 1;
      case kGroupSingle: *out = ((SingleGetter)p->getter)(object, p->parameter); return 1;
      case kGroupDouble: *out = ((DoubleGetter)p->getter)(object, p->parameter); return 1;
      default: return 0;
    }
  }
  if (!object || !name) return 0;
  CallMethod(object, name, "() as Double", out);
  if (IsVariantName(name, "DoubleValue")) return VariantTryToDouble(object, out);
  return 0;
}

extern "C" uint8_t QUILGetPropValueString(Object* object, const char* name,
                                          QUILstringStruct** out) {
  if (!out) return 0;
  if (const PluginPropertyEntry* p = Find(object, name, false)) {
    if (EntryGroup(p) != kGroupString) return 0;
    *out = ((StringGetter)p->getter)(object, p->parameter);
    return 1;
  }
  if (!object || !name) return 0;
  CallMethod(object, name, "() as String", out);
  if (IsVariantName(name, "StringValue")) return VariantTryToString(object, out);
  return 0;
}

extern "C" uint8_t QUILGetPropValueObject(Object* object, const char* name, Object** out) {
  if (!out) return 0;
  if (const PluginPropertyEntry* p = Find(object, name, false)) {
    if (EntryGroup(p) != kGroupObject) return 0;
    *out = ((ObjectGetter)p->getter)(object, p->parameter);
    return 1;
  }
  if (!object || !name) return 0;
  CallMethod(object, name, "() as Object", out);
  if (IsVariantName(name, "ObjectValue")) {
    RuntimeLockObject(object);
    *out = object;
    return 1;
  }
  if (ustrcmpi(name, "DateValue") == 0) return TryDate(object, out);
  return 0;
}

extern "C" uint8_t QUILGetPropValueBool(Object* object, const char* name, unsigned char* out) {
  if (!out) return 0;
  if (const PluginPropertyEntry* p = Find(object, name, false)) {
    if (EntryGroup(p) != kGroupBoolean) return 0;
    *out = (unsigned char)((IntGetter)p->getter)(object, p->parameter);
    return 1;
  }
  if (!object || !name) return 0;
  CallMethod(object, name, "() as Boolean", out);
  if (IsVariantName(name, "BooleanValue")) {
    bool value = false;
    if (!VariantTryToBoolean(object, &value)) return 0;
    *out = value;
    return 1;
  }
  return 0;
}

extern "C" uint8_t QUILSetPropValueInt(Object* object, const char* name, int32_t value) {
  const PluginPropertyEntry* p = Find(object, name, true);
  if (!p) return 0;
  switch (SetterGroup(p)) {
    case kGroupInteger: ((IntSetter)p->setter)(object, p->parameter, value); return 1;
    case kGroupDouble: ((DoubleSetter)p->setter)(object, p->parameter, value); return 1;
    case kGroupSingle: ((SingleSetter)p->setter)(object, p->parameter, (float)value); return 1;
    default: return 0;
  }
}

extern "C" uint8_t QUILSetPropValueDouble(Object* object, const char* name, double value) {
  const PluginPropertyEntry* p = Find(object, name, true);
  if (!p) return 0;
  switch (SetterGroup(p)) {
    case kGroupInteger:
      ((IntSetter)p->setter)(object, p->parameter, RuntimeFloatToInt(value));
      return 1;
    case kGroupDouble: ((DoubleSetter)p->setter)(object, p->parameter, value); return 1;
    case kGroupSingle: ((SingleSetter)p->setter)(object, p->parameter, (float)value); return 1;
    default: return 0;
  }
}

extern "C" uint8_t QUILSetPropValueString(Object* object, const char* name,
                                          QUILstringStruct* value) {
  const PluginPropertyEntry* p = Find(object, name, true);
  if (!p || EntryGroup(p) != kGroupString) return 0;
  ((StringSetter)p->setter)(object, p->parameter, value);
  return 1;
}

extern "C" uint8_t QUILSetPropValueBoolean(Object* object, const char* name,
                                           unsigned char value) {
  const PluginPropertyEntry* p = Find(object, name, true);
  if (!p || EntryGroup(p) != kGroupBoolean) return 0;
  ((IntSetter)p->setter)(object, p->parameter, value);
  return 1;
}

namespace {

// Whether a property of that type may hold the value: its class or a super
// class bears the type's name, or one of the interfaces it implements does,
// or the type is Object.
bool ValueFits(Object* value, const string& typeName) {
  if (!value) return true;
  RuntimeClass* own = value->runtimeClass;
  if (!own) {
    QNReportAssertion(__FILE__, __LINE__, "cls");
    return false;
  }
  for (RuntimeClass* c = own; c; c = c->superClass)
    if (c->className && string(c->className).Compare(typeName) == 0) return true;
  for (int32_t i = 0; i < own->interfaceCount; i++) {
    RuntimeClass* iface = own->interfaces[i].interfaceClass;
    if (!iface) {
      QNReportAssertion(__FILE__, __LINE__, "iface.super");
      continue;
    }
    if (iface->className && string(iface->className).Compare(typeName) == 0) return true;
  }
  return typeName.Compare(string("Object")) == 0;
}

}  // namespace

extern "C" uint8_t QUILSetPropValueObject(Object* object, const char* name, Object* value) {
  const PluginPropertyEntry* p = Find(object, name, true);
  if (!p || EntryGroup(p) != kGroupObject || !ValueFits(value, p->typeName)) return 0;
  ((ObjectSetter)p->setter)(object, p->parameter, value);
  return 1;
}
