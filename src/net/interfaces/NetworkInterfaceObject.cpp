/*
 * Answers the NetworkInterface, Network and related System members by turning them into queries on
 * the interface list and name lookups. An interface object holds just an index beside its header:
 * GetNetworkInterfaceObject checks it against the current count and stores it, and the property
 * getters later search the system's list with it again. Texts leave as storage extracted from a
 * temporary string.
 */
#include "net/interfaces/NetworkInterfaceObject.h"

#include <arpa/inet.h>
#include <stdio.h>

#include "builtins/system/SystemModule.h"
#include "net/interfaces/NetworkInterfaces.h"
#include "net/interfaces/NetworkLookups.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/exceptions/ExceptionRaise.h"
#include "support/report/FailureReport.h"
#include "support/strings/String.h"

namespace {

// An IPv4 value in network byte order as dotted text, most significant
// byte first.
stringStorage* DottedText(uint32_t networkOrder) {
  uint32_t v = ntohl(networkOrder);
  char text[16];
  snprintf(text, sizeof text, "%u.%u.%u.%u", v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255);
  return string(text).ExtractStringStorage();
}

NetworkInterfaceObject* Interface(RuntimeObject* self) {
  return reinterpret_cast<NetworkInterfaceObject*>(self);
}

}  // namespace

extern "C" {

void NetworkInterfaceCtor(RuntimeObject*) {}

stringStorage* SystemGetMACAddress(RuntimeObject* self, int32_t) {
  QN_ASSERT(self);
  if (!self) return nullptr;
  return NetworkInterfaceGetMACAddress(Interface(self)->index).ExtractStringStorage();
}

stringStorage* SystemGetIPAddress(RuntimeObject* self, int32_t) {
  QN_ASSERT(self);
  if (!self) return nullptr;
  return DottedText(NetworkInterfaceGetIPAddress(Interface(self)->index));
}

stringStorage* SystemGetSubnetMask(RuntimeObject* self, int32_t) {
  QN_ASSERT(self);
  if (!self) return nullptr;
  return DottedText(NetworkInterfaceGetSubnetMask(Interface(self)->index));
}

int32_t SystemGetNetworkInterfaceCount(RuntimeObject*, int32_t) {
  int32_t count = NetworkInterfaceCount();
  // A list that cannot be read (-1) counts as empty, so the bounds check below works from 0.
  return count < 0 ? 0 : count;
}

// -1 is let through (it selects the first interface); any other negative
// index is out of bounds like one past the end.
RuntimeObject* GetNetworkInterfaceObject(RuntimeObject* system, int32_t index) {
  int32_t count = SystemGetNetworkInterfaceCount(system, 0);
  if (index < -1 || index > count - 1) {
    RuntimeRaiseOutOfBoundsException();
    return nullptr;
  }
  RuntimeObject* made = DefinitionNewInstance(NetworkInterfaceClassDefinition());
  QN_ASSERT(made);
  // The index has to be stored here, because the constructor leaves the field alone.
  if (made) Interface(made)->index = index;
  return made;
}

RuntimeObject* SystemGetNetwork(RuntimeObject*, int32_t) {
  RuntimeObject* made = DefinitionNewInstance(NetworkClassDefinition());
  if (!made) RuntimeRaiseNilObjectException();
  return made;
}

bool NetworkSafeToConnect(RuntimeObject*) { return NetworkSafeToConnectImp(); }

stringStorage* NetworkLookupIPAddress(RuntimeObject*, stringStorage* name) {
  return NetworkLookupIPAddressImp(string(name)).ExtractStringStorage();
}

stringStorage* NetworkLookupDNSAddress(RuntimeObject*, stringStorage* address) {
  return NetworkLookupDNSAddressImp(string(address)).ExtractStringStorage();
}

}  // extern "C"
