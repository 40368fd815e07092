/*
 * Handles an exception that reached the top of the program uncaught. The hook first offers it to
 * the GUI or console application's handler; if that declines, the report shows an alert, sets the
 * exit status and requests the quit. EndException takes a quiet path through the same functions,
 * since it is how a normal quit unwinds.
 */
#include "runtime/app/ApplicationUnhandledException.h"

#include <stdio.h>

#include <string>

#include "objects/core/ObjectRef.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionClasses.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/app/ApplicationEvents.h"
#include "runtime/core/ApplicationObject.h"
#include "runtime/app/ConsoleApplication.h"
#include "runtime/loop/MainLoop.h"
#include "runtime/core/RuntimeMain.h"

namespace {

const char kMessageTemplate[] =
    "An exception of class %1 was not handled.  The application must shut down.";

bool IsEndException(RuntimeObject* exception) {
  RuntimeClass* end = DefinitionRuntimeClass(EndExceptionClassDefinition());
  return exception && end && RuntimeObjectIsa(exception, end);
}

// The running application's own handler: the GUI application's, or the
// console application's when no GUI application is registered.
bool OfferToApplication(RuntimeObject* exception) {
  // The console handler is used only when a console application alone is registered; with neither
  // object registered, the GUI route is taken with a null application.
  if (ApplicationObject() || !ConsoleApplicationObject())
    return AppSendUnhandledException(exception);
  return !IsEndException(exception) && ConsoleApplicationSendUnhandledException(exception);
}

}  // namespace

string UnhandledExceptionMessage(RuntimeObject* exception) {
  RuntimeClass* c = exception ? exception->runtimeClass : nullptr;
  std::string name = c ? string(c->className).CString() : "";
  std::string text = kMessageTemplate;
  // The search resumes behind the inserted name, so a class name that itself contains "%1" cannot
  // make the loop endless. A null exception inserts an empty name.
  for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at + name.size()))
    text.replace(at, 2, name);
  return string(text.c_str());
}

// Message "Bad" with error number 5 gives "Exception Message: Bad", a carriage return, then
// "Exception Error Number: 5". An empty message or a zero number leaves its part out.
string UnhandledExceptionExplanation(RuntimeObject* exception) {
  RuntimeExceptionObject* e = reinterpret_cast<RuntimeExceptionObject*>(exception);
  string explanation;
  if (!e) return explanation;
  string message(e->message);
  if (!message.IsEmpty()) explanation = string("Exception Message: ") + message + string("\r");
  if (e->errorNumber != 0) {
    char number[16];
    snprintf(number, sizeof number, "%u", (unsigned)e->errorNumber);
    explanation += string("Exception Error Number: ") + string(number);
  }
  return explanation;
}

void RuntimeUnhandledExceptionHook(RuntimeObject* exception) {
  // Once a quit is requested, later exceptions are neither offered nor reported.
  if (RuntimeQuitRequested()) return;
  // The handler may release the last reference the raise holds.
  ObjectRef hold(exception);
  if (!OfferToApplication(exception)) RuntimeReportUnhandledException(exception);
}

void RuntimeReportUnhandledException(RuntimeObject* exception) {
  // No alert and no exit status here: EndException only closes the windows and stops the loop.
  if (IsEndException(exception)) {
    WindowLayer().closeAll();
    RuntimeRequestQuit();
    return;
  }
  WindowLayer().messageAlert(kMessageAlertStop, UnhandledExceptionMessage(exception),
                             UnhandledExceptionExplanation(exception));
  // An application that died of an exception did not end normally.
  RuntimeSetExitStatus(kUnhandledExceptionExitStatus);
  RuntimeRequestQuit();
}
