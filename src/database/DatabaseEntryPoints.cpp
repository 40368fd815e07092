#include "database/DatabaseEntryPoints.h"

#include "database/engine/EngineRegistry.h"

namespace {

// Plug-in engines mark their tables through these.
constexpr Routine kRows[] = {
    QN_ROUTINE(PluginRegisterDBEngine),
    QN_ROUTINE(PluginRegisterDBCursor),
};

}  // namespace

constexpr RoutineList kDatabaseEntryPoints = kRows;
