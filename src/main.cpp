// The process entry of apprunner.
#include "AppRunner.h"
#include "EntryPointTable.h"
#include "runtime/linking/GuiEntryPoints.h"
#include "support/platform/GuiLibraries.h"

int main(int argc, char** argv) {
  // The GUI libraries are reached through generated stubs, which open them
  // when the application first needs them.
  GuiUseStubTable(&QNGuiStubTable);
  // An image that links an entry point of the GUI layers starts the GUI
  // before its code runs.
  RegisterGuiEntryPoints(QNGuiLayerFunctions, QNGuiLayerFunctionCount);
  // The entry-point table and the record of the classes as the build made
  // them.
  UseBuiltEntryPointTable(&kBuiltEntryPointTable);
  UseBuiltClassRegistration(&kBuiltClassRegistration);
  StartAppRunner(argc, argv);
  return RunApplicationImage();
}
