// The intrinsic class "Variant": the dialect's view of any variant value,
// whose members are the conversion and operator entry points.
#pragma once
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* VariantClassDefinition();
extern const ClassSpec kVariantClass;
