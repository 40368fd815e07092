// The menu classes as the class library lists them.
#pragma once
#include "objects/classes/ObjectDefinition.h"

// The menu classes in their registration order: _MenuBarInstaller,
// MenuBar, MenuItem.
extern const ClassSpecList kMenuClasses;
