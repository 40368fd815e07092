// The built-ins' side of the object model's registrations: the text
// routines of its TextServices table (number text, Format, Val, the string
// comparison, IsNumeric), Rnd as the random source of array Shuffle, and
// the Date class for variants (VariantDateServices).
// Called once at start-up (src/Startup.cpp).
#pragma once

void RegisterBuiltinsLayer();
