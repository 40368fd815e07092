// The class description of ScrollableCursor, bound to the entry points of
// ScrollableCursor.cpp.
#include "database/classes/DatabaseCursor.h"
#include "database/classes/DatabaseRecord.h"
#include "database/classes/ScrollableCursor.h"
#include "objects/classes/ClassSpec.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

// Describes the class to the object system through constant tables. The parameter lists feed the
// method table, and that table, the interface list and the destructor feed one ClassSpec, from
// which the definition getter obtains the class definition. Calls then go from the method entries
// to the bound routines.
constexpr ParameterSpec kCursor[] = {{"cursor", RecordSetClassDefinition}};
constexpr ParameterSpec kRow[] = {{"v", gIntegerType}};

// GetRow answers a DatabaseRecord, whose getIndString reads column i.
constexpr MethodSpec kMethods[] = {
    Sub("ScrollableCursor", kCursor, QN_ROUTINE(scrollableCursorConstructor)),
    Function("GetCount", gIntegerType, QN_ROUTINE(scrollableCursorGetCount)),
    Function("GetRow", DatabaseRecordClassDefinition, kRow, QN_ROUTINE(scrollableCursorGetRow)),
};

// Holds the getter itself, not its result, so the table can be a compile-time constant.
constexpr DefinitionGetter kInterfaces[] = {ListDataProviderInterfaceDefinition};

}  // namespace

constexpr ClassSpec kScrollableCursorClass =
    ClassSpec("ScrollableCursor", ScrollableCursorClassDefinition, sizeof(ScrollableCursorObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(scrollableCursorDestructor))
        .Methods(kMethods)
        .Interfaces(kInterfaces);

ObjectDefinition* ScrollableCursorClassDefinition() {
  return DefinitionOf<kScrollableCursorClass>();
}
