// The class description of the PagePanel.
#include "ui/controlbase/Control.h"
#include "controls/panels/PagePanel.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};

// PanelCount is lopsided: the setter is the shared intSetter with the offset of panelCount, while
// the getter ignores its parameter and asks for the pane first.
constexpr PropertySpec kProperties[] = {
    Property("Enabled", gBooleanType, QN_ROUTINE(controlEnabledGetter),
             QN_ROUTINE(controlEnabledSetter)),
    Property("Value", gIntegerType, QN_ROUTINE(PagePanelValueGetter),
             QN_ROUTINE(PagePanelValueSetter)),
    Property("PanelCount", gIntegerType, QN_ROUTINE(PagePanelCountGetter), QN_ROUTINE(intSetter))
        .Parameter((int32_t)offsetof(PagePanelObject, panelCount))
        .Flags(kRowCarriedSetting),
};

constexpr MethodSpec kMethods[] = {
    Sub("Append", QN_ROUTINE(PagePanelAppendPage)),
    Sub("Insert", kIndex, QN_ROUTINE(PagePanelInsertPage)),
    Sub("Remove", kIndex, QN_ROUTINE(PagePanelRemovePage)),
};

// The TabPanel's table does not repeat Change; its router raises this same event.
EventDecl* const kEvents[] = {&PagePanelChangeEvent};

// The TabPanel's description names no CreatePane hook, so this routine has to tell the two kinds
// of panel apart itself.
constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(PagePanelCreatePane)),
};

constexpr Routine kEntryPoints[] = {QN_ROUTINE(WindowUpdatePanelVisibility)};

}  // namespace

// TabPanelObject starts with a PagePanelObject, so the offsets used here hold for a TabPanel as
// well.
constexpr ClassSpec kPagePanelClass =
    ClassSpec("PagePanel", PagePanelClassDefinition, sizeof(PagePanelObject))
        .Super(RectControlClassDefinition)
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .EntryPoints(kEntryPoints);

ObjectDefinition* PagePanelClassDefinition() { return DefinitionOf<kPagePanelClass>(); }
