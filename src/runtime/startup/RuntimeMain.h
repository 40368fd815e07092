// Process-wide state of the start-up, and the entry points by which the
// compiled code hands control back and forth.
#pragma once
#include <stdint.h>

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

extern "C" {
void RuntimeInit();
int32_t RuntimeExit();
}
