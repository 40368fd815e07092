#include "runtime/startup/RuntimeStartup.h"

#include "objects/exceptions/ExceptionRaise.h"
#include "objects/functions/IntrinsicFunctionRegistry.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/ApplicationUnhandledException.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/threads/StackChecker.h"

namespace {
constexpr int32_t kMainThreadStackWindow = 0x40000;

void (*gRegisterIntrinsicClasses)();
void (*gRegisterControlClasses)();
}  // namespace

void RegisterClassLibrary(void (*registerIntrinsicClasses)(), void (*registerControlClasses)()) {
  gRegisterIntrinsicClasses = registerIntrinsicClasses;
  gRegisterControlClasses = registerControlClasses;
}

int32_t RuntimeStartup() {
  InstallShutdownWorkRegistrar();
  GraphicsLayer().startup();
  SetUnhandledExceptionHandler(RuntimeUnhandledExceptionHook);
  WindowLayer().initSystemName();
  QUILInitStackChecker(kMainThreadStackWindow);
  return NetLayer().startup();
}

extern "C" void RuntimeInitExternalClasses() {
  if (gRegisterIntrinsicClasses) gRegisterIntrinsicClasses();
  if (gRegisterControlClasses) gRegisterControlClasses();
  BuildIntrinsicFunctionTable();
  InstallPlugins();
}
