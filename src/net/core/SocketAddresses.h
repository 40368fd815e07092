// The socket addresses the sockets build: IPv4 ones from a host text or a
// value. (Unix-domain addresses are made only where a socket file was
// reached: support/sockets/LocalSocketFiles.h.)
#pragma once
#include <netinet/in.h>
#include <stdint.h>

#include "support/strings/String.h"

// Whether a port is one (0 to 65535): any other would wrap round to a
// different port once stored in 16 bits, so it is refused.
inline bool SocketPortInRange(int32_t port) { return port >= 0 && port <= 65535; }
// An IPv4 address (network order) and a port (host order, in range).
struct sockaddr_in SocketInetAddress(uint32_t address, int32_t port);
// The port of an IPv4 address, in host order.
int32_t SocketAddressPort(const struct sockaddr_in* address);
// The IPv4 address (network order) of a dotted text or, failing that, of a
// host name, looked up (which may block). False when there is none.
bool SocketHostAddress(const string& host, uint32_t* address);
