// Start-up of the GTK layer: the system font and colours of the desktop.
#pragma once

// Reads the system font from "gtk-font-name" and the system colours; the
// runtime's main calls it once, after GTK is initialised.
void GTKInitSystemFont();
// Message dialogs default to "System" at 12. (Nothing to do until the
// message dialog exists.)
void RuntimeInitSystemName();
