// Which keys are held down right now: a GTK key snooper sees every key
// event before GTK dispatches it and keeps the list (it never stops an
// event). Key values are kept and looked up in upper case, so that a
// letter held without Shift reads as down and a key released with another
// Shift state than it was pressed with does not stay down.
#pragma once
#include <stdint.h>

#include "support/platform/GtkForward.h"

// Installs the snooper (once; later calls do nothing).
void KeySnooperInstall();
// What the snooper does with a key event: a press adds the key (once), a
// release removes it. Always false: the event goes on.
gboolean KeySnooperSee(int type, guint keyval);
bool KeysDownContains(guint keyval);
int32_t KeysDownCount();
void KeysDownClear();
