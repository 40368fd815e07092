// The object model's failure reporter: the report on standard error, then
// the failure dialog, which may end the process. Installed into the support
// layer's report (support/report/FailureReport.h) at start-up.
#pragma once
#include "support/report/FailureReport.h"

// Makes every failure report go through the dialog from now on.
void InstallFailureReporter();

enum FailureAnswer { kFailureContinue = 0, kFailureQuit = 1 };

// Test seam: when a presenter is installed it answers in place of the
// dialog (tests use it to reach the quit path without a display). Passing
// null restores the dialog.
typedef FailureAnswer (*FailurePresenter)(const char* text);
void SetFailurePresenter(FailurePresenter presenter);
