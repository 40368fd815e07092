// Process-wide state of the start-up, and the entry points by which the
// compiled code hands control back and forth.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The argument vector as the process received it (before GTK took its own
// options out of it).
void RuntimeSetArguments(int argc, char** argv);
int32_t RuntimeArgumentCount();
const char* RuntimeArgument(int32_t index);  // null past the end

// Whether GTK found a display at start-up. Console applications run
// without one; a GUI application cannot.
void RuntimeSetHasDisplay(bool hasDisplay);
bool RuntimeHasDisplay();

// The status the process ends with when the image returns: 0 after a
// normal end, the Run event's result for a console application, non-zero
// after an unhandled exception.
void RuntimeSetExitStatus(int32_t status);
int32_t RuntimeExitStatus();

// The image's start-up protocol. RuntimeInit and RuntimeExit are defined
// with this state; the others with the start-up
// (runtime/startup/RuntimeStartupProtocol.cpp), which sits above the
// sub-folders that read this state.
extern "C" {
void RuntimeInit();
int32_t RuntimeExit();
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

