// A menu of a window's menu bar opens: the enabling pass runs first,
// whatever opened it (a click on its title, F10, a mnemonic, the keys that
// move along the bar), once for the bar's whole time open.
#pragma once

class XMenuGTK;

// Watches the element's widgets: its menu, for when it opens as the menu of
// a bar title, and for a bar its GtkMenuBar, for when the bar closes. The
// element's constructor calls it.
void MenuWatchOpening(XMenuGTK* element);
