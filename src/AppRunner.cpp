#include "AppRunner.h"

#include <gtk/gtk.h>

#include "Startup.h"
#include "runtime/image/ApplicationImage.h"
#include "runtime/startup/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"
#include "support/Memory.h"
#include "ui/gtk/SystemFont.h"

void StartAppRunner(int argc, char** argv) {
  WireLayers();
  initializeMemoryCriticalSection();
  RuntimeSetArguments(argc, argv);
  gtk_set_locale();
  // Console applications run without a display: GTK then stays
  // uninitialised, and a GUI application ends when it registers.
  bool hasDisplay = gtk_init_check(&argc, &argv);
  RuntimeSetHasDisplay(hasDisplay);
  if (hasDisplay) GTKInitSystemFont();
  RuntimeStartup();
}

int RunApplicationImage() {
  LoadApplicationImage(RuntimeArgument(0));
  return RuntimeExitStatus();
}
