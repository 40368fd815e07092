// The resource-fork class: resource forks do not exist on this platform.
#pragma once
#include "objects/classes/ObjectDefinition.h"

// The class definition, or null while the files layer does not provide it.
ObjectDefinition* ResourceForkClassDefinition();
