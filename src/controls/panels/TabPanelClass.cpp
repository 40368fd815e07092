// The class description of the TabPanel.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/panels/PagePanel.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
constexpr ParameterSpec kName[] = {{"name", gStringType}};
constexpr ParameterSpec kInsert[] = {{"index", gIntegerType}, {"name", gStringType}};
constexpr ParameterSpec kPoint[] = {{"x", gIntegerType}, {"y", gIntegerType}};

// TabDefinition has an empty getter routine, so its row can only store; TabPanelCreatePane reads
// the text when it makes the pane. Value has its own routines here because a tab out of range
// raises, where a PagePanel selects its last panel.
constexpr PropertySpec kOwnProperties[] = {
    Property("Enabled", gBooleanType, QN_ROUTINE(controlEnabledGetter),
             QN_ROUTINE(controlEnabledSetter)),
    Property("TabDefinition", gStringType, Routine(), QN_ROUTINE(stringSetter))
        .Parameter((int32_t)offsetof(TabPanelObject, tabDefinition))
        .Flags(kRowHidden),
    Property("Value", gIntegerType, QN_ROUTINE(tabPanelValueGetter),
             QN_ROUTINE(tabPanelValueSetter)),
    FieldProperty("Facing", gIntegerType, offsetof(TabPanelObject, facing))
        .Flags(kRowCarriedSetting),
    FieldProperty("SmallTabs", gBooleanType, offsetof(TabPanelObject, smallTabs))
        .Flags(kRowCarriedSetting),
};
// The font rows get the offset of the font group inside TabPanelObject, the same group
// TabPanelCreatePane builds the pane's font from. Moving that field means changing the asserted
// offsets too.
constexpr auto kProperties = JoinRows(
    kOwnProperties, FontGroupProperties(QN_FONT_GROUP_SETTER_NAMES("tabPanel"),
                                        offsetof(TabPanelObject, font)));

// Caption is a function with a setter, so one name both reads and assigns the caption at an index.
// Append and Insert take a name here, which the PagePanel's rows do not.
constexpr MethodSpec kMethods[] = {
    Function("Caption", gStringType, kIndex, QN_ROUTINE(tabPanelCaptionGetter))
        .Setter(QN_ROUTINE(tabPanelCaptionSetter)),
    Sub("Append", kName, QN_ROUTINE(TabPanelAppendTab)),
    Sub("Insert", kInsert, QN_ROUTINE(TabPanelInsertTab)),
    Sub("Remove", kIndex, QN_ROUTINE(TabPanelRemoveTab)),
    Function("_TabClickedOn", gIntegerType, kPoint, QN_ROUTINE(TabPanelTabClickedOn)),
};

// Change is left out because it belongs to the superclass.
EventDecl* const kEvents[] = {&TabPanelGotFocusEvent, &TabPanelLostFocusEvent,
                              &TabPanelMouseDownEvent, &TabPanelMouseDragEvent,
                              &TabPanelMouseUpEvent};

}  // namespace

// The finalizer is needed for what a TabPanel holds beyond a PagePanel: two strings and the
// router.
constexpr ClassSpec kTabPanelClass =
    ClassSpec("TabPanel", TabPanelClassDefinition, sizeof(TabPanelObject))
        .Super(PagePanelClassDefinition)
        .Finalizer(QN_ROUTINE(tabPanelDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents);

ObjectDefinition* TabPanelClassDefinition() { return DefinitionOf<kTabPanelClass>(); }
