// The application's window icons, from the icon records of the image's
// options block.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/GObjectRef.h"
#include "support/GtkForward.h"

// A new pixbuf (RGB with alpha, 8 bits per sample) of width x height pixels
// copied from rows of red, green, blue, alpha bytes; null for an empty size.
GObjectRef<GdkPixbuf> PixbufFromIconPixels(uint8_t width, uint8_t height, const uint8_t* rgba);

// Makes the pixbufs the default icons of every window (GTK keeps its own
// references). Without a display there are no windows: nothing is set.
void SetDefaultWindowIcons(const std::vector<GObjectRef<GdkPixbuf>>& pixbufs);
