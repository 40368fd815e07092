// The stack window of the current thread, and the stack entry points of
// compiled code and plug-ins.
#pragma once
#include <stdint.h>

extern "C" {
// Sets the calling thread's stack window: from the current stack position
// down by stackWindow bytes. On the main thread this also makes it a
// scheduled thread of priority 5.
void QUILInitStackChecker(int32_t stackWindow);
// Array code calls it; nothing compares the stack against the window.
void RuntimeStackCheck();
// The process-wide limit: the window of the thread that set it last.
uint32_t QUILGetStackLimit();
void QUILSetStackLimit(uint32_t limit);
}
