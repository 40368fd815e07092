// The one failure report of the runtime. Every layer reports through it,
// this one included, so it lives down here: the report's text is made here,
// and the report goes to the reporter installed with SetFailureReporter.
// By default that writes the text to standard error and goes on; the object
// model installs the real one (which also shows the failure dialog) at
// start-up.
#pragma once
#include <stdint.h>

extern "C" {
// Hands the failure to the installed reporter. Returns when the user
// chooses to continue; ends the process when the user quits.
void RuntimeReportFailure(int32_t dialogNumber, int16_t errorNumber, const char* sourcePath,
                          int32_t line, const char* condition, const char* extraText);
// Name of a runtime error number, or null when the number has none.
const char* RuntimeErrorName(int16_t errorNumber);
}

typedef void (*FailureReporterFunction)(int32_t dialogNumber, int16_t errorNumber,
                                        const char* sourcePath, int32_t line,
                                        const char* condition, const char* extraText);
// Installs the reporter that every report goes to and returns the one
// installed before; null restores the default (standard error only).
FailureReporterFunction SetFailureReporter(FailureReporterFunction reporter);

// The exact text of a failure report, the caller's to free (hold it in a
// GCharPtr, support/platform/GLibOwners.h).
char* FormatFailureReport(int16_t errorNumber, const char* sourcePath, int32_t line,
                          const char* condition, const char* extraText);

// Dialog number and error number of every internal check.
enum { kFailureDialog = 131, kDebuggerFailureDialog = 132, kErrorFailedAssertion = 4,
       kErrorInvalidClassDefinition = 2 };

// Reports a failed internal check. sourceFile is taken as the build names it;
// its extension is dropped.
void QNReportAssertion(const char* sourceFile, int line, const char* condition,
                       const char* extraText = nullptr);

// Checks a condition; when it is false, reports it and goes on.
#define QN_ASSERT(cond)                                                       \
  do {                                                                        \
    if (!(cond)) QNReportAssertion(__FILE__, __LINE__, #cond);                \
  } while (0)
