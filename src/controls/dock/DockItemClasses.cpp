// The class descriptions of DockItem and TrayItem.
#include "controls/dock/DockItem.h"
#include "graphics/pictures/Picture.h"
#include "graphics/pictures/RuntimeGraphics.h"
#include "objects/classes/ClassSpec.h"

namespace {

// Graphics has no setter, and its getter answers nil for every item.
constexpr PropertySpec kDockProperties[] = {
    Property("Graphics", GraphicsClassDefinition, QN_ROUTINE(DockItemIconGraphicsGetter)),
};

constexpr MethodSpec kDockMethods[] = {
    Sub("ResetIcon", QN_ROUTINE(DockItemResetIcon)),
    Sub("UpdateNow", QN_ROUTINE(DockItemIconUpdate)),
};

// Reads go straight to the field, but writes need the setters: Icon and HelpTag hold locked
// references, and a plain store would neither lock the new value nor release the old one.
constexpr PropertySpec kTrayProperties[] = {
    FieldProperty("Icon", PictureClassDefinition, offsetof(TrayItemInstance, icon))
        .Setter(QN_ROUTINE(TrayItemSetPicture)),
    FieldProperty("HelpTag", gStringType, offsetof(TrayItemInstance, helpTag))
        .Setter(QN_ROUTINE(TrayItemSetHelpTag)),
};

EventDecl* const kTrayEvents[] = {&TrayItemActionEvent};

// The Application's tray members.
constexpr Routine kTrayEntryPoints[] = {QN_ROUTINE(AddTrayItem), QN_ROUTINE(RemoveTrayItem)};

}  // namespace

// The initializer and the finalizer belong together: the finalizer unlocks whatever the object
// field holds, so the field must have been set to null first.
constexpr ClassSpec kDockItemClass =
    ClassSpec("DockItem", DockItemClassInit, sizeof(DockItemInstance))
        .Initializer(QN_ROUTINE(DockItemInitializer))
        .Finalizer(QN_ROUTINE(DockItemFinalizer))
        .Properties(kDockProperties)
        .Methods(kDockMethods);

// The two tray routines take the application as their first argument, so they are listed as entry
// points here and not as methods of TrayItem.
constexpr ClassSpec kTrayItemClass =
    ClassSpec("TrayItem", TrayItemClassDefinition, sizeof(TrayItemInstance))
        .Initializer(QN_ROUTINE(TrayItemInitializer))
        .Finalizer(QN_ROUTINE(TrayItemFinalizer))
        .Properties(kTrayProperties)
        .Events(kTrayEvents)
        .EntryPoints(kTrayEntryPoints);

// Despite its different name, this does for DockItem just what the next function does for
// TrayItem.
ObjectDefinition* DockItemClassInit() { return DefinitionOf<kDockItemClass>(); }
ObjectDefinition* TrayItemClassDefinition() { return DefinitionOf<kTrayItemClass>(); }
