// The runtime's one event loop: each iteration lets GTK dispatch a batch of
// events and then does the runtime's idle work. Modal windows and DoEvents
// run single iterations of it from inside event handlers.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// Iterations until the quit flag is set, then the windows are closed and
// the application object is let go.
void RuntimeMainLoop();
void RuntimeMainLoopIteration();
typedef void (*LoopStepFunction)();
void RuntimeCallLoopStep(LoopStepFunction fp);
// One iteration that may sleep in GTK only when mayBlock is true.
void RuntimeDoEventsOnce(bool mayBlock);

// The quit flag: once set it stays set.
void RuntimeRequestQuit();
bool RuntimeQuitRequested();

// Whether RuntimeRun is inside the loop (the automatic quit acts only then).
void RuntimeSetLoopRunning(bool running);
bool RuntimeLoopRunning();

// The application's automatic quit, which each iteration runs: due when the
// loop runs, no window is open and the application object asks for it.
// Defined with the application (runtime/app/ApplicationQuit.cpp), which
// sits above the loop.
bool ApplicationAutomaticQuitDue();
void ApplicationAutomaticQuit();

extern "C" {
// DoEvents: one non-blocking iteration, then a sleep of the given
// milliseconds when they are 0 or more.
void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);
// Runs the window modally until it is hidden or closed.
void RuntimeShowModal(RuntimeObject* window);
// No keystroke cancels on this platform.
bool RuntimeIsCancelKeystroke(int32_t character, int32_t keyCode, int32_t modifiers);
}

// Sleeps the current thread through the scheduler; the other threads run
// meanwhile.
void RuntimeSleepMs(int32_t milliseconds);

// Test seams: counts iterations; puts the loop's flags back to their
// start-up values (quit flag clear, loop not running, may block).
int32_t RuntimeMainLoopIterationCount();
void RuntimeResetLoopForTesting();
