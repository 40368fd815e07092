// The interface font of the desktop, read from GTK's settings.
#pragma once

void GTKInitSystemFont();      // family and size from "gtk-font-name"
void RuntimeInitSystemName();  // message dialogs default to "System" at 12
