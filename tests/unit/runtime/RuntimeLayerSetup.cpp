// The runtime's tests run without the layers above it: the runtime installs
// its hooks into the object model as apprunner's start-up does, and the
// entry-point table gets the few runtime rows that the linker tests bind to
// (the real table, with rows of every layer, is tested in unit_app).
#include "runtime/linking/RelocEntry.h"
#include "runtime/startup/RuntimeMain.h"

namespace {

const RelocEntry kRuntimeRows[] = {
    {"RuntimeInit", (void*)&RuntimeInit, 0, 0},
    {"RuntimeExit", (void*)&RuntimeExit, 0, 0},
};

struct Install {
  Install() {
    InstallObjectModelHooks();
    RegisterEntryPointTable(kRuntimeRows, sizeof kRuntimeRows / sizeof kRuntimeRows[0]);
  }
} gInstall;

}  // namespace
