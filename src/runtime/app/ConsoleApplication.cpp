#include "runtime/app/ConsoleApplication.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <glib.h>

#include "objects/arrays/RuntimeArray.h"
#include "objects/classes/EventHandlers.h"
#include "objects/classes/TypeDescriptor.h"
#include "runtime/UpperLayers.h"
#include "runtime/app/Application.h"
#include "runtime/app/ApplicationObject.h"
#include "runtime/startup/RuntimeMain.h"
#include "runtime/threads/Thread.h"
#include "support/FailureReport.h"

namespace {

const char kSource[] = "ConsoleApplication";

enum { kConsoleEventRun, kConsoleEventUnhandledException, kConsoleEventCount };
enum { kServiceEventStop, kServiceEventPause, kServiceEventContinue, kServiceEventDontDaemonize,
       kServiceEventCount };

EventRow gConsoleEvents[kConsoleEventCount] = {
    {0x804, "Run", "args() as String", "Integer", nullptr, 0},
    // Answers whether the exception was handled, as the Application's does.
    {0x804, "UnhandledException", "error As RuntimeException", "Boolean", nullptr, 0},
};

EventRow gServiceEvents[kServiceEventCount] = {
    {0x804, "Stop", "shuttingDown as Boolean", "", nullptr, 0},
    {0x804, "Pause", "", "", nullptr, 0},
    {0x804, "Continue", "", "", nullptr, 0},
    {0x804, "DontDaemonize", "", "Boolean", nullptr, 0},
};

bool Missing(RuntimeObject* o, int line) {
  if (o) return false;
  RuntimeReportFailure(kFailureDialog, kErrorFailedAssertion, kSource, line, "obj", nullptr);
  return true;
}

void* ConsoleHandler(const EventRow* rows, int event) {
  ConsoleApplicationClassDefinition();
  ServiceApplicationClassDefinition();
  return ObjectEventHandler(ConsoleApplicationObject(), rows[event].hook);
}

void FillConsoleDefinition(ObjectDefinition* d, const char* name, int32_t size) {
  d->className = string(name);
  d->objectSize = size;
  d->consoleSafe = 1;
  d->consoleOnly = 1;
  d->staticRows = 1;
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

ObjectDefinition* ConsoleApplicationClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  FillConsoleDefinition(&defn, "ConsoleApplication", (int32_t)sizeof(ConsoleApplicationInstance));
  defn.super = ObjectClassDefinition();
  defn.initializer.toc = (void*)ConsoleApplicationInitializer;
  defn.initializer.linkName = "ConsoleApplicationInitializer";
  const PropertyRow properties[] = {
      {0x804, "ExecutableFile", FilesLayer().folderItemClass(), (void*)AppFolderItemGetter,
       "AppFolderItemGetter", nullptr, nullptr, 0, 0},
      {0x804, "CurrentThread", ThreadClassDefinition(), (void*)QUILGetCurrentThread,
       "QUILGetCurrentThread", nullptr, nullptr, 0, 0},
  };
  DefinitionSetProperties(&defn, ObjectDefinitionAddProperties(properties, 2));
  ObjectDefinitionAddHooks(&defn, gConsoleEvents, kConsoleEventCount);
  return &defn;
}

ObjectDefinition* ServiceApplicationClassDefinition() {
  static ObjectDefinition defn;
  if (!defn.className.IsEmpty()) return &defn;
  FillConsoleDefinition(&defn, "ServiceApplication", (int32_t)sizeof(ServiceApplicationInstance));
  defn.super = ConsoleApplicationClassDefinition();
  MemberRow daemonize = {};
  daemonize.name = "Daemonize";
  daemonize.resultType = &gBooleanType;
  daemonize.routine = (void*)DaemonizeApp;
  daemonize.linkName = "DaemonizeApp";
  daemonize.flags = 0x804;
  ObjectDefinitionAddMethods(&defn, &daemonize, 1);
  ObjectDefinitionAddHooks(&defn, gServiceEvents, kServiceEventCount);
  return &defn;
}

int32_t ConsoleApplicationSendRun() {
  typedef int32_t (*RunHandler)(RuntimeObject*, RuntimeArray*);
  RunHandler run = (RunHandler)ConsoleHandler(gConsoleEvents, kConsoleEventRun);
  if (!run) return 0;
  // The handler borrows the array, as every argument.
  RuntimeArray* args = CommandLineArgumentArray();
  int32_t status = run(ConsoleApplicationObject(), args);
  RuntimeUnlockArray(args);
  return status;
}

bool ConsoleApplicationSendUnhandledException(RuntimeObject* exception) {
  typedef bool (*Handler)(RuntimeObject*, RuntimeObject*);
  Handler handler = (Handler)ConsoleHandler(gConsoleEvents, kConsoleEventUnhandledException);
  return handler && handler(ConsoleApplicationObject(), exception);
}

void ServiceApplicationSendStop(bool shuttingDown) {
  typedef void (*Handler)(RuntimeObject*, bool);
  if (Handler h = (Handler)ConsoleHandler(gServiceEvents, kServiceEventStop))
    h(ConsoleApplicationObject(), shuttingDown);
}

void ServiceApplicationSendPause() {
  typedef void (*Handler)(RuntimeObject*);
  if (Handler h = (Handler)ConsoleHandler(gServiceEvents, kServiceEventPause))
    h(ConsoleApplicationObject());
}

void ServiceApplicationSendContinue() {
  typedef void (*Handler)(RuntimeObject*);
  if (Handler h = (Handler)ConsoleHandler(gServiceEvents, kServiceEventContinue))
    h(ConsoleApplicationObject());
}

bool ServiceApplicationSendDontDaemonize() {
  typedef bool (*Handler)(RuntimeObject*);
  Handler h = (Handler)ConsoleHandler(gServiceEvents, kServiceEventDontDaemonize);
  return h && h(ConsoleApplicationObject());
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
