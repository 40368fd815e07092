// The tests of the whole program run with the layers wired as apprunner
// wires them.
#include "Startup.h"

namespace {
struct Wire {
  Wire() { WireLayers(); }
} gWire;
}  // namespace
