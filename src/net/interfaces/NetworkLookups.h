// Name lookups, the reachability question and the dial-up (PPP) stubs
// behind the dialect's Network and System members.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// The address of a host as text: an IPv4 one when the host has one, else
// its last IPv6 one. A dotted IPv4 text gives itself; a name that cannot
// be looked up gives the empty string.
string NetworkLookupIPAddressImp(const string& name);
// The canonical name of a host (the name itself when none is reported); the
// empty string when the lookup fails.
string NetworkLookupDNSAddressImp(const string& name);
// Whether the network can be reached: this platform never asks, and says
// no.
bool NetworkSafeToConnectImp();

// There is no dial-up link to manage here.
int32_t PPPStatusImp();
void PPPConnectImp();
void PPPDisconnectImp();
