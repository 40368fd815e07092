/*
 * Forwards failed container checks to RuntimeReportFailure, which returns if the user chooses to
 * continue.
 */
#include "support/SimpleVector.h"

#include "support/FailureReport.h"

void SimpleVectorReportFailure(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Universal/SimpleVector", line,
                       condition, nullptr);
}
