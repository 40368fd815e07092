// The tests of the whole program run with the layers wired as apprunner
// wires them.
#include "EntryPointTable.h"
#include "Startup.h"

namespace {
struct Wire {
  Wire() {
    // The entry-point table and the record of the classes as the build
    // made them, as apprunner takes them.
    UseBuiltEntryPointTable(&kBuiltEntryPointTable);
    UseBuiltClassRegistration(&kBuiltClassRegistration);
    WireLayers();
  }
} gWire;
}  // namespace
