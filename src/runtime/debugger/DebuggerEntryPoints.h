// What a debug build of compiled code calls: DebugRuntimeInit in place of
// RuntimeInit, RuntimeDebuggerEntry before every statement with the
// statement's line, RuntimeDebuggerShutdown in place of RuntimeExit; and
// RemoteDebuggerStartup before the first statement to debug from another
// host. The first statement opens the link to the development environment
// and stops there; from then on the environment drives the program
// (DebuggerProtocol.h).
#pragma once
#include <stdint.h>

#include "support/strings/StringRecord.h"

extern "C" {
void DebugRuntimeInit();
// The host for the link (the local socket for "127.0.0.1", the default,
// else TCP); the string is borrowed.
void RemoteDebuggerStartup(stringStorage* host);
void RuntimeDebuggerEntry(int32_t line);
// Stops now, without a statement; the link's pollable calls it while a
// break is requested.
void RuntimeDebuggerBreak();
int32_t RuntimeDebuggerShutdown();
// Plug-ins ask whether they run in a debug build.
uint8_t QUILInDebugMode();
}

// Whether DebugRuntimeInit has run: then the compiled code's background
// calls also serve the sockets and the pollables, so that the link is heard
// while the program runs a long loop.
bool RuntimeInDebugBuild();
