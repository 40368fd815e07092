#include "runtime/plugins/QUILClassMethods.h"

#include "objects/classes/ObjectDefinition.h"
#include "objects/classes/PropertyAccessors.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "runtime/plugins/PluginServices.h"
#include "runtime/plugins/PluginSignatureText.h"
#include "runtime/plugins/QUILStrings.h"
#include "support/memory/CString.h"
#include "support/report/FailureReport.h"

namespace {

// A table row entry of 1: the property is a plain field at the parameter.
const void* const kPlainField = (const void*)1;

// Array types are made afresh by every parse, so they are the same type
// when their elements and dimensions are.
bool SameType(const void* a, const void* b) {
  if (a == b) return true;
  if (!a || !b || AsType(a)->kind != kTypeArray || AsType(b)->kind != kTypeArray) return false;
  const ArrayType* x = static_cast<const ArrayType*>(a);
  const ArrayType* y = static_cast<const ArrayType*>(b);
  return x->dimensions == y->dimensions && SameType(x->elementType, y->elementType);
}

bool IsDefinition(const void* type) { return type && AsType(type)->kind == kTypeDefinition; }

bool ResultsMatch(const void* requested, const void* candidate) {
  if (SameType(requested, candidate)) return true;
  if (!IsDefinition(requested) || !IsDefinition(candidate)) return false;
  for (const ObjectDefinition* d = static_cast<const ObjectDefinition*>(candidate); d;
       d = d->super)
    if (d == requested) return true;
  return false;
}

const MethodEntry* ClassRow(RuntimeClass* c, int32_t index) {
  if (!c || index < 0) return nullptr;
  if (index < c->methodCount) return c->methodTable ? &c->methodTable[index] : nullptr;
  index -= c->methodCount;
  if (index < c->memberCount && c->memberTable) return &c->memberTable[index];
  return nullptr;
}

void GiveString(QUILstringStruct** out, const string& text) {
  if (!out) return;
  RuntimeUnlockString(*out);
  *out = text.ExtractStringStorage();
}

void GenericAccessors(char typeLetter, const char* code, void** getter, void** setter) {
  switch (typeLetter) {
    case 'A':
    case 'a': *getter = (void*)&arrayGetter; *setter = (void*)&arraySetter; return;
    case 'b': *getter = (void*)&boolGetter; *setter = (void*)&boolSetter; return;
    case 'c':
    case 'i': *getter = (void*)&intGetter; *setter = (void*)&intSetter; return;
    case 'd': *getter = (void*)&doubleGetter; *setter = (void*)&doubleSetter; return;
    case 'f':
      // A Double field ("f8") is eight bytes: the single accessors would
      // read half of it.
      if (code[1] == '8') {
        *getter = (void*)&doubleGetter;
        *setter = (void*)&doubleSetter;
      } else {
        *getter = (void*)&singleGetter;
        *setter = (void*)&singleSetter;
      }
      return;
    case 'o': *getter = (void*)&objGetter; *setter = (void*)&objSetter; return;
    case 's': *getter = (void*)&stringGetter; *setter = (void*)&stringSetter; return;
    default: *getter = nullptr; *setter = nullptr; return;
  }
}

void* Accessor(void* entry, void* generic) {
  if (!entry) return nullptr;
  return entry == kPlainField ? generic : entry;
}

}  // namespace

bool PluginSignaturesMatch(const ParsedDeclaration& requested, const char* candidateName,
                           const void* candidateResult, const ParameterRecord* parameters,
                           int32_t parameterCount) {
  if (!candidateName || ustrcmpi(requested.name.CString(), candidateName) != 0) return false;
  if (!ResultsMatch(requested.resultType, candidateResult)) return false;
  if (requested.parameterCount != parameterCount) return false;
  for (int32_t i = 0; i < parameterCount; i++) {
    const ParameterRecord& r = requested.parameters[i];
    const ParameterRecord& c = parameters[i];
    if (!SameType(r.type, c.type)) return false;
    if ((r.flags & kParamByRefMask) != (c.flags & kParamByRefMask)) return false;
  }
  return true;
}

