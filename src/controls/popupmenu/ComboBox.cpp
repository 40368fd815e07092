// The ComboBox's own entry points; the rest are the PopupMenu's.
#include "controls/popupmenu/ComboBox.h"

#include "ui/controlbase/Control.h"
#include "controls/popupmenu/PopupMenuPane.h"
#include "objects/classes/DefinitionQueries.h"
#include "support/strings/String.h"

bool IsComboBox(RuntimeObject* object) {
  return object && RuntimeObjectIsaDefinition(object, ComboBoxClassDefinition());
}

extern "C" {

void RuntimeComboBoxTextSetter(RuntimeObject* combo, int32_t, stringStorage* text) {
  if (PopupMenuPane* pane = dynamic_cast<PopupMenuPane*>(ControlPane(combo)))
    pane->SetText(string(text));
}

}  // extern "C"
