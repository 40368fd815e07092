// Type names as declaration text writes them: a built-in type, an array of
// one ("Double()"), a registered class or module.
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
  if (text.size() < 3 || text.compare(text.size() - 2, 2, "()") != 0)
    return ResolveNamedType(text);
  ArrayType*& array = ArrayTypes()[text];
  if (!array) {
    const void* element = ResolveNamedType(text.substr(0, text.size() - 2));
    if (!element) return nullptr;
    array = new ArrayType{kTypeArray, AsType(element), 1};
  }
  return array;
}
