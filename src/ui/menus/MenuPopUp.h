// Menus shown at a point, waiting for the user's choice: the pop-up of a
// MenuItem (answers the chosen item) and the GtkMenu loop both share.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/platform/GtkForward.h"

// Whether a contextual menu or a pop-up is on the screen.
bool MenuPopUpActive();
void MenuSetPopUpActive(bool active);
// Pops the menu up (at x, y on the screen when placed, else at the
// pointer) and runs GTK iterations while it is shown.
void MenuPopUpAndWait(GtkWidget* menu, bool placed, int32_t x, int32_t y);
// How many menus MenuPopUpAndWait has shown so far: whoever asks before
// and after a call learns whether it showed one.
uint32_t MenuPopUpsShown();
