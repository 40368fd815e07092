// The descriptions of QuitMenuItem, PrefsMenuItem and AppleMenuItem.
#include "ui/menus/MenuItem.h"
#include "ui/menus/SpecialMenuItems.h"

namespace {

EventDecl* const kQuitEvents[] = {&QuitMenuItemActionEvent};
EventDecl* const kPrefsEvents[] = {&PrefsMenuItemActionEvent};
// Hook and event share the name Action but belong to different classes: the hook answers
// MenuItem's Action with the runtime's routine, and that routine raises the event declared by the
// subclass.
constexpr HookInstanceSpec kQuitHooks[] = {HookInstance("Action", QN_ROUTINE(QuitMenuAction))};
constexpr HookInstanceSpec kPrefsHooks[] = {HookInstance("Action", QN_ROUTINE(PrefsMenuAction))};

}  // namespace

// The instance size is MenuItem's own, so the subclass has no room for fields of its own.
constexpr ClassSpec kQuitMenuItemClass =
    ClassSpec("QuitMenuItem", QuitMenuItemClassDefinition, sizeof(MenuItemObject))
        .Super(MenuItemClassDefinition)
        .Events(kQuitEvents)
        .HookInstances(kQuitHooks);

constexpr ClassSpec kPrefsMenuItemClass =
    ClassSpec("PrefsMenuItem", PrefsMenuItemClassDefinition, sizeof(MenuItemObject))
        .Super(MenuItemClassDefinition)
        .Events(kPrefsEvents)
        .HookInstances(kPrefsHooks);

// With no events or hooks listed, this class adds nothing to what it takes from MenuItem.
constexpr ClassSpec kAppleMenuItemClass =
    ClassSpec("AppleMenuItem", AppleMenuItemClassDefinition, sizeof(MenuItemObject))
        .Super(MenuItemClassDefinition);

// Spec and definition refer to each other: the spec holds this function's address, and the
// function builds from the spec.
ObjectDefinition* QuitMenuItemClassDefinition() { return DefinitionOf<kQuitMenuItemClass>(); }
ObjectDefinition* PrefsMenuItemClassDefinition() { return DefinitionOf<kPrefsMenuItemClass>(); }
ObjectDefinition* AppleMenuItemClassDefinition() { return DefinitionOf<kAppleMenuItemClass>(); }
