// The dialect's ComboBox: a PopupMenu (PopupMenu.h, the same instance
// record) whose entry takes typing. Text reads and sets the
// entry's text; a text equal to a row's (without regard to case) chooses
// that row with a Change, any other leaves ListIndex -1 with no Change.
// Every change of the entry's text, typed or set, is a TextChanged. Its
// rows keep their "&" marks. AutoComplete and UseFocusRing are only stored.
#pragma once
#include <stdint.h>

#include "controls/popupmenu/PopupMenu.h"

extern const ClassSpec kComboBoxClass;

extern "C" {
void RuntimeComboBoxTextSetter(RuntimeObject* combo, int32_t parameter, stringStorage* text);
}
