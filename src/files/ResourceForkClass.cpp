// Placeholder until the files layer exists.
#include "files/ResourceForkClass.h"

ObjectDefinition* ResourceForkClassDefinition() { return nullptr; }
