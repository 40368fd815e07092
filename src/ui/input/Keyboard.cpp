// The _Keyboard class and its accessors.
#include <gdk/gdkkeysyms.h>
#include <stdio.h>

#include "objects/classes/DefinitionConverter.h"
#include "ui/ClassRows.h"
#include "ui/gtk/PaneSignals.h"
#include "ui/input/KeySnooper.h"
#include "ui/input/Keyboard.h"

const char* KeyNameOfCode(int32_t code);  // KeyboardTables.cpp

namespace {

// The menu shortcut key is Control, the alternate one adds Shift.
int32_t ModifierBits(int32_t parameter) {
  if (parameter == -1) return kModifierControl;
  if (parameter == -2) return kModifierShift;
  return parameter;
}

ParameterRecord gCode[1] = {{"code", &gIntegerType, 0, 0, 0, {}}};

}  // namespace

extern "C" RuntimeObject* getKeyboardObject() {
  return DefinitionNewInstance(KeyboardClassDefinition());
}

extern "C" int32_t modifierKeyGetter(RuntimeObject*, int32_t parameter) {
  return (GTKModifierMask() & ModifierBits(parameter)) != 0;
}

extern "C" int32_t asyncModifierKeyGetter(RuntimeObject*, int32_t parameter) {
  switch (ModifierBits(parameter)) {
    case kModifierCommand: return KeysDownContains(GDK_Super_L) || KeysDownContains(GDK_Super_R);
    case kModifierShift: return KeyIsDownByCode(56) || KeyIsDownByCode(60);
    case kModifierOption: return KeyIsDownByCode(58) || KeyIsDownByCode(61);
    case kModifierControl: return KeyIsDownByCode(59) || KeyIsDownByCode(62);
    default: return 0;
  }
}

extern "C" int32_t keyboardAsyncKeyDown(RuntimeObject*, int32_t code) {
  return KeyIsDownByCode(code);
}

extern "C" stringStorage* keyboardKeyName(RuntimeObject*, int32_t code) {
  const char* name = KeyNameOfCode(code);
  char unnamed[16];
  if (!name) {
    snprintf(unnamed, sizeof unnamed, "key%08X", (unsigned)code);
    name = unnamed;
  }
  return string(name).ExtractStringStorage();
}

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
