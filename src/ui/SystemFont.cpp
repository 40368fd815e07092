/*
 * Reads the desktop font and installs the key snooper; the colours need an opened display.
 */
#include "ui/SystemFont.h"

#include <gdk/gdk.h>

#include "graphics/FontMapping.h"
#include "ui/KeySnooper.h"
#include "ui/SystemColors.h"

void GTKInitSystemFont() {
  GTKReadSystemFont();
  KeySnooperInstall();
  if (gdk_display_get_default()) GTKReadSystemColors();
}

void RuntimeInitSystemName() {}
