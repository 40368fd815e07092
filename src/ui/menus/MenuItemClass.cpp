// The descriptions of MenuItem, MenuBar and _MenuBarInstaller.
#include "ui/menus/MenuItem.h"

#include "objects/variants/VariantClass.h"

namespace {

// Each row ties a property name of the dialect to its type, getter and setter. The type must agree
// with the value type of the routines, for example gStringType with stringStorage* and
// gBooleanType with bool. CommandKey and KeyboardShortcut name the same two routines, so they are
// two names for one value and cannot differ.
constexpr PropertySpec kProperties[] = {
    Property("Name", gStringType, QN_ROUTINE(RuntimeMenuItemNameGetter),
             QN_ROUTINE(RuntimeMenuItemNameSetter)),
    Property("Index", gIntegerType, QN_ROUTINE(RuntimeMenuItemIndexGetter),
             QN_ROUTINE(RuntimeMenuItemIndexSetter)),
    Property("Tag", VariantClassDefinition, QN_ROUTINE(RuntimeMenuItemTagGetter),
             QN_ROUTINE(RuntimeMenuItemTagSetter)),
    Property("BalloonHelp", gStringType, QN_ROUTINE(RuntimeMenuItemBalloonHelpGetter),
             QN_ROUTINE(RuntimeMenuItemBalloonHelpSetter)),
    Property("DisabledBalloonHelp", gStringType, QN_ROUTINE(RuntimeMenuItemDisabledHelpGetter),
             QN_ROUTINE(RuntimeMenuItemDisabledHelpSetter)),
    Property("Text", gStringType, QN_ROUTINE(RuntimeMenuItemTextGetter),
             QN_ROUTINE(RuntimeMenuItemTextSetter)),
    Property("Checked", gBooleanType, QN_ROUTINE(RuntimeMenuItemCheckedGetter),
             QN_ROUTINE(RuntimeMenuItemCheckedSetter)),
    Property("Enabled", gBooleanType, QN_ROUTINE(RuntimeMenuItemEnabledGetter),
             QN_ROUTINE(RuntimeMenuItemEnabledSetter)),
    Property("Visible", gBooleanType, QN_ROUTINE(RuntimeMenuItemVisibleGetter),
             QN_ROUTINE(RuntimeMenuItemVisibleSetter)),
    Property("CommandKey", gStringType, QN_ROUTINE(RuntimeMenuItemCommandKeyGetter),
             QN_ROUTINE(RuntimeMenuItemCommandKeySetter)),
    Property("KeyboardShortcut", gStringType, QN_ROUTINE(RuntimeMenuItemCommandKeyGetter),
             QN_ROUTINE(RuntimeMenuItemCommandKeySetter)),
    Property("_Bold", gBooleanType, QN_ROUTINE(RuntimeMenuItemBoldGetter),
             QN_ROUTINE(RuntimeMenuItemBoldSetter)),
    Property("_Italic", gBooleanType, QN_ROUTINE(RuntimeMenuItemItalicsGetter),
             QN_ROUTINE(RuntimeMenuItemItalicsSetter)),
    Property("_Underline", gBooleanType, QN_ROUTINE(RuntimeMenuItemUnderlineGetter),
             QN_ROUTINE(RuntimeMenuItemUnderlineSetter)),
    Property("AutoEnable", gBooleanType, QN_ROUTINE(RuntimeMenuItemAutoEnableGetter),
             QN_ROUTINE(RuntimeMenuItemAutoEnableSetter)),
};

// Parameter lists shared by the method rows below. Names and order are those of the dialect's
// call; the types must follow the C routine's parameters after self, as index then item does for
// RuntimeMenuItemInsert.
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};
constexpr ParameterSpec kItem[] = {{"item", MenuItemClassDefinition}};
constexpr ParameterSpec kName[] = {{"name", gStringType}};
constexpr ParameterSpec kInsert[] = {{"index", gIntegerType}, {"item", MenuItemClassDefinition}};
constexpr ParameterSpec kNameIndex[] = {{"name", gStringType}, {"index", gIntegerType}};
constexpr ParameterSpec kTextTag[] = {{"text", gStringType}, {"tag", VariantClassDefinition}};
constexpr ParameterSpec kPoint[] = {{"GlobalMouseX", gIntegerType},
                                    {"GlobalMouseY", gIntegerType}};
constexpr ParameterSpec kSwap[] = {{"name", gStringType}, {"swapWith", MenuItemClassDefinition}};

