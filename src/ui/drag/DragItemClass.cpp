// The class description of DragItem, bound to the entry points of
// DragItem.cpp and DragLoop.cpp.
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "ui/drag/DragItem.h"
#include "ui/input/MouseCursor.h"

namespace {

// The drop rows go through this helper so that they share one shape: an integer property with a
// getter and no setter.
constexpr PropertySpec DropPosition(const char* name, Routine getter) {
  return Property(name, gIntegerType, getter);
}

// Most rows go through routines, but MouseCursor and Destination are bound to field offsets in
// DragItemObject, so a change to those two fields changes what the properties reach. DragItemDrag
// reads the same mouseCursor field when a drag starts. Handle, like the drop positions, is given a
// getter only.
constexpr PropertySpec kProperties[] = {
    Property("Text", gStringType, QN_ROUTINE(dragItemTextGetter), QN_ROUTINE(dragItemTextSetter)),
    Property("Picture", PictureClassDefinition, QN_ROUTINE(dragItemPictureGetter),
             QN_ROUTINE(dragItemPictureSetter)),
    Property("FolderItem", TypeRef::Named("FolderItem"), QN_ROUTINE(dragItemFolderItemGetter),
             QN_ROUTINE(dragItemFolderItemSetter)),
    FieldProperty("MouseCursor", MouseCursorClassDefinition,
                  offsetof(DragItemObject, mouseCursor)),
    DropPosition("DropLeft", QN_ROUTINE(dragItemDropLeft)),
    DropPosition("DropTop", QN_ROUTINE(dragItemDropTop)),
    DropPosition("DropWidth", QN_ROUTINE(dragItemDropWidth)),
    DropPosition("DropHeight", QN_ROUTINE(dragItemDropHeight)),
    FieldProperty("Destination", ObjectClassDefinition, offsetof(DragItemObject, destination)),
    Property("Handle", gIntegerType, QN_ROUTINE(dragItemGetHandle)),
};

constexpr ParameterSpec kType[] = {{"type", gStringType}};
// The rectangle comes as a corner and a size, while the bounds that the drag loop moves hold four
// edges.
constexpr ParameterSpec kRect[] = {{"left", gIntegerType},
                                   {"top", gIntegerType},
                                   {"width", gIntegerType},
                                   {"height", gIntegerType}};

// Typed data by type, read and assigned; the private forms are the same
// data here.
constexpr MethodSpec TypedData(const char* name, Routine setter) {
  // The getter is the same for each name and only the setter varies, so a read under a private
  // name runs the same routine as a read under the plain one.
  return Function(name, gStringType, kType, QN_ROUTINE(DragItemGetMacData)).Setter(setter);
}

// The Mac and Raw names are pairs over one routine, so a change to that routine shows under both.
// Drag is bound to a routine that runs its own event loop: it returns when the drag is over, or at
// once if the current event is not a button press.
constexpr MethodSpec kMethods[] = {
    Function("TextAvailable", gBooleanType, QN_ROUTINE(DragItemTextAvailable)),
    Function("PictureAvailable", gBooleanType, QN_ROUTINE(DragItemPictureAvailable)),
    Sub("Drag", QN_ROUTINE(DragItemDrag)),
    Function("FolderItemAvailable", gBooleanType, QN_ROUTINE(DragItemFolderItemAvailable)),
    Function("MacDataAvailable", gBooleanType, kType, QN_ROUTINE(DragItemMacDataAvailable)),
    Function("RawDataAvailable", gBooleanType, kType, QN_ROUTINE(DragItemMacDataAvailable)),
    TypedData("MacData", QN_ROUTINE(DragItemSetMacData)),
    TypedData("RawData", QN_ROUTINE(DragItemSetMacData)),
    TypedData("PrivateMacData", QN_ROUTINE(DragItemSetPrivateMacData)),
    TypedData("PrivateRawData", QN_ROUTINE(DragItemSetPrivateMacData)),
    Function("NextItem", gBooleanType, QN_ROUTINE(DragItemNextItem)),
    Sub("AddItem", kRect, QN_ROUTINE(DragItemAddItem)),
};

// Made by the runtime, not named by any class row.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(DragItemNewUnowned)};

}  // namespace

constexpr ClassSpec kDragItemClass =
    ClassSpec("DragItem", DragItemClassDefinition, sizeof(DragItemObject))
        .Initializer(QN_ROUTINE(DragItemInitializer))
        .Finalizer(QN_ROUTINE(DragItemFinalizer))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The spec names this function and this function is built from the spec. The circle holds because
// the spec is given the function itself, not the result of a call.
ObjectDefinition* DragItemClassDefinition() { return DefinitionOf<kDragItemClass>(); }
