// What a plug-in may ask of the runtime itself. The stack limit, the debug
// flag and the project folder are answered by the layers that own them
// (threads/StackChecker.h, debugger/DebuggerEntryPoints.h, the files layer).
#pragma once
#include <stdint.h>

// The runtime's version number as plug-ins read it.
constexpr double kQNRuntimeVersion = 2005.01;

extern "C" {
// 1: the plug-in runs inside the runtime (not a design tool).
int32_t QUILinRuntime();
double QUILGetQNVersion();
// Serves every background task that is due, those with a GTK timeout too;
// no other event is processed.
void QUILYieldToQN();
}
