// The class descriptions of the PopupMenu and of its row-tag providers.
#include "ui/controlbase/Control.h"
#include "ui/controlbase/FontGroupRows.h"
#include "controls/popupmenu/PopupMenu.h"
#include "objects/classes/ClassSpec.h"
#include "objects/variants/VariantClass.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Describes two classes to the runtime as constant tables: the popup control itself and the
// provider object that serves its chosen row's tag. Each row ties a name that application code
// uses to the extern "C" routine, or the field offset, that carries it out. The two ClassSpec
// values at the end gather the tables, and the definition getters below them turn each spec into
// its ObjectDefinition.
constexpr DefinitionGetter kVariant = VariantClassDefinition;
constexpr ParameterSpec kText[] = {{"Text", gStringType}};
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};
// Same order as the arguments of RuntimeComboBoxInsertRow after the popup: the row, then the text.
constexpr ParameterSpec kRowAndText[] = {{"row", gIntegerType}, {"str", gStringType}};
constexpr ParameterSpec kDataReceiver[] = {
    {"receiver", DataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kListData[] = {{"data", ListDataProviderInterfaceDefinition}};
constexpr ParameterSpec kPartName[] = {{"v", gStringType}};

// ListCount and Text get an empty Routine in place of a setter. InitialValue is tied straight to
// its field, so storing to it runs no popup routine and makes no rows by itself. DataField reads
// through the shared stringGetter, which finds the string by the offset given as Parameter; its
// setter ignores that parameter, because it also has to bind again.
constexpr PropertySpec kOwnProperties[] = {
    Property("ListCount", gIntegerType, QN_ROUTINE(RuntimeComboBoxCountGetter), Routine()),
    Property("ListIndex", gIntegerType, QN_ROUTINE(RuntimeComboBoxSelectionGetter),
             QN_ROUTINE(RuntimeComboBoxSelectionSetter)),
    Property("Text", gStringType, QN_ROUTINE(RuntimeComboBoxTextGetter), Routine()),
    FieldProperty("InitialValue", gStringType, offsetof(PopupMenuObject, initialValue))
        .Flags(kRowCarriedSetting),
    Property("DataSource", gStringType, QN_ROUTINE(PopupDataSourceGetter),
             QN_ROUTINE(PopupDataSourceSetter)),
    Property("DataField", gStringType, QN_ROUTINE(stringGetter),
             QN_ROUTINE(PopupDataFieldSetter))
        .Parameter((int32_t)offsetof(PopupMenuObject, dataField)),
};
constexpr auto kProperties =
    JoinRows(FontGroupProperties(QN_FONT_GROUP_NAMES("RuntimeComboBox"),
                                 offsetof(PopupMenuObject, font)),
             kOwnProperties);

// RowTag is one name with two routines: reading row 2 calls getPopupRowTag(popup, 2), assigning to
// it calls setPopupRowTag(popup, 2, tag).
constexpr MethodSpec kMethods[] = {
    Sub("DeleteAllRows", QN_ROUTINE(RuntimeComboBoxEmpty)),
    Sub("AddRow", kText, QN_ROUTINE(RuntimeComboBoxAddRow)),
    Sub("AddSeparator", QN_ROUTINE(RuntimeComboBoxAddSeparator)),
    Sub("RemoveRow", kIndex, QN_ROUTINE(RuntimeComboBoxRemoveRow)),
    Function("List", gStringType, kIndex, QN_ROUTINE(RuntimeComboBoxGetRow)),
    Sub("InsertRow", kRowAndText, QN_ROUTINE(RuntimeComboBoxInsertRow)),
    Function("getString", gStringType, QN_ROUTINE(RuntimeComboBoxGetString)),
    Sub("addDataNotificationReceiver", kDataReceiver, QN_ROUTINE(popupAddDNR)),
    Sub("removeDataNotificationReceiver", kDataReceiver, QN_ROUTINE(popupRemoveDNR)),
    Function("dataAvailable", gBooleanType, QN_ROUTINE(popupDataAvailable)),
    Sub("BindList", kListData, QN_ROUTINE(popupBindList)),
    Function("RowTag", kVariant, kIndex, QN_ROUTINE(getPopupRowTag))
        .Setter(QN_ROUTINE(setPopupRowTag)),
    Function("getBoundPart", ObjectClassDefinition, kPartName, QN_ROUTINE(popupGetBoundPart)),
};

// The event objects themselves, by address, not copies. TextChanged is absent because it is
// declared on the ComboBox's definition.
EventDecl* const kEvents[] = {&PopupMenuChangeEvent, &PopupMenuMouseDownEvent,
                              &PopupMenuMouseUpEvent, &PopupMenuGotFocusEvent,
                              &PopupMenuLostFocusEvent};

constexpr HookInstanceSpec kHooks[] = {
    HookInstance("CreatePane", QN_ROUTINE(PopupMenuCreatePane)),
};

constexpr DefinitionGetter kInterfaces[] = {
    StringProviderInterfaceDefinition, DataNotifierInterfaceDefinition,
    DataAvailableProviderInterfaceDefinition, ListInterfaceDefinition,
    BindingPartInterfaceDefinition};

// popupGetBoundPart puts the provider among the popup's receivers, so a Change arrives at
// dataChanged, which passes it on to the provider's own receivers.
constexpr MethodSpec kRowTagMethods[] = {
    Function("getString", gStringType, QN_ROUTINE(popupRowTagGetString)),
    Sub("addDataNotificationReceiver", kDataReceiver, QN_ROUTINE(popupRowTagAddDNR)),
    Sub("removeDataNotificationReceiver", kDataReceiver, QN_ROUTINE(popupRowTagRemoveDNR)),
    Function("dataAvailable", gBooleanType, QN_ROUTINE(popupRowTagDataAvailable)),
    Sub("dataChanged", QN_ROUTINE(popupRowTagDataChanged)),
};

// Unlike the popup, the provider is a notification receiver too, since it listens to its popup.
constexpr DefinitionGetter kRowTagInterfaces[] = {
    StringProviderInterfaceDefinition, DataNotifierInterfaceDefinition,
    DataAvailableProviderInterfaceDefinition, DataNotificationReceiverInterfaceDefinition};

}  // namespace

constexpr ClassSpec kPopupMenuClass =
    ClassSpec("PopupMenu", PopupMenuClassDefinition, sizeof(PopupMenuObject))
        .Super(RectControlClassDefinition)
        .Finalizer(QN_ROUTINE(popupMenuDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .HookInstances(kHooks)
        .Interfaces(kInterfaces);

// The finalizer must stay: the popup's list holds its providers unlocked, and
// popupRowTagDestructor takes the dying one off it. Without that the list would keep a dangling
// pointer.
constexpr ClassSpec kPopupRowTagClass =
    ClassSpec("sys$popupRowTag", PopupRowTagClassDefinition, sizeof(PopupRowTagObject))
        .NoSuper()
        .Finalizer(QN_ROUTINE(popupRowTagDestructor))
        .Methods(kRowTagMethods)
        .Interfaces(kRowTagInterfaces);

// Spec and getter refer to each other; this works because the spec stores only the getter's
// address and does not call it while being built.
ObjectDefinition* PopupMenuClassDefinition() { return DefinitionOf<kPopupMenuClass>(); }
ObjectDefinition* PopupRowTagClassDefinition() { return DefinitionOf<kPopupRowTagClass>(); }
