// Console applications: ConsoleApplication (Run with the command line, its
// result the exit status) and ServiceApplication for daemons.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/RuntimeObject.h"
#include "objects/classes/ObjectDefinition.h"

struct ConsoleApplicationInstance {
  RuntimeObject header;
  int32_t reserved;  // 0 after the initializer
};

struct ServiceApplicationInstance {
  ConsoleApplicationInstance console;
  int32_t serviceState[4];
};

ObjectDefinition* ConsoleApplicationClassDefinition();
ObjectDefinition* ServiceApplicationClassDefinition();

// Sends Run to the console application object with the command-line
// arguments; its result (0 without a handler) is the answer.
int32_t ConsoleApplicationSendRun();
// Offers an unhandled exception to the console application's handler.
bool ConsoleApplicationSendUnhandledException(RuntimeObject* exception);
// The ServiceApplication's events.
void ServiceApplicationSendStop(bool shuttingDown);
void ServiceApplicationSendPause();
void ServiceApplicationSendContinue();
bool ServiceApplicationSendDontDaemonize();

extern "C" {
void ConsoleApplicationInitializer(RuntimeObject* self);
// Detaches the process from its terminal and session; false when it
// cannot (the process then goes on attached).
bool DaemonizeApp(RuntimeObject* self);
}
