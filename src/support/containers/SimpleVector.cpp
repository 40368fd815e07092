#include "support/containers/SimpleVector.h"

#include "support/report/FailureReport.h"

void SimpleVectorReportFailure(int32_t line, const char* condition) {
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, "../Universal/SimpleVector", line,
                       condition, nullptr);
}
