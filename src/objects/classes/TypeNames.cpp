// Type names as declaration text writes them: a built-in type, an array of
// one ("Double()", "Variant(,)" for two dimensions), a registered class or
// module.
#include <map>
#include <string>

#include "objects/classes/IntrinsicClassRegistry.h"
#include "objects/classes/ObjectDefinition.h"
#include "objects/classes/TypeDescriptor.h"
#include "support/memory/CString.h"

namespace {

// Records that rows point at for the whole life of the process.
std::map<std::string, ArrayType*>& ArrayTypes() {
  static auto* types = new std::map<std::string, ArrayType*>();
  return *types;
}

const void* ResolveNamedType(const std::string& name) {
  if (const BuiltInType* builtIn = FindBuiltInType(name.c_str())) return builtIn;
  if (ustrcmpi(name.c_str(), "Object") == 0) return ObjectClassDefinition();
  string key(name.c_str());
  if (ObjectDefinition* d = FindIntrinsicClassForType(key)) return d;
  ObjectDefinition* module = nullptr;
  if (IntrinsicModuleMap() && IntrinsicModuleMap()->GetEntry(key, &module)) return module;
  return nullptr;
}

}  // namespace

const void* ResolveIntrinsicType(const char* name) {
  if (!name || !*name) return nullptr;
  std::string text(name);
  // An array: the element's name, then "(" and one comma fewer than it has
  // dimensions, then ")".
  size_t open = text.find('(');
  if (open == std::string::npos || open == 0 || text.back() != ')')
    return ResolveNamedType(text);
  std::string commas = text.substr(open + 1, text.size() - open - 2);
  if (commas.find_first_not_of(',') != std::string::npos) return nullptr;
  ArrayType*& array = ArrayTypes()[text];
  if (!array) {
    const void* element = ResolveNamedType(text.substr(0, open));
    if (!element) return nullptr;
    array = new ArrayType{kTypeArray, AsType(element), (int32_t)commas.size() + 1};
  }
  return array;
}
