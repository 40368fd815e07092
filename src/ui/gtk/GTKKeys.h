// Keys on GDK: the dialect's character code for a key value, and the
// modifier mask of the last mouse press or key press.
#pragma once
#include <stdint.h>

// The dialect's character code for a GDK key value (the window's key
// handler uses it): cursor and editing keys map to the classic control
// characters, keypad operators to their characters, anything else to the
// low 8 bits of the key value.
int32_t GTKKeyvalToChar(uint32_t keyval);

// The modifier mask: Shift 0x0200, Option (GDK Mod1) 0x0800, Control 0x1000.
enum { kModifierCommand = 0x0100, kModifierShift = 0x0200, kModifierOption = 0x0800,
       kModifierControl = 0x1000 };

// The mask of the last press or key (0 when none was held).
int32_t GTKModifierMask();
// Sets the mask from a GDK modifier state (a GdkModifierType) and answers
// it.
int32_t GTKSetModifierMask(uint32_t state);
