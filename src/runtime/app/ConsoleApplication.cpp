#include "runtime/app/ConsoleApplication.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <glib.h>

#include "objects/core/RuntimeArray.h"
#include "runtime/app/Application.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/core/RuntimeMain.h"
#include "support/report/FailureReport.h"

namespace {

const char kSource[] = "ConsoleApplication";

bool Missing(RuntimeObject* o, int line) {
  if (o) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "obj", nullptr);
  return true;
}

// args() of Run: every argument the process was started with, the program
// first. Arguments are taken as UTF-8 text when they are valid UTF-8, else
// as bytes of unknown encoding.
RuntimeArray* CommandLineArgumentArray() {
  int32_t count = RuntimeArgumentCount();
  RuntimeArray* args = CreateArray(1, kArrayKindString, count - 1);
  if (!args) return nullptr;
  typedef void (*SetString)(RuntimeArray*, stringStorage*, int32_t);
  SetString set = (SetString)args->descriptor->slot[kArraySlotSet];
  for (int32_t i = 0; i < count; ++i) {
    const char* argument = RuntimeArgument(i);
    int32_t length = argument ? (int32_t)strlen(argument) : 0;
    uint32_t encoding =
        g_utf8_validate(argument ? argument : "", length, nullptr) ? kEncodingUTF8 : kEncodingUnknown;
    string text(argument, length, encoding);
    set(args, text.Storage(), i);
  }
  return args;
}

}  // namespace

int32_t ConsoleApplicationSendRun() {
  RuntimeObject* app = ConsoleApplicationObject();
  if (!ConsoleRunEvent.IsHandled(app)) return 0;
  // The handler borrows the array, as every argument.
  RuntimeArray* args = CommandLineArgumentArray();
  int32_t status = ConsoleRunEvent.Raise(app, args);
  RuntimeUnlockArray(args);
  return status;
}

bool ConsoleApplicationSendUnhandledException(RuntimeObject* exception) {
  return ConsoleUnhandledExceptionEvent.Raise(ConsoleApplicationObject(), exception);
}

void ServiceApplicationSendStop(bool shuttingDown) {
  ServiceStopEvent.Raise(ConsoleApplicationObject(), shuttingDown);
}

void ServiceApplicationSendPause() { ServicePauseEvent.Raise(ConsoleApplicationObject()); }

void ServiceApplicationSendContinue() { ServiceContinueEvent.Raise(ConsoleApplicationObject()); }

bool ServiceApplicationSendDontDaemonize() {
  return ServiceDontDaemonizeEvent.Raise(ConsoleApplicationObject());
}

extern "C" void ConsoleApplicationInitializer(RuntimeObject* self) {
  if (Missing(self, __LINE__)) return;
  reinterpret_cast<ConsoleApplicationInstance*>(self)->reserved = 0;
  ConsoleApplicationObjectSet(self);
}

extern "C" bool DaemonizeApp(RuntimeObject* self) {
  // The parent ends at once; the child goes on in a new session, in "/",
  // with its standard streams on /dev/null.
  fflush(nullptr);
  return daemon(0, 0) == 0;
}
