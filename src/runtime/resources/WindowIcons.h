// The application's window icons, from the icon records of the image's
// options block.
#pragma once
#include <stdint.h>

#include <vector>

#include "support/memory/GObjectRef.h"
#include "support/platform/GtkForward.h"

// One icon: rows of red, green, blue, alpha bytes.
struct WindowIconPixels {
  uint8_t width;
  uint8_t height;
  std::vector<uint8_t> rgba;
};

// A new pixbuf (RGB with alpha, 8 bits per sample) of width x height pixels
// copied from rows of red, green, blue, alpha bytes; null for an empty size.
GObjectRef<GdkPixbuf> PixbufFromIconPixels(uint8_t width, uint8_t height, const uint8_t* rgba);

// Makes the icons the default icons of every window. Without a display
// there are no windows: they are kept until the GUI starts with one
// (a console application never loads the GUI libraries for them).
void SetDefaultWindowIcons(std::vector<WindowIconPixels> icons);
// Gives the kept icons to GTK when there is a display; called once the GUI
// has started.
void ApplyDefaultWindowIcons();
