// The class description of ObjectCursor, bound to the entry points of
// ObjectCursor.cpp.
#include "objects/introspection/ObjectCursor.h"
#include "objects/classes/ClassSpec.h"

namespace {

constexpr ParameterSpec kIndex[] = {{"index", gIntegerType}};

constexpr PropertySpec kProperties[] = {
    Property("Count", gIntegerType, QN_ROUTINE(objectCursorCountGetter)),
};

// Items are declared as objects: the collection element class of the value
// classes stands above this layer.
constexpr MethodSpec kMethods[] = {
    Function("NextObject", ObjectClassDefinition, QN_ROUTINE(objectCursorNextObject)),
    Function("GetItem", ObjectClassDefinition, kIndex, QN_ROUTINE(objectCursorGetItem)),
};

constexpr EventDecl* const kEvents[] = {
    &ObjectCursorNextObjectEvent,   &ObjectCursorRemoveEvent,
    &ObjectCursorPropertyCountEvent, &ObjectCursorPropertyNameEvent,
    &ObjectCursorGetPropertyValueEvent,
};

}  // namespace

constexpr ClassSpec kObjectCursorClass =
    ClassSpec("ObjectCursor", ObjectCursorClassDefinition, sizeof(ObjectCursorInstance))
        .NoSuper()
        .ConsoleSafe()
        .Initializer(QN_ROUTINE(objectCursorConstructor))
        .Finalizer(QN_ROUTINE(objectCursorDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents);

ObjectDefinition* ObjectCursorClassDefinition() { return DefinitionOf<kObjectCursorClass>(); }
