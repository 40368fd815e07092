// Process-wide state of the start-up, and the entry points by which the
// compiled code hands control back and forth.
#pragma once
#include <stdint.h>

// The argument vector as the process received it (before GTK took its own
// options out of it).
void RuntimeSetArguments(int argc, char** argv);
int32_t RuntimeArgumentCount();
const char* RuntimeArgument(int32_t index);  // null past the end

extern "C" {
void RuntimeInit();
int32_t RuntimeExit();
}
