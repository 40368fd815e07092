/*
 * Brings the process up in two steps: one prepares the services the runtime stands on, the other
 * registers the built-in classes and functions and then installs the plug-ins.
 */
#include "runtime/RuntimeStartup.h"

#include "graphics/GraphicsStartup.h"
#include "net/SocketStartup.h"
#include "objects/ExceptionRaise.h"
#include "objects/IntrinsicFunctionRegistry.h"
#include "runtime/ApplicationIntrinsicClasses.h"
#include "runtime/ApplicationUnhandledException.h"
#include "runtime/PluginLoader.h"
#include "runtime/StackChecker.h"
#include "ui/ControlClasses.h"
#include "ui/SystemFont.h"

namespace {
// 0x40000 is 262144, the window passed for the main thread.
constexpr int32_t kMainThreadStackWindow = 0x40000;
}

int32_t RuntimeStartup() {
  GraphicsStartup();
  SetUnhandledExceptionHandler(RuntimeUnhandledExceptionHook);
  RuntimeInitSystemName();
  QUILInitStackChecker(kMainThreadStackWindow);
  // Only the result of the socket start-up reaches the caller; the steps before it report nothing
  // through this value.
  return SocketStartup();
}

extern "C" void RuntimeInitExternalClasses() {
  RegisterIntrinsicClasses();
  RegisterControlClasses();
  BuildIntrinsicFunctionTable();
  // Plug-ins come last, when the built-in classes and the function table are already in place.
  InstallPlugins();
}
