// What the polling task serves: the pollable objects, the sockets and the
// serial ports.
#include "net/core/PollingTask.h"
#include "net/core/SocketPollList.h"
#include "net/serial/SerialPorts.h"
#include "runtime/loop/Pollable.h"

void PollingTask::Service() {
  PollableListPollAll();
  RuntimePollSockets(false);
  SerialPollAll();
}
