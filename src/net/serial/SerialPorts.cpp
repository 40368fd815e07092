#include "net/serial/SerialPorts.h"

#include "net/core/PollingTask.h"
#include "net/serial/Serial.h"
#include "objects/core/ObjectRef.h"
#include "runtime/loop/Pollable.h"

namespace {

// What the PollingTask polls of the ports.
class SerialPortsPoll final : public Pollable {
 public:
  void Poll() override { SerialPollAll(); }
};

SerialObject* gFirst = nullptr;
int32_t gHolds = 0;
int32_t gOpenPorts = 0;

}  // namespace

void SerialListAdd(SerialObject* serial) {
  serial->next = gFirst;
  gFirst = serial;
}

void SerialListRemove(SerialObject* serial) {
  for (SerialObject** at = &gFirst; *at; at = &(*at)->next) {
    if (*at == serial) {
      *at = serial->next;
      serial->next = nullptr;
      return;
    }
  }
}

void SerialPollAll() {
  if (gHolds > 0) return;
  SerialObject* serial = gFirst;
  while (serial) {
    // Held across its poll, so that its handlers cannot destroy it (and
    // its link) under us; the next one is taken while it still stands.
    ObjectRef hold(&serial->header);
    serialTick(&serial->header);
    serial = serial->next;
  }
}

void SerialHoldPolls() { ++gHolds; }
void SerialReleasePolls() { --gHolds; }
bool SerialPollsHeld() { return gHolds > 0; }

void SerialPortOpened() {
  ++gOpenPorts;
  static SerialPortsPoll poll;
  PollingTaskPortOpened(&poll);
}

void SerialPortClosed() {
  --gOpenPorts;
  PollingTaskPortClosed();
}

bool SerialAnyOpen() { return gOpenPorts > 0; }
