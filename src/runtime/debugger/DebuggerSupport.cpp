// The session: the link's delegate, opening the link, the stop loop, QUIT,
// and the entry points around the program's start and end.
#include <poll.h>
#include <stdlib.h>

#include "objects/arrays/ArrayInternal.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "runtime/UpperLayers.h"
#include "runtime/debugger/DebuggerEntryPoints.h"
#include "runtime/debugger/DebuggerSession.h"
#include "runtime/debugger/DebuggerStopHolds.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/loop/BackgroundTask.h"
#include "runtime/startup/RuntimeMain.h"
#include "runtime/threads/ThreadScheduler.h"
#include "support/FailureReport.h"
#include "support/Toolbox.h"

SmartRef<DebuggerConnection> sDebugClientSocket;
bool sBreakRequested = false;
uint8_t sTrapExceptions = 0;
bool sDebuggerGuard = false;
string sDebugHost;
uint32_t sDebuggerTOC = 0;

namespace {

constexpr int kIdleWaitMs = 10;
bool gDebugBuild = false;

// The runtime's delegate on the link.
class DSDelegate : public DebuggerConnectionDelegate {
 public:
  void HandleMessage(const string& command, const string& argument) override {
    // A command that lets the program go on is not undone by a later one
    // that arrived with it (a view sent right behind RUN).
    if (DebuggerHandleCommand(Text(command), Text(argument))) resume = true;
  }
  void Connected() override { connected = true; }
  void Disconnected() override {
    connected = false;
    DebuggerQuit();
  }
  static std::string Text(const string& s) { return std::string(s.CString(), (size_t)s.Length()); }

  bool resume = false;
  bool connected = false;
};
DSDelegate gDelegate;

// Stops the program on the main loop's turn while a break is requested and
// no statement has come to stop at.
class DELPoller : public Pollable {
 public:
  void Poll() override {
    if (sBreakRequested) RuntimeDebuggerBreak();
  }
};
DELPoller gBreakPoller;

}  // namespace

extern "C" void RemoteDebuggerStartup(stringStorage* host) { sDebugHost = string(host); }

void DebuggerServeOnce() {
  PollableListPollAll();
  NetLayer().pollSockets(true);
  BackgroundTaskServeDue(false);
}

void DebuggerIdleWait() {
  int fd = sDebugClientSocket ? sDebugClientSocket->Descriptor() : -1;
  struct pollfd p = {fd, POLLIN, 0};
  poll(&p, fd >= 0 ? 1 : 0, kIdleWaitMs);
}

void DebuggerSetLink(const SmartRef<DebuggerConnection>& link) {
  if (sDebugClientSocket) sDebugClientSocket->RemoveDelegate(&gDelegate);
  sDebugClientSocket = link;
  gDelegate.connected = false;
  if (sDebugClientSocket) sDebugClientSocket->AddDelegate(&gDelegate);
}

void DebuggerStartup() {
  string host = sDebugHost.IsEmpty() ? string(QN_DEBUG_LOCAL_HOST) : sDebugHost;
  DebuggerSetLink(DebuggerConnectionCreate(host));
  if (!sDebugClientSocket) {
    QNReportAssertion(__FILE__, __LINE__, "sDebugClientSocket");
    return;
  }
  sDebugClientSocket->Connect();
  uint32_t start = QN::TickCount();
  while (!gDelegate.connected) {
    if (QN::TickCount() - start > QN_DEBUG_CONNECT_TICKS) {
      RuntimeReportFailure(kDebuggerFailureDialog, QN_DEBUG_ERROR_NUMBER, QN_DEBUG_REPORT_SOURCE,
                           __LINE__, QN_DEBUG_TEXT_NO_IDE,
                           QN_DEBUG_NO_IDE_EXTRA1 QN_DEBUG_NO_IDE_EXTRA2);
      exit(QN_DEBUG_EXIT_STATUS);
    }
    DebuggerServeOnce();
    if (!gDelegate.connected) DebuggerIdleWait();
  }
}

void DebuggerAttach() {
  DebuggerStartup();
  RuntimeSetObjectDestroyedHook(DebuggerObjectDestroyed);
  SetRaiseExceptionHook(DebuggerTrap);
  SetArrayFreedHook(DebuggerArrayFreed);
  PollableListAdd(&gBreakPoller);
  sDebuggerTOC = (uint32_t)(uintptr_t)GetImageDataBase();
}

void DebuggerSendReply(const char* tag, const std::string& argument) {
  if (!sDebugClientSocket) return;
  sDebugClientSocket->Send(string(tag),
                           string(argument.data(), (int32_t)argument.size(), kEncodingUTF8));
}

void DebuggerStopLoop() {
  sBreakRequested = false;
  // Hold the rest of the program; what was held before the stop stays held.
  bool threadsHeld = ThreadSwitchingHeld(), timersHeld = RuntimeTimersSuspended();
  ThreadHoldSwitching();
  RuntimeSuspendTimers();
  DebuggerHoldUpperLayers();
  gDelegate.resume = false;
  if (!sDebugClientSocket) QNReportAssertion(__FILE__, __LINE__, "sDebugClientSocket");
  while (sDebugClientSocket && !gDelegate.resume) {
    DebuggerServeOnce();
    if (gDelegate.resume) break;
    // A link that failed in a way other than a lost connection is closed
    // too: nothing could ever let the program go on.
    if (sDebugClientSocket->Descriptor() < 0) DebuggerQuit();
    DebuggerIdleWait();
  }
  if (!threadsHeld) ThreadReleaseSwitching();
  if (!timersHeld) RuntimeResumeTimers();
  DebuggerReleaseUpperLayers();
}

void DebuggerQuit() {
  if (sDebugClientSocket) {
    sDebugClientSocket->Close();
    sDebugClientSocket = SmartRef<DebuggerConnection>();
  }
  exit(QN_DEBUG_EXIT_STATUS);
}

extern "C" void DebugRuntimeInit() {
  gDebugBuild = true;
  RuntimeInit();
}

extern "C" int32_t RuntimeDebuggerShutdown() {
  if (sDebugClientSocket) {
    sDebugClientSocket->Close();
    sDebugClientSocket = SmartRef<DebuggerConnection>();
  }
  return RuntimeExit();
}

extern "C" uint8_t QUILInDebugMode() { return gDebugBuild ? 1 : 0; }

bool RuntimeInDebugBuild() { return gDebugBuild; }
