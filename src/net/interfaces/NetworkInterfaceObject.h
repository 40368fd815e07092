// The dialect's NetworkInterface class (one interface of the machine by its
// index) and the Network module (name lookups, reachability), which the
// System module hands out, with the System members behind them (handed to
// the System module by net/NetLayer.cpp).
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"
#include "objects/classes/ClassSpec.h"
#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

struct NetworkInterfaceObject {
  RuntimeObject header;
  int32_t index;  // into the interface list; -1 selects the first
};
QN_ASSERT_OFFSET(NetworkInterfaceObject, index, 24);
QN_ASSERT_SIZE(NetworkInterfaceObject, 28);

// The Network module keeps nothing of its own.
struct NetworkObject {
  RuntimeObject header;
  int32_t unused;
};
QN_ASSERT_SIZE(NetworkObject, 28);

ObjectDefinition* NetworkInterfaceClassDefinition();
ObjectDefinition* NetworkClassDefinition();
extern const ClassSpec kNetworkInterfaceClass, kNetworkClass;

extern "C" {
void NetworkInterfaceCtor(RuntimeObject* self);
stringStorage* SystemGetMACAddress(RuntimeObject* self, int32_t parameter);
stringStorage* SystemGetIPAddress(RuntimeObject* self, int32_t parameter);
stringStorage* SystemGetSubnetMask(RuntimeObject* self, int32_t parameter);

int32_t SystemGetNetworkInterfaceCount(RuntimeObject* system, int32_t parameter);
RuntimeObject* GetNetworkInterfaceObject(RuntimeObject* system, int32_t index);
RuntimeObject* SystemGetNetwork(RuntimeObject* system, int32_t parameter);

bool NetworkSafeToConnect(RuntimeObject* self);
stringStorage* NetworkLookupIPAddress(RuntimeObject* self, stringStorage* name);
stringStorage* NetworkLookupDNSAddress(RuntimeObject* self, stringStorage* address);
}
