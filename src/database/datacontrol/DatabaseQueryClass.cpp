// The class description of DatabaseQuery.
#include "database/classes/Database.h"
#include "database/datacontrol/DatabaseQuery.h"
#include "objects/classes/ClassSpec.h"
#include "objects/classes/PropertyAccessors.h"
#include "runtime/binding/BindingInterfaces.h"

namespace {

constexpr ParameterSpec kRow[] = {{"v", gIntegerType}};
constexpr ParameterSpec kReceiver[] = {
    {"receiver", ListDataNotificationReceiverInterfaceDefinition}};
constexpr ParameterSpec kText[] = {{"Str", gStringType}};

// Both properties go through generic accessors that find their field by the offset given as
// parameter. The rows don't follow them: a new Database or SQLQuery shows only after the next run,
// started by RunQuery, PerformAction, setString or a first GetCount.
constexpr PropertySpec kProperties[] = {
    Property("Database", DatabaseClassDefinition, QN_ROUTINE(objGetter), QN_ROUTINE(objSetter))
        .Parameter((int32_t)offsetof(DatabaseQueryObject, database)),
    Property("SQLQuery", gStringType, QN_ROUTINE(stringGetter), QN_ROUTINE(stringSetter))
        .Parameter((int32_t)offsetof(DatabaseQueryObject, sqlQuery)),
};

// GetRow starts no query and returns null until a run has produced rows, whereas GetCount runs the
// query itself when no run has been tried. RunQuery and PerformAction share one routine, so a push
// button's run takes the same steps as a call from code.
constexpr MethodSpec kMethods[] = {
    Function("GetCount", gIntegerType, QN_ROUTINE(databaseQueryGetCount)),
    Function("GetRow", TupleInterfaceDefinition, kRow, QN_ROUTINE(databaseQueryGetRow)),
    Sub("RunQuery", QN_ROUTINE(databaseQueryRunQuery)),
    Sub("addListDataNotificationReceiver", kReceiver, QN_ROUTINE(databaseQueryAddLDNR)),
    Sub("removeListDataNotificationReceiver", kReceiver, QN_ROUTINE(databaseQueryRemoveLDNR)),
    Sub("PerformAction", QN_ROUTINE(databaseQueryRunQuery)),
    Sub("setString", kText, QN_ROUTINE(databaseQuerySetParameter)),
};

EventDecl* const kEvents[] = {&DatabaseQueryQueryCompleteEvent};

constexpr DefinitionGetter kInterfaces[] = {
    ListDataProviderInterfaceDefinition, ListDataNotifierInterfaceDefinition,
    ActionNotificationReceiverInterfaceDefinition, StringInterfaceDefinition};

// The connection dialog's entry points, so that code that names them links.
constexpr Routine kEntryPoints[] = {
    QN_ROUTINE(DEZEVAConnectionDialogCreate),
    QN_ROUTINE(DEZEVAConnectionDialogAddField),
    QN_ROUTINE(DEZEVAConnectionDialogShow),
    QN_ROUTINE(DEZEVAConnectionDialogDelete),
};

}  // namespace

// The header's extern declaration gives this constant external linkage, which constexpr alone
// would not. The finalizer drops the references held in the object's fields.
constexpr ClassSpec kDatabaseQueryClass =
    ClassSpec("DatabaseQuery", DatabaseQueryClassDefinition, sizeof(DatabaseQueryObject))
        .ConsoleSafe()
        .Finalizer(QN_ROUTINE(databaseQueryDestructor))
        .Properties(kProperties)
        .Methods(kMethods)
        .Events(kEvents)
        .Interfaces(kInterfaces)
        .EntryPoints(kEntryPoints);

ObjectDefinition* DatabaseQueryClassDefinition() { return DefinitionOf<kDatabaseQueryClass>(); }
