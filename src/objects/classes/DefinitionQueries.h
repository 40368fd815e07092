// Small questions asked of class definitions by several subsystems.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// Whether the object is of the class, or implements the interface, that
// the definition describes. False for nil.
bool ObjectImplementsInterface(RuntimeObject* object, ObjectDefinition* definition);

// The routine of the definition's first method of that name (compared
// without case); null when it has none. Super classes are not searched.
void* FindMethodByName(const ObjectDefinition* definition, const string& name);

// Whether the object is an instance of the class built from the
// definition, or of a subclass. False for nil.
extern "C" bool RuntimeObjectIsaDefinition(RuntimeObject* object, ObjectDefinition* definition);
