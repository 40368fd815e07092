// The dialect's SelectColor: the toolkit's colour-selection dialog, run
// modally with the prompt as its title.
#pragma once
#include <stdint.h>

#include "support/strings/StringRecord.h"

extern "C" {
// True when the user chose OK; the colour (0xRRGGBB) is then stored. The
// dialog does not start from the colour, and a cancel leaves it unchanged.
bool selectColor(uint32_t* colour, stringStorage* prompt);
}
