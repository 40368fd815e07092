// The class description of the ComboBox: a PopupMenu with its own rows for
// AutoComplete, Text (read and set) and UseFocusRing, and TextChanged. The
// PopupMenu's CreatePane recognises the class.
#include "controls/popupmenu/ComboBox.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr PropertySpec kProperties[] = {
    FieldProperty("AutoComplete", gBooleanType, offsetof(PopupMenuObject, autoComplete))
        .Flags(kRowNoFlags),
    Property("Text", gStringType, QN_ROUTINE(RuntimeComboBoxTextGetter),
             QN_ROUTINE(RuntimeComboBoxTextSetter))
        .Flags(kRowNoFlags),
    FieldProperty("UseFocusRing", gBooleanType, offsetof(PopupMenuObject, useFocusRing))
        .Flags(kRowCarriedSetting),
};

EventDecl* const kEvents[] = {&ComboBoxTextChangedEvent};

}  // namespace

constexpr ClassSpec kComboBoxClass =
    ClassSpec("ComboBox", ComboBoxClassDefinition, sizeof(PopupMenuObject))
        .Super(PopupMenuClassDefinition)
        .Properties(kProperties)
        .Events(kEvents);

ObjectDefinition* ComboBoxClassDefinition() { return DefinitionOf<kComboBoxClass>(); }