void* PluginFindClassMethod(RuntimeClass* c, const char* declaration) {
  ParsedDeclaration requested;
  if (!c || !ParsePluginDeclaration(declaration, &requested)) return nullptr;
  void* found = nullptr;
  int32_t count = QUILCountClassMethods(c);
  for (int32_t i = 0; i < count && !found; i++) {
    const MethodEntry* row = ClassRow(c, i);
    if (!row || !row->routine || !row->text) continue;
    const char* signature = StringGetCString(row->text);
    std::string name = SignatureMemberName(signature);
    if (ustrcmpi(name.c_str(), requested.name.CString()) != 0) continue;
    string text = DeclarationFromSignature(signature, true);
    ParsedDeclaration candidate;
    if (!ParsePluginDeclaration(text.CString(), &candidate)) continue;
    if (PluginSignaturesMatch(requested, candidate.name.CString(), candidate.resultType,
                              candidate.parameters, candidate.parameterCount))
      found = row->routine;
    FreeParsedDeclaration(&candidate);
  }
  FreeParsedDeclaration(&requested);
  return found;
}

extern "C" void* QUILLoadGlobalMethod(const char* moduleName, const char* declaration) {
  ParsedDeclaration requested;
  if (!ParsePluginDeclaration(declaration, &requested)) return nullptr;
  void* found = nullptr;
  BuildIntrinsicFunctionTable();
  for (int32_t i = 0; i < IntrinsicFunctionCount() && !found; i++) {
    const MemberRow* row = IntrinsicFunctionAt(i);
    if (row && PluginSignaturesMatch(requested, row->name, row->resultType, row->parameters,
                                     row->parameterCount))
      found = row->routine;
  }
  FreeParsedDeclaration(&requested);
  return found;
}

extern "C" void* QUILLoadObjectMethod(QUILobjectStruct* object, const char* declaration) {
  if (!object) return nullptr;
  return PluginFindClassMethod(object->runtimeClass, declaration);
}

extern "C" int32_t QUILCountClassMethods(QUILclassRefStruct* c) {
  if (!c) {
    QNReportAssertion(__FILE__, __LINE__, "classDef");
    return 0;
  }
  return c->methodCount + c->memberCount;
}

extern "C" uint8_t QUILGetClassMethod(QUILclassRefStruct* c, int32_t index, void** routine,
                                      QUILstringStruct** declaration) {
  if (!c || (uint32_t)index >= (uint32_t)QUILCountClassMethods(c)) return 0;
  const MethodEntry* row = ClassRow(c, index);
  if (!row || !row->routine || !row->text) return 0;
  if (routine) *routine = row->routine;
  GiveString(declaration, DeclarationFromSignature(StringGetCString(row->text), false));
  return 1;
}

extern "C" int32_t QUILCountClassProperties(QUILclassRefStruct* c) {
  return c ? c->propertyCount : 0;
}

extern "C" uint8_t QUILGetClassProperty(QUILclassRefStruct* c, int32_t index, void** getter,
                                        void** setter, int32_t* parameter,
                                        QUILstringStruct** declaration) {
  if (!c || (uint32_t)index >= (uint32_t)c->propertyCount || !c->propertyTable) return 0;
  const PropertyEntry& row = c->propertyTable[index];
  string name, code;
  SplitAtPercent(string(row.text), &name, &code);
  void* genericGetter = nullptr;
  void* genericSetter = nullptr;
  GenericAccessors(code.CString()[0], code.CString(), &genericGetter, &genericSetter);
  if (getter) *getter = Accessor(row.getter, genericGetter);
  if (setter) *setter = Accessor(row.setter, genericSetter);
  if (parameter) *parameter = row.parameter;
  GiveString(declaration, PropertyDeclarationFromCode(name, code.CString()));
  return 1;
}
