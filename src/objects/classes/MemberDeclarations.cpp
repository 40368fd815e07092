/*
 * Turns the records of methods and properties into text. Declaration texts are put together from a
 * privacy prefix, the name, the parameter list and type names, preferring the typed rows for
 * methods and the stored text for properties. Signature texts use type codes instead, and carry
 * neither privacy nor parameter names. A method with an alias shows both names in its declaration,
 * but its signature uses the alias alone.
 */
#include "objects/classes/MemberDeclarations.h"

#include <stdio.h>

#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

bool TypeNamed(const void* type, const char* name) {
  return type && AsType(type)->kind == kTypeBuiltIn &&
         ustrcmpi(static_cast<const BuiltInType*>(type)->name, name) == 0;
}

bool IsClassType(const void* type) {
  return type && (AsType(type)->kind == kTypeClassRef || AsType(type)->kind == kTypeDefinition);
}

// The longest decimal result, an equals sign with a 20-character negative 64-bit number, takes 22
// bytes with its terminator, so 24 are enough.
string Number(const char* format, intptr_t value) {
  char text[24];
  snprintf(text, sizeof text, format, (long)value);
  return string(text);
}

// The stored value is one pointer-sized integer whose meaning depends on the type: for a String it
// is the string's storage pointer, for a Color it prints in hexadecimal, so 255 becomes =&hFF.
string DefaultValueText(const ParameterRecord& p) {
  if (TypeNamed(p.type, "String"))
    return string("=\"") + string((stringStorage*)p.defaultValue) + string("\"");
  if (TypeNamed(p.type, "Boolean")) return string(p.defaultValue ? "=True" : "=False");
  if (TypeNamed(p.type, "Color")) return Number("=&h%lX", p.defaultValue);
  if (IsClassType(p.type) && !p.defaultValue) return string("=Nil");
  return Number("=%ld", p.defaultValue);
}

// Private is tested first because UserFlagsFromRow sets the protected bit along with the private
// one; the other order would show private members as Protected.
string PrivacyPrefix(uint32_t userFlags) {
  if (userFlags & kUserPrivate) return string("Private ");
  if (userFlags & kUserProtected) return string("Protected ");
  return string();
}

}  // namespace

string ObjectMethod::ParameterListText() const {
  int32_t count = row.parameterCount;
  // Without counted parameters the stored text is the answer; a positive count with no records
  // gives an empty list.
  if (count <= 0 || !row.parameters) return count <= 0 ? parameterText : string();
  string text;
  for (int32_t i = 0; i < count; i++) {
    const ParameterRecord& p = row.parameters[i];
    if (i > 0) text += ", ";
    if (i == 0 && (row.extendsAssigns & kMemberExtends)) text += "Extends ";
    if (i == count - 1 && (row.extendsAssigns & kMemberAssigns)) text += "Assigns ";
    if (p.paramArray & 0xFF) text += "ParamArray ";
    if (p.flags & kParamByRefMask) text += "ByRef ";
    text += p.name;
    // An array parameter puts its parentheses after the name and then names the element type, as
    // in "items() As String".
    if (p.type && AsType(p.type)->kind == kTypeArray) {
      text += "() As ";
      text += TypeName(static_cast<const ArrayType*>(p.type)->elementType);
    } else {
      text += " As ";
      text += TypeName(p.type);
    }
    if (p.flags & kParamOptional) text += DefaultValueText(p);
  }
  return text;
}

string ObjectMethod::ReturnTypeName() const {
  // The row's type takes precedence; the stored name serves when that type yields no name.
  string name = TypeName(row.resultType);
  return name.IsEmpty() ? returnTypeName : name;
}

string MethodDeclarationText(const ObjectMethod* method) {
  string returnType = method->ReturnTypeName();
  string text = PrivacyPrefix(method->userFlags);
  text += returnType.IsEmpty() ? "Sub " : "Function ";
  text += method->name;
  if (!method->aliasName.IsEmpty()) {
    text += " Alias ";
    text += method->aliasName;
  }
  text += "(";
  text += method->ParameterListText();
  text += ")";
  if (!returnType.IsEmpty()) {
    text += " As ";
    text += returnType;
  }
  return text;
}

// A getter has its result code between the percent signs. The setter form leaves that place empty
// and puts the same code last, since the assigned value is the setter's final argument. The
// owner's code, when given, precedes the parameters.
string MethodSignatureText(const ObjectMethod* method, const ObjectDefinition* owner,
                           bool forSetter) {
  string text = forSetter ? string("=") : string();
  text += method->aliasName.IsEmpty() ? method->name : method->aliasName;
  text += "%";
  if (!forSetter) text += TypeCode(method->row.resultType);
  text += "%";
  if (owner) text += TypeCode(owner);
  for (int32_t i = 0; i < method->row.parameterCount; i++) {
    const ParameterRecord& p = method->row.parameters[i];
    if (!p.type) {
      string extra = method->name + string(" has a null parameter type ptr");
      QNReportAssertion(__FILE__, __LINE__, "param->parameterType", extra.CString());
      // The untyped parameter is left out of the signature and the remaining ones are still added.
      continue;
    }
    if (p.flags & kParamByRefMask) text += "&";
    text += TypeCode(p.type);
  }
  if (forSetter) text += TypeCode(method->row.resultType);
  return text;
}

string PropertyDeclarationText(const InstanceVariable* property) {
  string text = property->text;
  if (text.IsEmpty()) {
    if (!property->type) QNReportAssertion(__FILE__, __LINE__, "varType");
    text = property->name + string(" As ") + TypeName(property->type);
  }
  // The prefix is added to stored text as well, so that text has to come without one.
  return PrivacyPrefix(property->userFlags) + text;
}
