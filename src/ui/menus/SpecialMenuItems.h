// The menu items with fixed roles (QuitMenuItem, PrefsMenuItem,
// AppleMenuItem).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/Events.h"
#include "objects/classes/ObjectDefinition.h"

ObjectDefinition* QuitMenuItemClassDefinition();
ObjectDefinition* PrefsMenuItemClassDefinition();
ObjectDefinition* AppleMenuItemClassDefinition();
extern const ClassSpec kQuitMenuItemClass, kPrefsMenuItemClass, kAppleMenuItemClass;

// The subclasses' own Action, which the application implements; the
// runtime's handler stands in MenuItem's Action.
inline Event<bool(RuntimeObject*)> QuitMenuItemActionEvent{QuitMenuItemClassDefinition, "Action",
                                                           "", 0};
inline Event<bool(RuntimeObject*)> PrefsMenuItemActionEvent{PrefsMenuItemClassDefinition,
                                                            "Action", "", 0};

extern "C" {
// The item's own Action when it returns True; else the application quits.
// True.
bool QuitMenuAction(RuntimeObject* item);
// The item's own Action, if any; True in every case.
bool PrefsMenuAction(RuntimeObject* item);
}
