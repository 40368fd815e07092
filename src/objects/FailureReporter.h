// The failure reporter's dialog and its test seam.
#pragma once
#include "support/FailureReport.h"

enum FailureAnswer { kFailureContinue = 0, kFailureQuit = 1 };

// Test seam: when a presenter is installed it answers in place of the
// dialog (tests use it to reach the quit path without a display). Passing
// null restores the dialog.
typedef FailureAnswer (*FailurePresenter)(const char* text);
void SetFailurePresenter(FailurePresenter presenter);
FailurePresenter GetFailurePresenter();

// The exact text shown for a failure.
char* FormatFailureReport(int16_t errorNumber, const char* sourcePath, int32_t line,
                          const char* condition, const char* extraText);  // g_free it
