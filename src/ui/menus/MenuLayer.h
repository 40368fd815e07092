// What the menus register with the windows: the menu bar's part of the
// enabling pass and the window's shortcut dispatch.
#pragma once
#include "objects/classes/ObjectDefinition.h"

void RegisterMenuLayer();
// The menu classes in their registration order: _MenuBarInstaller,
// MenuBar, MenuItem.
extern const ClassSpecList kMenuClasses;
