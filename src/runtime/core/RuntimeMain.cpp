#include "runtime/core/RuntimeMain.h"

#include <vector>

namespace {
std::vector<char*>* gArguments = nullptr;  // lives for the whole process
bool gHasDisplay = false;
int32_t gExitStatus = 0;
}  // namespace

void RuntimeSetArguments(int argc, char** argv) {
  delete gArguments;
  gArguments = new std::vector<char*>(argv, argv + (argc > 0 ? argc : 0));
}

int32_t RuntimeArgumentCount() { return gArguments ? (int32_t)gArguments->size() : 0; }

const char* RuntimeArgument(int32_t index) {
  if (!gArguments || index < 0 || index >= (int32_t)gArguments->size()) return nullptr;
  return (*gArguments)[index];
}

void RuntimeSetHasDisplay(bool hasDisplay) { gHasDisplay = hasDisplay; }
bool RuntimeHasDisplay() { return gHasDisplay; }

void RuntimeSetExitStatus(int32_t status) { gExitStatus = status; }
int32_t RuntimeExitStatus() { return gExitStatus; }

// The image's start-up protocol calls this first; there is nothing to do.
extern "C" void RuntimeInit() {}

extern "C" int32_t RuntimeExit() { return 0; }
