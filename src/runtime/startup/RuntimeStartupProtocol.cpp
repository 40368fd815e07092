// The entry points by which the image registers its application object and
// hands control to the main loop.
#include <stdio.h>
#include <stdlib.h>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/loop/LoopWakeSources.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/loop/ShutdownTask.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/startup/RuntimeStartup.h"
#include "support/report/FailureReport.h"
#include "support/platform/GuiLibraries.h"

namespace {

bool gRunOnce = false;

// A GUI application without a display would run with no way to show a
// window or a dialog: it ends before its first event instead.
void EndWithoutDisplay() {
  const char* program = RuntimeArgument(0);
  fprintf(stderr,
          "%s: this application needs a graphical display, and none could be opened "
          "(is DISPLAY set?).\n",
          program ? program : "apprunner");
  fflush(stderr);
  RunShutdownTasks();
  exit(kNoDisplayExitStatus);
}

// A GUI application: the GUI starts now, unless the image's links or a
// plug-in started it already.
void RequireDisplay() {
  RequireGui();
  if (!RuntimeHasDisplay()) EndWithoutDisplay();
}

// An image that lost its application object (a damaged one, say) and made
// nothing else that could deliver an event: the loop would wait for ever.
// It is reported, and the application ends instead.
bool EndWhenNothingCanWake() {
  if (RuntimeQuitRequested() || MainLoopCanWake()) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "runtimemainloop", __LINE__,
                       "MainLoopCanWake()",
                       "The application has no application object, no window, timer, socket, "
                       "thread or pollable object: nothing could ever wake its main loop, so it "
                       "ends now.");
  RuntimeSetExitStatus(kNothingToWaitForExitStatus);
  RuntimeRequestQuit();
  return true;
}

}  // namespace

extern "C" void RuntimeRegisterAppObject(RuntimeObject* app) {
  RequireDisplay();
  ObjectRef held = app ? ObjectRef(app)
                      : ObjectRef::Adopt(DefinitionNewInstance(ApplicationClassDefinition()));
  ApplicationObjectAdopt(held.Release());
  RuntimeSendApplicationOpenEvents();
}

extern "C" void RuntimeRegisterConsoleAppObject(RuntimeObject* app, bool service) {
  if (app) {
    ConsoleApplicationObjectSet(app);
  } else {
    ObjectRef made = ObjectRef::Adopt(DefinitionNewInstance(
        service ? ServiceApplicationClassDefinition() : ConsoleApplicationClassDefinition()));
    ConsoleApplicationObjectSet(made.Get());
  }
  RuntimeSendApplicationOpenEvents();
  int32_t status = ConsoleApplicationSendRun();
  // An unhandled exception has already made the status non-zero.
  if (RuntimeExitStatus() == 0) RuntimeSetExitStatus(status);
  fflush(stdout);
  // A console application's life is its Run event.
  RuntimeRequestQuit();
}

extern "C" void RuntimeRun() {
  if (!gRunOnce && EndWhenNothingCanWake()) {
    gRunOnce = true;
    return;
  }
  // Without a display only a console application has a loop to run.
  if (!ConsoleApplicationObject()) RequireDisplay();
  if (gRunOnce) return;
  gRunOnce = true;
  RuntimeSetLoopRunning(true);
  RuntimeMainLoop();
  RuntimeSetLoopRunning(false);
  NetLayer().shutdown();
}

void RuntimeResetRunOnce() { gRunOnce = false; }
