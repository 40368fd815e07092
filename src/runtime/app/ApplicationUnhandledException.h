// The end of an exception that no handler of the compiled code caught:
// the application may still declare it handled; otherwise the user is told
// and the application ends.
#pragma once
#include "objects/core/RuntimeObject.h"
#include "support/strings/String.h"

// Installed at start-up as the unhandled-exception handler.
void RuntimeUnhandledExceptionHook(RuntimeObject* exception);
// Closes the windows and ends the loop; any exception but EndException is
// reported first and makes the exit status non-zero.
void RuntimeReportUnhandledException(RuntimeObject* exception);
// The report's texts.
string UnhandledExceptionMessage(RuntimeObject* exception);
string UnhandledExceptionExplanation(RuntimeObject* exception);

// The exit status after an unhandled exception.
enum { kUnhandledExceptionExitStatus = 1 };
