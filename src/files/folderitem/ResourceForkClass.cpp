// The class description of ResourceFork, bound to the entry points of
// ResourceFork.cpp.
#include "files/folderitem/ResourceFork.h"
#include "graphics/pictures/Picture.h"
#include "objects/classes/ClassSpec.h"
#include "ui/input/MouseCursor.h"

namespace {

// Builds the constant description through which the runtime finds the class's members. Parameter
// lists come first and are shared by the method rows that take the same arguments; each row joins
// a name, a result type where there is one, a list and a routine. The class spec gathers the rows
// with the finalizer and one extra entry point, and the definition function at the end turns that
// spec into the runtime's class object.
constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};
constexpr ParameterSpec kId[] = {{"id", gIntegerType}};
constexpr ParameterSpec kName[] = {{"name", gStringType}};
constexpr ParameterSpec kType[] = {{"type", gStringType}};
constexpr ParameterSpec kTypeId[] = {{"type", gStringType}, {"id", gIntegerType}};
// Has the same types as kTypeId but another meaning: the integer is a position within the type,
// not a resource's id, so the two lists are kept apart.
constexpr ParameterSpec kTypeIndex[] = {{"type", gStringType}, {"index", gIntegerType}};
constexpr ParameterSpec kTypeName[] = {{"type", gStringType}, {"name", gStringType}};
constexpr ParameterSpec kAddResource[] = {
    {"data", gStringType}, {"type", gStringType}, {"id", gIntegerType}, {"name", gStringType}};
// The order follows resourceForkAddPicture after its object argument: picture, id, name. Swapping
// entries would hand the routine its arguments in the wrong places.
constexpr ParameterSpec kAddPicture[] = {
    {"picture", PictureClassDefinition}, {"id", gIntegerType}, {"name", gStringType}};
constexpr ParameterSpec kHandle[] = {{"handle", gIntegerType}};

// A resource attribute: read with the type and id, assigned a Boolean.
constexpr MethodSpec Attribute(const char* name, Routine getter, Routine setter) {
  // The list kTypeId holds only the arguments in parentheses. The setter takes one more, the
  // assigned Boolean, after them: assigning true for type "TEXT" and id 128 arrives as type, id,
  // true.
  return Function(name, gBooleanType, kTypeId, getter).Setter(setter);
}

// A row's result type and parameter list must match the C signature of its routine, leaving out
// the leading object. The quoted names are what programs see, and they differ from the routine
// names in places, as ResourceLocked does from resourceForkGetLocked.
constexpr MethodSpec kMethods[] = {
    Sub("Close", QN_ROUTINE(resourceForkClose)),
    Function("ResourceType", gStringType, kIndex, QN_ROUTINE(resourceForkResourceType)),
    Function("GetResource", gStringType, kTypeId, QN_ROUTINE(resourceForkGetResource)),
    Function("GetNamedResource", gStringType, kTypeName,
             QN_ROUTINE(resourceForkGetNamedResource)),
    Function("ResourceCount", gIntegerType, kType, QN_ROUTINE(resourceForkResourceCount)),
    Function("ResourceID", gIntegerType, kTypeIndex, QN_ROUTINE(resourceForkResourceID)),
    Function("ResourceName", gStringType, kTypeId, QN_ROUTINE(resourceForkResourceName)),
    Sub("AddResource", kAddResource, QN_ROUTINE(resourceForkAddResource)),
    Sub("RemoveResource", kTypeId, QN_ROUTINE(resourceForkRemoveResource)),
    Sub("AddPicture", kAddPicture, QN_ROUTINE(resourceForkAddPicture)),
    Function("GetPicture", PictureClassDefinition, kId, QN_ROUTINE(resourceForkGetPicture)),
    Function("GetNamedPicture", PictureClassDefinition, kName,
             QN_ROUTINE(resourceForkGetNamedPicture)),
    Function("Getcicn", PictureClassDefinition, kId, QN_ROUTINE(resourceForkGetCicn)),
    Function("Geticl", PictureClassDefinition, kId, QN_ROUTINE(resourceForkGetIcl)),
    Function("Getics", PictureClassDefinition, kId, QN_ROUTINE(resourceForkGetIcs)),
    Function("getCursor", MouseCursorClassDefinition, kId, QN_ROUTINE(resourceForkGetCursor)),
    Function("GetSound", TypeRef::Named("Sound"), kId, QN_ROUTINE(resourceForkGetSound)),
    Function("GetHandle", gIntegerType, kTypeId, QN_ROUTINE(resourceForkGetHandle)),
    Sub("ReleaseHandle", kHandle, QN_ROUTINE(resourceForkReleaseHandle)),
    Attribute("ResourceLocked", QN_ROUTINE(resourceForkGetLocked),
              QN_ROUTINE(resourceForkSetLocked)),
    Attribute("ResourceProtected", QN_ROUTINE(resourceForkGetProtected),
              QN_ROUTINE(resourceForkSetProtected)),
    Attribute("ResourcePreload", QN_ROUTINE(resourceForkGetPreload),
              QN_ROUTINE(resourceForkSetPreload)),
    Attribute("ResourcePurgeable", QN_ROUTINE(resourceForkGetPurgeable),
              QN_ROUTINE(resourceForkSetPurgeable)),
    Attribute("ResourceSysHeap", QN_ROUTINE(resourceForkGetSysHeap),
              QN_ROUTINE(resourceForkSetSysHeap)),
};

// This routine takes the object alone and is attached to the class without a name, a result type
// or a parameter list, unlike the rows above.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(resourceForkTypeCount)};

}  // namespace

// No instance size is given, unlike for a class with its own record such as Permissions, because
// these objects add no fields. For the same reason there is no initializer.
constexpr ClassSpec kResourceForkClass =
    ClassSpec("ResourceFork", ResourceForkClassDefinition)
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(ResourceForkDestructor))
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

// The spec holds this function's address and the function names the spec; the declarations in the
// header let each refer to the other.
ObjectDefinition* ResourceForkClassDefinition() { return DefinitionOf<kResourceForkClass>(); }
