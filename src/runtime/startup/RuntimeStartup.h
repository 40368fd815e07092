// The runtime's start-up before the image runs. The entry points of the
// image's start-up protocol (RuntimeInit, RuntimeInitExternalClasses, the
// registration of the application object, RuntimeRun, RuntimeExit) are
// declared with the process state (runtime/core/RuntimeMain.h), where
// the linker finds the registration as an entry point that needs the GUI.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "runtime/core/RuntimeMain.h"

// Graphics globals, the unhandled-exception handler, the dialogs' font, the
// main thread's stack window and the socket layer; the socket layer's
// status is the answer.
int32_t RuntimeStartup();

// Test seam: allows RuntimeRun to run again.
void RuntimeResetRunOnce();
// The status a GUI application ends with when it has no display.
enum { kNoDisplayExitStatus = 1 };
// The status of an application whose main loop could never be woken.
enum { kNothingToWaitForExitStatus = 1 };
