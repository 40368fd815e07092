// The class description of _Keyboard, bound to the entry points of
// Keyboard.cpp.
#include "objects/classes/ClassSpec.h"
#include "ui/input/Keyboard.h"

namespace {

// Shared by both methods below, which each take a single key code.
constexpr ParameterSpec kCode[] = {{"code", gIntegerType}};

// A modifier key by its mask (-1 and -2: the menu shortcut keys); the rows
// of keys that only other platforms have carry a mark of their own.
constexpr PropertySpec Key(const char* name, Routine getter, int32_t mask,
                           bool otherPlatforms = false) {
  // The mask travels with the row and reaches the getter as its parameter argument, so two getters
  // can serve all the modifier properties. Both flag variants include kRowConsoleSafe.
  return Property(name, gBooleanType, getter)
      .Parameter(mask)
      .Flags(otherPlatforms ? kRowOtherPlatform | kRowConsoleSafe : kRowConsoleSafe);
}

constexpr PropertySpec kProperties[] = {
    Key("ShiftKey", QN_ROUTINE(modifierKeyGetter), 512),
    Key("CommandKey", QN_ROUTINE(modifierKeyGetter), 256, true),
    Key("OSKey", QN_ROUTINE(modifierKeyGetter), 256),
    Key("ControlKey", QN_ROUTINE(modifierKeyGetter), 4096),
    Key("OptionKey", QN_ROUTINE(modifierKeyGetter), 2048, true),
    Key("AltKey", QN_ROUTINE(modifierKeyGetter), 2048),
    Key("AsyncShiftKey", QN_ROUTINE(asyncModifierKeyGetter), 512),
    Key("AsyncCommandKey", QN_ROUTINE(asyncModifierKeyGetter), 256, true),
    Key("AsyncOSKey", QN_ROUTINE(asyncModifierKeyGetter), 256),
    Key("AsyncControlKey", QN_ROUTINE(asyncModifierKeyGetter), 4096),
    Key("AsyncOptionKey", QN_ROUTINE(asyncModifierKeyGetter), 2048, true),
    Key("AsyncAltKey", QN_ROUTINE(asyncModifierKeyGetter), 2048),
    Key("MenuShortcutKey", QN_ROUTINE(modifierKeyGetter), -1),
    Key("AlternateMenuShortcutKey", QN_ROUTINE(modifierKeyGetter), -2),
    Key("AsyncMenuShortcutKey", QN_ROUTINE(asyncModifierKeyGetter), -1),
    Key("AsyncAlternateMenuShortcutKey", QN_ROUTINE(asyncModifierKeyGetter), -2),
};

constexpr MethodSpec kMethods[] = {
    Function("AsyncKeyDown", gBooleanType, kCode, QN_ROUTINE(keyboardAsyncKeyDown)),
    Function("KeyName", gStringType, kCode, QN_ROUTINE(keyboardKeyName)),
};

// The global function Keyboard.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(getKeyboardObject)};

}  // namespace

// The spec names KeyboardClassDefinition, which in turn is built from the spec. That circle works
// because only the function's address is needed here. The extern declaration in Keyboard.h gives
// this constant external linkage, which a constexpr variable would otherwise lack.
constexpr ClassSpec kKeyboardClass = ClassSpec("_Keyboard", KeyboardClassDefinition)
                                         .Properties(kProperties)
                                         .Methods(kMethods)
                                         .EntryPoints(kEntryPoints);

// getKeyboardObject calls this for the definition it makes new instances from.
ObjectDefinition* KeyboardClassDefinition() { return DefinitionOf<kKeyboardClass>(); }
