// Console applications: ConsoleApplication (Run with the command line, its
// result the exit status) and ServiceApplication for daemons.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/Events.h"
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
extern const ClassSpec kConsoleApplicationClass, kServiceApplicationClass;

// Run gets the command line (the program first); its result is the exit
// status.
inline Event<int32_t(RuntimeObject*, RuntimeArray*)> ConsoleRunEvent{
    ConsoleApplicationClassDefinition, "Run", "args() as String", kRowConsoleSafe | kRowConsoleOnly};
// Answers whether the exception was handled, as the Application's does.
inline Event<bool(RuntimeObject*, RuntimeObject*)> ConsoleUnhandledExceptionEvent{
    ConsoleApplicationClassDefinition, "UnhandledException", "error As RuntimeException",
    kRowConsoleSafe | kRowConsoleOnly};
inline Event<void(RuntimeObject*, bool)> ServiceStopEvent{
    ServiceApplicationClassDefinition, "Stop", "shuttingDown as Boolean",
    kRowConsoleSafe | kRowConsoleOnly};
inline Event<void(RuntimeObject*)> ServicePauseEvent{ServiceApplicationClassDefinition, "Pause", "",
                                                     kRowConsoleSafe | kRowConsoleOnly};
inline Event<void(RuntimeObject*)> ServiceContinueEvent{
    ServiceApplicationClassDefinition, "Continue", "", kRowConsoleSafe | kRowConsoleOnly};
inline Event<bool(RuntimeObject*)> ServiceDontDaemonizeEvent{
    ServiceApplicationClassDefinition, "DontDaemonize", "", kRowConsoleSafe | kRowConsoleOnly};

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
