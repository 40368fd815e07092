// The class description of Object, the root of every class.
#include "objects/classes/ClassSpec.h"

constexpr ClassSpec kObjectClass = ClassSpec("Object", ObjectClassDefinition).NoSuper().ConsoleSafe();

ObjectDefinition* ObjectClassDefinition() { return DefinitionOf<kObjectClass>(); }
