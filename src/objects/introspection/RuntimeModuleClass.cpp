// The class description of the Runtime module, bound to the entry points of
// RuntimeModule.cpp.
#include "objects/introspection/RuntimeModule.h"
#include "objects/classes/ClassSpec.h"
#include "support/memory/Memory.h"

namespace {

// Shared by the three methods below. It is 0-based with the module left out, and an index below
// zero or past the end gives 0 or nil.
constexpr ParameterSpec kIndex[] = {{"Index", gIntegerType}};

constexpr PropertySpec kProperties[] = {
    Property("ObjectCount", gIntegerType, QN_ROUTINE(RuntimeDebugObjectCount)),
    Property("MemoryUsed", gIntegerType, QN_ROUTINE(RuntimeDebugMemoryUsed)),
};

constexpr MethodSpec kMethods[] = {
    Function("ObjectID", gIntegerType, kIndex, QN_ROUTINE(RuntimeDebugObjectID)),
    Function("ObjectClass", gStringType, kIndex, QN_ROUTINE(RuntimeDebugObjectClass)),
    Function("ObjectRefs", gIntegerType, kIndex, QN_ROUTINE(RuntimeDebugObjectRefs)),
};

// Kept apart from the methods because it takes no self: it is how a caller obtains the instance in
// the first place.
constexpr Routine kEntryPoints[] = {QN_ROUTINE(RuntimeDebugInstance)};

}  // namespace

// The finalizer has to stay bound, or gInstance would go on pointing at the old instance after its
// last reference is gone.
constexpr ClassSpec kRuntimeModuleClass =
    ClassSpec("Runtime", RuntimeModuleClassDefinition, sizeof(RuntimeModuleInstance))
        .NoSuper()
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(RuntimeDebugDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .EntryPoints(kEntryPoints);

ObjectDefinition* RuntimeModuleClassDefinition() { return DefinitionOf<kRuntimeModuleClass>(); }
