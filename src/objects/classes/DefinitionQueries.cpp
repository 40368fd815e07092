/*
 * Answers type tests on objects by way of the definition's run-time class, which the first test
 * may have to build, and looks up method routines in the definition itself.
 */
#include "objects/classes/DefinitionQueries.h"

#include "objects/classes/DefinitionConverter.h"

bool ObjectImplementsInterface(RuntimeObject* object, ObjectDefinition* definition) {
  if (!object || !definition) return false;
  // Without a class the run-time test would answer yes to anything.
  RuntimeClass* c = DefinitionRuntimeClass(definition);
  return c && RuntimeObjectIsa(object, c) != 0;
}

void* FindMethodByName(const ObjectDefinition* definition, const string& name) {
  if (!definition) return nullptr;
  // A method with only a setter yields null, just like an unknown name.
  for (ObjectMethod* m = definition->methods; m; m = m->Next())
    if (m->name.Compare(name) == 0) return m->row.routine;
  return nullptr;
}

extern "C" bool RuntimeObjectIsaDefinition(RuntimeObject* object, ObjectDefinition* definition) {
  return ObjectImplementsInterface(object, definition);
}
