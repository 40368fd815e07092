/*
 * Start-up reads the font unconditionally, but the colours only when a display is open.
 */
#include "ui/gtk/SystemFont.h"

#include <gdk/gdk.h>

#include "graphics/fonts/FontMapping.h"
#include "ui/gtk/SystemColors.h"

void GTKInitSystemFont() {
  GTKReadSystemFont();
  if (gdk_display_get_default()) GTKReadSystemColors();
}

void RuntimeInitSystemName() {}
