// The Keyboard object: which modifier keys went with the last event, which
// keys are held down now, and a printable name for a key code. Key codes
// are the virtual key codes of the classic desktop keyboard (0 is A, 36
// Return, 53 Escape, 123 to 126 the arrows); 128 and above are GDK key
// values themselves.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"
#include "support/strings/StringRecord.h"

// The GDK key value of a key code (letters in upper case); 0 for a code
// without one.
uint32_t KeyCodeToKeyval(int32_t code);
// Whether the key of a key code is held now.
bool KeyIsDownByCode(int32_t code);

ObjectDefinition* KeyboardClassDefinition();
extern const ClassSpec kKeyboardClass;

extern "C" {
// A new Keyboard object (the caller's reference).
RuntimeObject* getKeyboardObject();
// Modifier bits against the mask of the last event: -1 stands for Control
// (the menu shortcut key), -2 for Shift.
int32_t modifierKeyGetter(RuntimeObject* keyboard, int32_t parameter);
// Whether a modifier key is held now.
int32_t asyncModifierKeyGetter(RuntimeObject* keyboard, int32_t parameter);
int32_t keyboardAsyncKeyDown(RuntimeObject* keyboard, int32_t code);
// The key's name, or "key" and the code in eight hexadecimal digits.
stringStorage* keyboardKeyName(RuntimeObject* keyboard, int32_t code);
}
