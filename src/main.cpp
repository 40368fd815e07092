// The process entry of apprunner.
#include "AppRunner.h"
#include "support/GuiLibraries.h"

int main(int argc, char** argv) {
  // The GUI libraries are reached through generated stubs, which open them
  // when the application first needs them.
  GuiUseStubTable(&QNGuiStubTable);
  StartAppRunner(argc, argv);
  return RunApplicationImage();
}
