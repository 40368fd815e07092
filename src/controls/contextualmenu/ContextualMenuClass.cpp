// The description of ContextualMenu.
#include <stddef.h>

#include "ui/controlbase/Control.h"
#include "controls/contextualmenu/ContextualMenu.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Both names stand for the same byte, at offset 100, so setting one changes the other.
constexpr PropertySpec kProperties[] = {
    FieldProperty("UseCMM", gBooleanType, offsetof(ContextualMenuObject, useCMM)),
    FieldProperty("UseMacCMM", gBooleanType, offsetof(ContextualMenuObject, useCMM)),
};

constexpr ParameterSpec kText[] = {{"text", gStringType}};

// DeleteAllRows drops the whole record, not just the rows; the next AddRow, AddSeparator or Open
// makes a new one.
constexpr MethodSpec kMethods[] = {
    Sub("DeleteAllRows", QN_ROUTINE(contextualMenuResetContent)),
    Sub("AddRow", kText, QN_ROUTINE(contextualMenuAddRow)),
    Sub("AddSeparator", QN_ROUTINE(contextualMenuAddSeparator)),
    Sub("Open", QN_ROUTINE(contextualMenuOpen)),
};

EventDecl* const kEvents[] = {&ContextualMenuActionEvent};

}  // namespace

// No initializer is given, yet the record is made only when the menu field is null, so that field
// has to start out as null. The finalizer releases whatever record is left.
constexpr ClassSpec kContextualMenuClass =
    ClassSpec("ContextualMenu", ContextualMenuClassDefinition, sizeof(ContextualMenuObject))
        .Super(ControlClassDefinition)
        .Finalizer(QN_ROUTINE(RuntimeContextualMenuDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents);

ObjectDefinition* ContextualMenuClassDefinition() { return DefinitionOf<kContextualMenuClass>(); }
