// The _Keyboard entry points: the modifier keys, the keys held down and the
// names of key codes.
#include <gdk/gdkkeysyms.h>
#include <stdio.h>

#include "objects/classes/DefinitionConverter.h"
#include "ui/gtk/GTKKeys.h"
#include "ui/input/KeySnooper.h"
#include "ui/input/Keyboard.h"

const char* KeyNameOfCode(int32_t code);  // KeyboardTables.cpp

namespace {

// The menu shortcut key is Control, the alternate one adds Shift.
int32_t ModifierBits(int32_t parameter) {
  // The special values are resolved before any mask test: as a plain mask, -1 has every bit set
  // and would match any modifier.
  if (parameter == -1) return kModifierControl;
  if (parameter == -2) return kModifierShift;
  return parameter;
}

}  // namespace

extern "C" RuntimeObject* getKeyboardObject() {
  return DefinitionNewInstance(KeyboardClassDefinition());
}

extern "C" int32_t modifierKeyGetter(RuntimeObject*, int32_t parameter) {
  // One common bit is enough here, whereas the async getter below compares the whole value.
  return (GTKModifierMask() & ModifierBits(parameter)) != 0;
}

extern "C" int32_t asyncModifierKeyGetter(RuntimeObject*, int32_t parameter) {
  // Takes exactly one modifier at a time: a mask combining two of them matches no case and gives
  // 0.
  switch (ModifierBits(parameter)) {
    // The key-code table has only the left Super key (code 55), so both sides are looked up by key
    // value. The cases below use the codes of the left and right keys.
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
  // "key", eight digits and the terminating zero take 12 of the 16 bytes. Code 200 gives
  // "key000000C8", and -1 gives "keyFFFFFFFF".
  char unnamed[16];
  if (!name) {
    snprintf(unnamed, sizeof unnamed, "key%08X", (unsigned)code);
    name = unnamed;
  }
  return string(name).ExtractStringStorage();
}
