// The dialect's character code for a GDK key value (the window's key
// handler uses it): cursor and editing keys map to the classic control
// characters, keypad operators to their characters, anything else to the
// low 8 bits of the key value.
#pragma once
#include <stdint.h>

int32_t GTKKeyvalToChar(uint32_t keyval);
