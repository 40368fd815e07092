// The class description of the GroupBox.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/groupbox/GroupBox.h"
#include "objects/classes/ClassSpec.h"

namespace {

// The setter also passes a new caption to the pane if one exists, so writes must go through it and
// not straight to the field.
constexpr PropertySpec kOwnProperties[] = {
    Property("Caption", gStringType, QN_ROUTINE(groupCaptionGetter),
             QN_ROUTINE(groupCaptionSetter)),
};
// The font rows find the group through its offset in the record, 100, so moving the field means
// changing the layout assertions too.
constexpr auto kProperties = JoinRows(
    kOwnProperties,
    FontGroupProperties(QN_FONT_GROUP_NAMES("group"), offsetof(GroupBoxObject, font)));

EventDecl* const kEvents[] = {&GroupBoxMouseDownEvent, &GroupBoxMouseDragEvent,
                              &GroupBoxMouseUpEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(GroupBoxCreatePane)),
};

}  // namespace

// The finalizer must stay listed: it releases the caption and the font name, and stops the pane
// from raising events.
constexpr ClassSpec kGroupBoxClass =
    ClassSpec("GroupBox", GroupBoxClassDefinition, sizeof(GroupBoxObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(groupBoxDestructor))
        .Properties(kProperties)
        .Events(kEvents)
        .HookInstances(kHooks);

ObjectDefinition* GroupBoxClassDefinition() { return DefinitionOf<kGroupBoxClass>(); }
