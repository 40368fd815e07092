// The machine's IPv4 network interfaces, by index: the position among the
// system's interfaces that have an IPv4 address other than 127.0.0.1, in
// the system's order, from 0. Index -1 means 0. Addresses are IPv4 values
// in network byte order; 0 when there is no such interface.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// -1 when the interfaces cannot be listed.
int32_t NetworkInterfaceCount();
uint32_t NetworkInterfaceGetIPAddress(int32_t index);
uint32_t NetworkInterfaceGetSubnetMask(int32_t index);
uint32_t NetworkInterfaceGetBroadcastAddress(int32_t index);
// Six two-digit upper-case hexadecimal bytes joined by ":"
// ("00:0C:29:1A:2B:3C"); empty when it cannot be found.
string NetworkInterfaceGetMACAddress(int32_t index);