// Rows with the same name are overloads told apart by their parameter lists: Remove takes an
// index, an item or a name, and _Lookup a name with or without an index. The two rows called
// MenuItem, like the class, are its constructors. PopUp without a point uses the pointer's
// position.
constexpr MethodSpec kMethods[] = {
    Sub("Enable", QN_ROUTINE(RuntimeEnableMenu)),
    Sub("Close", QN_ROUTINE(RuntimeCloseMenuItem)),
    Function("Item", MenuItemClassDefinition, kIndex, QN_ROUTINE(RuntimeMenuItemItem)),
    Function("Count", gIntegerType, QN_ROUTINE(RuntimeMenuItemCount)),
    Function("Child", MenuItemClassDefinition, kName, QN_ROUTINE(RuntimeMenuItemChild)),
    Sub("Append", kItem, QN_ROUTINE(RuntimeMenuItemAppend)),
    Sub("Insert", kInsert, QN_ROUTINE(RuntimeMenuItemInsert)),
    Sub("Remove", kIndex, QN_ROUTINE(RuntimeMenuItemRemoveIndex)),
    Sub("Remove", kItem, QN_ROUTINE(RuntimeMenuItemRemoveItem)),
    Sub("Remove", kName, QN_ROUTINE(RuntimeMenuItemRemoveByName)),
    Function("_Lookup", MenuItemClassDefinition, kName, QN_ROUTINE(RuntimeMenuItemLookup)),
    Function("_Lookup", MenuItemClassDefinition, kNameIndex,
             QN_ROUTINE(RuntimeMenuItemLookupArray)),
    Sub("MenuItem", QN_ROUTINE(RuntimeMenuItemDefaultConstructor)),
    Sub("MenuItem", kTextTag, QN_ROUTINE(MenuItemConstructor)),
    Function("PopUp", MenuItemClassDefinition, QN_ROUTINE(RuntimeMenuItemPopUpByCursor)),
    Function("PopUp", MenuItemClassDefinition, kPoint, QN_ROUTINE(RuntimeMenuItemPopUp)),
    Sub("_Swap", kSwap, QN_ROUTINE(RuntimeMenuItemSwap)),
};

// Holds the addresses of the inline event objects in the header, not copies of them.
EventDecl* const kEvents[] = {&MenuItemActionEvent, &MenuItemEnableMenuEvent};

constexpr ParameterSpec kInstallThis[] = {{"installThis", MenuItemClassDefinition}};
// The only method MenuBar adds; the others come from MenuItem.
constexpr MethodSpec kBarMethods[] = {
    Sub("_InstallClone", kInstallThis, QN_ROUTINE(MenuBarInstallClone)),
};

constexpr ParameterSpec kOwner[] = {{"owner", MenuBarClassDefinition}};
// The empty Routine() is there because an interface method has no code of its own; a class that
// implements _MenuBarInstaller supplies it.
constexpr MethodSpec kInstallerMethods[] = {Sub("_Install", kOwner, Routine())};

constexpr Routine kEntryPoints[] = {QN_ROUTINE(MenuModuleInit)};

}  // namespace

// The instance size is taken from MenuItemObject, whose layout the header checks, so description
// and structure cannot drift apart. Initializer and finalizer belong together: one creates the
// element and the other deletes it.
constexpr ClassSpec kMenuItemClass =
    ClassSpec("MenuItem", MenuItemClassDefinition, sizeof(MenuItemObject))
        .Initializer(QN_ROUTINE(MenuItemInitializer))
        .Finalizer(QN_ROUTINE(MenuItemFinalizer))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .EntryPoints(kEntryPoints);

// Same instance size as MenuItem, because a bar adds no field and differs only in the element its
// initializer creates. It names no finalizer of its own: the element sits in the same mImp field
// that MenuItemFinalizer clears.
constexpr ClassSpec kMenuBarClass =
    ClassSpec("MenuBar", MenuBarClassDefinition, sizeof(MenuItemObject))
        .Super(MenuItemClassDefinition)
        .Initializer(QN_ROUTINE(MenuBarInitializer))
        .Methods(kBarMethods);

// An interface has no instances, so there is no size, initializer or finalizer to give, just the
// method list.
constexpr ClassSpec kMenuBarInstallerClass =
    Interface("_MenuBarInstaller", MenuBarInstallerClassDefinition).Methods(kInstallerMethods);

// Description and function refer to each other: the description stores the function's address, and
// the function names the description as a template argument. That needs no start-up order, since
// the descriptions are compile-time constants and the function is not called while they are built.
ObjectDefinition* MenuItemClassDefinition() { return DefinitionOf<kMenuItemClass>(); }
ObjectDefinition* MenuBarClassDefinition() { return DefinitionOf<kMenuBarClass>(); }
ObjectDefinition* MenuBarInstallerClassDefinition() {
  return DefinitionOf<kMenuBarInstallerClass>();
}
