#include "runtime/startup/RuntimeStartup.h"

#include <glib.h>

#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/ApplicationUnhandledException.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/plugins/PluginLoader.h"
#include "runtime/threads/StackChecker.h"
#include "support/records/Hook.h"

namespace {
constexpr int32_t kMainThreadStackWindow = 0x40000;

struct ClassLibrary {
  void (*registerIntrinsicClasses)();
  void (*registerControlClasses)();
};
QN_HOOK(ClassLibrary, gClassLibrary, "RegisterClassLibrary");
}  // namespace

void RegisterClassLibrary(void (*registerIntrinsicClasses)(), void (*registerControlClasses)()) {
  gClassLibrary.Fill({registerIntrinsicClasses, registerControlClasses});
}

int32_t RuntimeStartup() {
  // The main context is made now, while descriptors are free: GLib makes
  // it (and its wakeup, an eventfd) when it is first used, and ends the
  // process when it cannot. A console application's first timer, socket or
  // background task would make it, maybe with every descriptor taken.
  g_main_context_default();
  InstallShutdownWorkRegistrar();
  GraphicsLayer().startup();
  SetUnhandledExceptionHandler(RuntimeUnhandledExceptionHook);
  WindowLayer().initSystemName();
  QUILInitStackChecker(kMainThreadStackWindow);
  return NetLayer().startup();
}

extern "C" void RuntimeInitExternalClasses() {
  if (gClassLibrary->registerIntrinsicClasses) gClassLibrary->registerIntrinsicClasses();
  if (gClassLibrary->registerControlClasses) gClassLibrary->registerControlClasses();
  // The table of built-in functions is built when first asked for.
  InstallPlugins();
}
