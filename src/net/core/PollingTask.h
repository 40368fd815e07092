// The background task that keeps the sockets (and the pollable objects and
// serial ports) served while the main loop waits inside GTK. Made with the
// first socket or open serial port and kept for the process; it runs every
// 5 ticks while a socket lives or a port is open.
#pragma once
#include <stdint.h>

#include "runtime/loop/BackgroundTask.h"

enum : int32_t { kPollingTaskPeriod = 5, kPollingTaskIdlePeriod = 0x7FFFFFFF };

class PollingTask : public BackgroundTask {
 public:
  PollingTask() : BackgroundTask(kPollingTaskPeriod) {}
  // The pollable objects, the sockets, the serial ports: defined with the
  // ports (net/serial/PollingTaskService.cpp), which sit above the sockets.
  void Service() override;
};

// The task, or null before the first socket.
PollingTask* SocketPollingTask();
// A socket was made: the task exists and polls every kPollingTaskPeriod.
void PollingTaskSocketMade();
// A socket went: after the last one the task's period becomes
// kPollingTaskIdlePeriod.
void PollingTaskSocketDestroyed();
// A serial port opened or closed: open ports keep the task polling as
// sockets do.
void PollingTaskPortOpened();
void PollingTaskPortClosed();
// The sockets alive now.
int32_t PollingTaskLiveSockets();
