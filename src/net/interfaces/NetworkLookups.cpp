/*
 * Resolves host names through the function table of SocketFunctions, using getaddrinfo where both
 * it and freeaddrinfo are present and the older calls otherwise. Results are copied into strings
 * before the system's list is freed. The reachability and PPP functions are constants or empty and
 * touch no state.
 */
#include "net/interfaces/NetworkLookups.h"

#include <netinet/in.h>
#include <string.h>

#include "net/core/SocketLibrary.h"

namespace {

// Turns a null text, which inet_ntop returns on failure, into the empty string.
string FromCText(const char* text) { return text ? string(text) : string(); }

// Without getaddrinfo: the first IPv4 address of the old lookup.
string LookupIPWithHostEntry(const string& name) {
  SocketLibrary& lib = SocketFunctions();
  struct hostent* entry = lib.gethostbyname(name.CString());
  if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0])
    return name;
  struct in_addr address;
  // The entry is a bare char pointer, so its bytes are copied into an in_addr and not read through
  // a cast that assumes alignment.
  memcpy(&address, entry->h_addr_list[0], sizeof address);
  return FromCText(lib.inet_ntoa(address));
}

}  // namespace

string NetworkLookupIPAddressImp(const string& name) {
  SocketLibrary& lib = SocketFunctions();
  if (!lib.getaddrinfo || !lib.freeaddrinfo) return LookupIPWithHostEntry(name);
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  // Naming one socket type keeps getaddrinfo from listing the same address once per type.
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* results = nullptr;
  if (lib.getaddrinfo(name.CString(), nullptr, &hints, &results) != 0) return string();
  // Stays the answer when the lookup succeeds but no result has a usable address.
  string found = name;
  for (struct addrinfo* r = results; r; r = r->ai_next) {
    if (!r->ai_addr) continue;
    if (r->ai_family == AF_INET) {
      const struct sockaddr_in* in = (const struct sockaddr_in*)r->ai_addr;
      if (lib.inet_ntop) {
        char text[INET6_ADDRSTRLEN];
        found = FromCText(lib.inet_ntop(AF_INET, &in->sin_addr, text, sizeof text));
      } else {
        found = FromCText(lib.inet_ntoa(in->sin_addr));
      }
      break;
    }
    if (r->ai_family == AF_INET6 && lib.inet_ntop) {
      const struct sockaddr_in6* in6 = (const struct sockaddr_in6*)r->ai_addr;
      char text[INET6_ADDRSTRLEN];
      found = FromCText(lib.inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text));
    }
  }
  lib.freeaddrinfo(results);
  return found;
}

string NetworkLookupDNSAddressImp(const string& name) {
  SocketLibrary& lib = SocketFunctions();
  if (!lib.getaddrinfo || !lib.freeaddrinfo) {
    in_addr_t dotted = lib.inet_addr(name.CString());
    if (dotted == INADDR_NONE) return name;
    struct in_addr address;
    address.s_addr = dotted;
    return FromCText(lib.inet_ntoa(address));
  }
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  // AI_CANONNAME requests the name read below, which getaddrinfo puts in the first result alone.
  hints.ai_flags = AI_PASSIVE | AI_CANONNAME;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  struct addrinfo* results = nullptr;
  if (lib.getaddrinfo(name.CString(), nullptr, &hints, &results) != 0) return string();
  string canonical = results && results->ai_canonname ? string(results->ai_canonname) : name;
  lib.freeaddrinfo(results);
  return canonical;
}

bool NetworkSafeToConnectImp() { return false; }

int32_t PPPStatusImp() { return 0; }
void PPPConnectImp() {}
void PPPDisconnectImp() {}
