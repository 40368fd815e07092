// Placeholder until the keyboard layer exists: no key reads as held.
#include "ui/KeyboardQuery.h"

bool KeyboardIsKeyDown(int32_t macKeyCode) { return false; }
