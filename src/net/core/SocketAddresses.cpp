/*
 * Converts between host texts, ports and IPv4 socket addresses, with addresses kept in network
 * order and ports passed in host order.
 */
#include "net/core/SocketAddresses.h"

#include <string.h>

#include "net/core/SocketLibrary.h"

struct sockaddr_in SocketInetAddress(uint32_t address, int32_t port) {
  struct sockaddr_in at;
  memset(&at, 0, sizeof at);
  at.sin_family = AF_INET;
  // The cast keeps 16 bits, so 65536 would become port 0; callers check SocketPortInRange first.
  at.sin_port = SocketFunctions().htons_((uint16_t)port);
  at.sin_addr.s_addr = address;
  return at;
}

int32_t SocketAddressPort(const struct sockaddr_in* address) {
  const uint8_t* bytes = (const uint8_t*)&address->sin_port;
  return (int32_t)bytes[0] << 8 | bytes[1];
}

bool SocketHostAddress(const string& host, uint32_t* address) {
  SocketLibrary& lib = SocketFunctions();
  const char* text = host.CString();
  in_addr_t dotted = lib.inet_addr(text);
  if (dotted != INADDR_NONE) {
    *address = dotted;
    return true;
  }
  struct hostent* entry = lib.gethostbyname(text);
  if (!entry || entry->h_addrtype != AF_INET || entry->h_length != 4 || !entry->h_addr_list ||
      !entry->h_addr_list[0])
    return false;
  memcpy(address, entry->h_addr_list[0], 4);
  return true;
}
