// The runtime's tests run without the layers above it: the runtime installs
// its hooks into the object model as apprunner's start-up does, and the
// entry-point table gets the few runtime rows that the linker tests bind to
// (the real table, with rows of every layer, is tested in unit_app).
#include "runtime/RuntimeLayer.h"
#include "runtime/linking/EntryPointAssembly.h"
#include "runtime/core/RuntimeMain.h"

namespace {

constexpr Routine kRuntimeRows[] = {QN_ROUTINE(RuntimeInit), QN_ROUTINE(RuntimeExit)};
constexpr RoutineList kRuntimeList = kRuntimeRows;
constexpr const RoutineList* kLists[] = {&kRuntimeList};

struct Install {
  Install() {
    InstallObjectModelHooks();
    EntryPointRows rows = AssembleEntryPointRows({{}, nullptr, kLists, nullptr});
    RegisterEntryPointTable(rows.rows, rows.count);
  }
} gInstall;

}  // namespace
