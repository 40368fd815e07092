// The runtime's start-up before the image runs, and the entry points of
// the image's start-up protocol: RuntimeInit, RuntimeInitExternalClasses,
// the registration of the application object, RuntimeRun, RuntimeExit.
#pragma once
#include <stdint.h>

#include "objects/RuntimeObject.h"

// Graphics globals, the unhandled-exception handler, the dialogs' font, the
// main thread's stack window and the socket layer; the socket layer's
// status is the answer.
int32_t RuntimeStartup();

extern "C" {
void RuntimeInitExternalClasses();
// Registers the application object (a new Application when null) and sends
// the opening events. A GUI application cannot run without a display: it
// ends here, before any event, with a message and exit status 1.
void RuntimeRegisterAppObject(RuntimeObject* app);
// The console variant: registers the console application object (a new
// ConsoleApplication, or ServiceApplication when service is set), sends the
// opening events and then Run, whose result becomes the exit status; the
// application ends when Run returns.
void RuntimeRegisterConsoleAppObject(RuntimeObject* app, bool service);
// Runs the main loop, once per process, then shuts the socket layer down.
// Without a display it ends the process like a GUI registration does,
// unless a console application is registered. When nothing could ever wake
// the loop (no application object, window, timer, socket, thread, pollable
// or background task), it reports that and returns at once, the quit flag
// set and the exit status kNothingToWaitForExitStatus.
void RuntimeRun();
}

// Test seam: allows RuntimeRun to run again.
void RuntimeResetRunOnce();
// The status a GUI application ends with when it has no display.
enum { kNoDisplayExitStatus = 1 };
// The status of an application whose main loop could never be woken.
enum { kNothingToWaitForExitStatus = 1 };
