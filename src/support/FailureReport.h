// The one failure reporter of the runtime. It belongs to the object model,
// but every layer reports through it, so its declaration lives down here.
#pragma once
#include <stdint.h>

extern "C" {
// Shows the failure (and always writes it to standard error). Returns when
// the user chooses to continue; ends the process when the user quits.
void RuntimeReportFailure(int32_t dialogNumber, int16_t errorNumber, const char* sourcePath,
                          int32_t line, const char* condition, const char* extraText);
// Name of a runtime error number, or null when the number has none.
const char* RuntimeErrorName(int16_t errorNumber);
}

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
