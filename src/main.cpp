// The process entry of apprunner: start the runtime, then load and run the
// application image appended to this executable.
#include <gtk/gtk.h>

#include "graphics/GraphicsStartup.h"
#include "net/SocketStartup.h"
#include "runtime/ApplicationImage.h"
#include "runtime/RuntimeMain.h"
#include "runtime/StackChecker.h"
#include "support/Memory.h"
#include "ui/SystemFont.h"

namespace {

constexpr int32_t kMainThreadStackWindow = 0x40000;

int32_t RuntimeStartup() {
  GraphicsStartup();
  RuntimeInitSystemName();
  QUILInitStackChecker(kMainThreadStackWindow);
  return SocketStartup();
}

}  // namespace

int main(int argc, char** argv) {
  initializeMemoryCriticalSection();
  RuntimeSetArguments(argc, argv);
  gtk_set_locale();
  // Console applications and tests run without a display: then GTK stays
  // uninitialised and failures are reported on standard error only.
  if (gtk_init_check(&argc, &argv)) GTKInitSystemFont();
  RuntimeStartup();
  LoadApplicationImage(RuntimeArgument(0));
  return 0;
}
