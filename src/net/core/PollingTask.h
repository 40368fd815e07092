// The background task that keeps the sockets (and the pollable objects and
// serial ports) served while the main loop waits inside GTK. Made with the
// first socket or open serial port and kept for the process; it runs every
// 5 ticks while a socket lives or a port is open.
#pragma once
#include <stdint.h>

#include "runtime/tasks/BackgroundTask.h"

enum : int32_t { kPollingTaskPeriod = 5, kPollingTaskIdlePeriod = 0x7FFFFFFF };

class Pollable;

class PollingTask : public BackgroundTask {
 public:
  PollingTask() : BackgroundTask(kPollingTaskPeriod) {}
  // The pollable objects, the sockets, then the serial ports once one has
  // opened.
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
// sockets do. The ports (which sit above the sockets) hand the task their
// poll as they open; it is kept for the process.
void PollingTaskPortOpened(Pollable* ports);
void PollingTaskPortClosed();
// The sockets alive now.
int32_t PollingTaskLiveSockets();
