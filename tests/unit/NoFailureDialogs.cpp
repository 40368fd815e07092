// The unit tests of the object model and the layers above it run with the
// object model's failure reporter installed, as apprunner does, inside a
// virtual X server, where a failure dialog would wait for a click that
// never comes. Every report is answered with OK (after it was written to
// standard error) unless a test installs a presenter of its own or asks
// for the real dialog.
#include "objects/core/FailureReporter.h"

namespace {

FailureAnswer AnswerContinue(const char*) { return kFailureContinue; }

struct InstallDefaultPresenter {
  InstallDefaultPresenter() {
    InstallFailureReporter();
    SetFailurePresenter(AnswerContinue);
  }
} gInstallDefaultPresenter;

}  // namespace
