// Whether a key is held down at this moment, by its Macintosh key code
// (53 is Escape).
#pragma once
#include <stdint.h>

bool KeyboardIsKeyDown(int32_t macKeyCode);
