// Objects for the tests of the data-binding layer: small classes, each
// implementing a chosen set of the binding interfaces, that note every
// operation called on them in one log ("name op"), and hooks that stand
// in for the controls layer (a TextDest and a ControlProbe are controls;
// their Enabled lands in the log).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/core/RuntimeObject.h"
#include "runtime/binding/ReceiverList.h"

struct ProbeObject {
  RuntimeObject header;
  const char* name;
  uint8_t boolean;    // getBoolean answers it
  uint8_t available;  // dataAvailable answers it
  stringStorage* text;       // getString answers it, setString stores it (held)
  ReceiverNode* receivers;   // data or action receivers, as the class is a notifier
  int32_t enabled;           // what the stand-in for controls set last (-1: nothing)
};

enum class Probe {
  kActionReceiver,   // actionNotificationReceiver
  kDataReceiver,     // dataNotificationReceiver
  kBooleanSource,    // BooleanProvider, dataNotifier
  kStringSource,     // StringProvider, DataAvailableProvider, dataNotifier
  kPlainNotifier,    // dataNotifier only
  kTextDest,         // StringInterface; a control
  kControl,          // no binding interface; a control
  kActionSource,     // actionSource
  kListDest,         // ListInterface
};

// A new probe (one reference, the caller's), named for the log.
RuntimeObject* NewProbe(Probe kind, const char* name);
inline ProbeObject* ProbeOf(RuntimeObject* o) { return reinterpret_cast<ProbeObject*>(o); }

// What the probes were asked, in order; cleared by ResetProbes.
std::vector<std::string>& ProbeLog();
// Runs inside PerformAction and DataChanged, after the log line (the
// receiver given); cleared by ResetProbes.
std::function<void(RuntimeObject* receiver)>& ProbeOnNotify();
// Clears the log and the notify action, and installs the stand-in for the
// controls layer.
void ResetProbes();
