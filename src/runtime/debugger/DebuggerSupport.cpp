// The session: the link's delegate, opening the link, the stop loop, QUIT,
// and the entry points around the program's start and end.
#include <poll.h>
#include <stdlib.h>

#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/core/UpperLayers.h"
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/DebuggerStopHolds.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/tasks/BackgroundTask.h"
#include "runtime/core/RuntimeMain.h"
#include "runtime/threads/ThreadScheduler.h"
#include "support/report/FailureReport.h"
#include "support/memory/Toolbox.h"

DebuggerSession gDebugger;

namespace {

constexpr int kIdleWaitMs = 10;

// The runtime's delegate on the link.
class DSDelegate : public DebuggerConnectionDelegate {
 public:
  void HandleMessage(const string& command, const string& argument) override {
    // A command that lets the program go on is not undone by a later one
    // that arrived with it (a view sent right behind RUN).
    if (DebuggerHandleCommand(Text(command), Text(argument))) gDebugger.resume = true;
  }
  void Connected() override { gDebugger.connected = true; }
  void Disconnected() override {
    gDebugger.connected = false;
    DebuggerQuit();
  }
  static std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }
};
DSDelegate gDelegate;

// Stops the program on the main loop's turn while a break is requested and
// no statement has come to stop at.
class DELPoller : public Pollable {
 public:
  void Poll() override {
    if (gDebugger.breakRequested) RuntimeDebuggerBreak();
  }
};
DELPoller gBreakPoller;

}  // namespace

extern "C" void RemoteDebuggerStartup(stringStorage* host) { gDebugger.host = string(host); }

void DebuggerServeOnce() {
  PollableListPollAll();
  NetLayer().pollSockets(true);
  BackgroundTaskServeDue(false);
}

void DebuggerIdleWait() {
  int fd = gDebugger.link ? gDebugger.link->Descriptor() : -1;
  struct pollfd p = {fd, fd >= 0 ? gDebugger.link->WaitEvents() : (short)POLLIN, 0};
  poll(&p, fd >= 0 ? 1 : 0, kIdleWaitMs);
}

void DebuggerSetLink(const SmartRef<DebuggerConnection>& link) {
  if (gDebugger.link) gDebugger.link->RemoveDelegate(&gDelegate);
  gDebugger.link = link;
  gDebugger.connected = false;
  if (gDebugger.link) gDebugger.link->AddDelegate(&gDelegate);
}

void DebuggerStartup() {
  string host = gDebugger.host.IsEmpty() ? string(QN_DEBUG_LOCAL_HOST) : gDebugger.host;
  DebuggerSetLink(DebuggerConnectionCreate(host));
  if (!gDebugger.link) {
    QNReportAssertion(__FILE__, __LINE__, "sDebugClientSocket");
    return;
  }
  gDebugger.link->Connect();
  uint32_t start = QN::TickCount();
  while (!gDebugger.connected) {
    if (QN::TickCount() - start > QN_DEBUG_CONNECT_TICKS) {
      RuntimeReportFailure(kDebuggerFailureDialog, QN_DEBUG_ERROR_NUMBER, QN_DEBUG_REPORT_SOURCE,
                           __LINE__, QN_DEBUG_TEXT_NO_IDE,
                           QN_DEBUG_NO_IDE_EXTRA1 QN_DEBUG_NO_IDE_EXTRA2);
      exit(QN_DEBUG_EXIT_STATUS);
    }
    DebuggerServeOnce();
    if (!gDebugger.connected) DebuggerIdleWait();
  }
}

void DebuggerAttach() {
  DebuggerStartup();
  RuntimeSetObjectDestroyedHook(DebuggerObjectDestroyed);
  SetRaiseExceptionHook(DebuggerTrap);
  SetArrayFreedHook(DebuggerArrayFreed);
  PollableListAdd(&gBreakPoller);
  gDebugger.toc = (uint32_t)(uintptr_t)GetImageDataBase();
}

void DebuggerSendReply(const char* tag, const std::string& argument) {
  if (!gDebugger.link) return;
  gDebugger.link->Send(string(tag),
                           string(argument.data(), (int32_t)argument.size(), kEncodingUTF8));
}

void DebuggerStopLoop() {
  gDebugger.breakRequested = false;
  // Hold the rest of the program; what was held before the stop stays held.
  bool threadsHeld = ThreadSwitchingHeld(), timersHeld = RuntimeTimersSuspended();
  ThreadHoldSwitching();
  RuntimeSuspendTimers();
  DebuggerHoldUpperLayers();
  gDebugger.resume = false;
  if (!gDebugger.link) QNReportAssertion(__FILE__, __LINE__, "sDebugClientSocket");
  while (gDebugger.link && !gDebugger.resume) {
    DebuggerServeOnce();
    if (gDebugger.resume) break;
    // A link that failed in a way other than a lost connection is closed
    // too: nothing could ever let the program go on.
    if (gDebugger.link->Descriptor() < 0) DebuggerQuit();
    DebuggerIdleWait();
  }
  if (!threadsHeld) ThreadReleaseSwitching();
  if (!timersHeld) RuntimeResumeTimers();
  DebuggerReleaseUpperLayers();
}

void DebuggerQuit() {
  if (gDebugger.link) {
    gDebugger.link->Close();
    gDebugger.link = SmartRef<DebuggerConnection>();
  }
  exit(QN_DEBUG_EXIT_STATUS);
}

extern "C" void DebugRuntimeInit() {
  gDebugger.debugBuild = true;
  RuntimeInit();
}

extern "C" int32_t RuntimeDebuggerShutdown() {
  if (gDebugger.link) {
    gDebugger.link->Close();
    gDebugger.link = SmartRef<DebuggerConnection>();
  }
  return RuntimeExit();
}

extern "C" uint8_t QUILInDebugMode() { return gDebugger.debugBuild ? 1 : 0; }

bool RuntimeInDebugBuild() { return gDebugger.debugBuild; }
