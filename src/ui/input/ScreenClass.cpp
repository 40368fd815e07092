// The class description of Screen, bound to the entry points of Screen.cpp.
#include "objects/classes/ClassSpec.h"
#include "ui/input/Screen.h"

namespace {

// A read-only field of the screen, its offset the row's parameter.
constexpr PropertySpec Measure(const char* name, Routine getter, size_t offset) {
  // The offset is what the getter receives as its second argument: Left passes 24 and Depth 40,
  // four int32_t fields further on.
  return Property(name, gIntegerType, getter).Parameter((int32_t)offset);
}

// Unlike the rows above, these name no getter: the value is read straight from the field at
// offset, and ReadOnly rules out a store.
constexpr PropertySpec Available(const char* name, size_t offset) {
  return FieldProperty(name, gIntegerType, offset).ReadOnly();
}

// Each row reads an int32_t field, as gIntegerType needs; a field of another width would need
// another type here.
constexpr PropertySpec kProperties[] = {
    Measure("Left", QN_ROUTINE(screenLeftGetter), offsetof(ScreenObject, left)),
    Measure("Top", QN_ROUTINE(screenTopGetter), offsetof(ScreenObject, top)),
    Measure("Width", QN_ROUTINE(screenWidthGetter), offsetof(ScreenObject, width)),
    Measure("Height", QN_ROUTINE(screenHeightGetter), offsetof(ScreenObject, height)),
    Measure("Depth", QN_ROUTINE(screenDepthGetter), offsetof(ScreenObject, depth)),
    Available("AvailableLeft", offsetof(ScreenObject, availableLeft)),
    Available("AvailableTop", offsetof(ScreenObject, availableTop)),
    Available("AvailableWidth", offsetof(ScreenObject, availableWidth)),
    Available("AvailableHeight", offsetof(ScreenObject, availableHeight)),
};

// The global functions ScreenCount and Screen.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(getScreenCount), QN_ROUTINE(getScreen)};

}  // namespace

// The extern declaration in Screen.h gives this constant external linkage, without which other
// files could not name it. The size must cover the last field, at offset 56.
constexpr ClassSpec kScreenClass = ClassSpec("Screen", ScreenClassDefinition, sizeof(ScreenObject))
                                       .Properties(kProperties)
                                       .EntryPoints(kEntryPoints);

ObjectDefinition* ScreenClassDefinition() { return DefinitionOf<kScreenClass>(); }
