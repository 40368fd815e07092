#include "net/core/PollingTask.h"

#include "net/core/SocketPollList.h"
#include "runtime/loop/Pollable.h"

namespace {

PollingTask* gTask = nullptr;
Pollable* gPorts = nullptr;  // the serial ports' poll, once one opened
int32_t gLiveSockets = 0;
int32_t gOpenPorts = 0;

void Serve() {
  if (!gTask) gTask = new PollingTask;
  gTask->period = kPollingTaskPeriod;
}

void Idle() {
  // The task keeps its GLib timeout; the period governs only how often the
  // compiled code's background calls serve it.
  if (gLiveSockets < 1 && gOpenPorts < 1 && gTask) gTask->period = kPollingTaskIdlePeriod;
}

}  // namespace

void PollingTask::Service() {
  PollableListPollAll();
  RuntimePollSockets(false);
  if (gPorts) gPorts->Poll();
}

PollingTask* SocketPollingTask() { return gTask; }

void PollingTaskSocketMade() {
  ++gLiveSockets;
  Serve();
}

void PollingTaskSocketDestroyed() {
  --gLiveSockets;
  Idle();
}

void PollingTaskPortOpened(Pollable* ports) {
  gPorts = ports;
  ++gOpenPorts;
  Serve();
}

void PollingTaskPortClosed() {
  --gOpenPorts;
  Idle();
}

int32_t PollingTaskLiveSockets() { return gLiveSockets; }
