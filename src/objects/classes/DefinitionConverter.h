// Turning class definitions into run-time classes, once each.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

// The run-time class of a definition, built on the first request. A class
// that compiled code or a plug-in made under the same name is used instead.
RuntimeClass* DefinitionRuntimeClass(ObjectDefinition* definition);
// Builds a new class from the definition (DefinitionRuntimeClass's helper).
RuntimeClass* ConvertDefinitionToClass(ObjectDefinition* definition);
// A new object (one reference, the caller's) of the definition's class.
RuntimeObject* DefinitionNewInstance(ObjectDefinition* definition);
// The signature text of the first method, in the definition or its supers,
// whose routine or setter is the given routine; empty when none.
string DefinitionInterfaceMethodText(void* routine, const ObjectDefinition* definition);
