// The class description of _Keyboard, bound to the entry points of
// Keyboard.cpp.
#include "ui/ClassRows.h"
#include "ui/input/Keyboard.h"

namespace {

ParameterRecord gCode[1] = {{"code", &gIntegerType, 0, 0, 0, {}}};

}  // namespace

ObjectDefinition* KeyboardClassDefinition() {
  static ObjectDefinition defn;
  if (UIClassStarted(&defn, "_Keyboard", (int32_t)sizeof(RuntimeObject))) return &defn;
  const uint32_t kPlain = 0x4, kMarked = 0x8004;
#define QN_KEY(flags, name, getter, parameter) \
  {flags, name, &gBooleanType, (void*)getter, #getter, nullptr, nullptr, parameter, 0}
  const PropertyRow properties[] = {
      QN_KEY(kPlain, "ShiftKey", modifierKeyGetter, 512),
      QN_KEY(kMarked, "CommandKey", modifierKeyGetter, 256),
      QN_KEY(kPlain, "OSKey", modifierKeyGetter, 256),
      QN_KEY(kPlain, "ControlKey", modifierKeyGetter, 4096),
      QN_KEY(kMarked, "OptionKey", modifierKeyGetter, 2048),
      QN_KEY(kPlain, "AltKey", modifierKeyGetter, 2048),
      QN_KEY(kPlain, "AsyncShiftKey", asyncModifierKeyGetter, 512),
      QN_KEY(kMarked, "AsyncCommandKey", asyncModifierKeyGetter, 256),
      QN_KEY(kPlain, "AsyncOSKey", asyncModifierKeyGetter, 256),
      QN_KEY(kPlain, "AsyncControlKey", asyncModifierKeyGetter, 4096),
      QN_KEY(kMarked, "AsyncOptionKey", asyncModifierKeyGetter, 2048),
      QN_KEY(kPlain, "AsyncAltKey", asyncModifierKeyGetter, 2048),
      QN_KEY(kPlain, "MenuShortcutKey", modifierKeyGetter, -1),
      QN_KEY(kPlain, "AlternateMenuShortcutKey", modifierKeyGetter, -2),
      QN_KEY(kPlain, "AsyncMenuShortcutKey", asyncModifierKeyGetter, -1),
      QN_KEY(kPlain, "AsyncAlternateMenuShortcutKey", asyncModifierKeyGetter, -2),
  };
#undef QN_KEY
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 16));
  const MemberRow methods[] = {
      QN_UI_MEMBER("AsyncKeyDown", &gBooleanType, keyboardAsyncKeyDown, gCode, 1),
      QN_UI_MEMBER("KeyName", &gStringType, keyboardKeyName, gCode, 1),
  };
  ObjectDefinitionAddMethods(&defn, methods, 2);
  return &defn;
}
