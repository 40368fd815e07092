#include "AppRunner.h"

#include <gtk/gtk.h>
#include <locale.h>

#include "Startup.h"
#include "runtime/image/ApplicationImage.h"
#include "runtime/resources/WindowIcons.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"
#include "support/platform/GuiLibraries.h"
#include "support/memory/Memory.h"
#include "ui/gtk/SystemFont.h"
#include "ui/input/KeySnooper.h"

namespace {

// The process's arguments as GTK's initialisation takes them (it may take
// its own options out); the runtime keeps its own copy of the vector.
int gArgc = 0;
char** gArgv = nullptr;

// What start-up does with GTK. It runs once, when the application first
// needs the GUI: before its code runs when the image links an entry point
// of the GUI layers or registers a GUI application, when a plug-in needs
// GTK, or when the runtime first calls GTK for a console application.
// Without a display GTK stays uninitialised, and a GUI application ends
// when it registers.
void StartGui() {
  gtk_set_locale();
  bool hasDisplay = gtk_init_check(&gArgc, &gArgv);
  RuntimeSetHasDisplay(hasDisplay);
  if (!hasDisplay) return;
  GTKInitSystemFont();
  KeySnooperInstall();
  ApplyDefaultWindowIcons();
}

}  // namespace

void StartAppRunner(int argc, char** argv) {
  WireLayers();
  initializeMemoryCriticalSection();
  RuntimeSetArguments(argc, argv);
  gArgc = argc;
  gArgv = argv;
  // The locale that GTK's start-up would set, for every application.
  setlocale(LC_ALL, "");
  SetGuiStartup(StartGui);
  RuntimeStartup();
}

int RunApplicationImage() {
  LoadApplicationImage(RuntimeArgument(0));
  return RuntimeExitStatus();
}
