// The desktop's interface colours, read from the GTK style at start-up.
#pragma once
#include <stdint.h>

#include "support/platform/GtkForward.h"

// Reads the seven colours of the rc style for "GtkWidget": selected bg,
// normal dark, normal bg, normal text, normal base, active bg, insensitive
// fg. Without a style they stay black.
void GTKReadSystemColors();
// Colour n (0 to 6); black for any other n.
GdkColor GTKSystemColor(int32_t n);
// The colours behind FrameColor (0), FillColor, TextColor, LightTingeColor,
// DarkTingeColor, LightBevelColor and DarkBevelColor (6), as 16-bit
// components and as 0xRRGGBB.
void SystemColorGet(int32_t n, GdkColor* color48, uint32_t* color24);
