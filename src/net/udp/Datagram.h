// One datagram waiting in a UDP socket, to be sent or to be read. The
// address is kept whole as the application wrote it (or as the system
// reported the sender), never cut to the width of a dotted IPv4 text.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

struct DatagramRecord {
  string address;  // dotted IPv4 text
  int32_t port;    // host order
  string data;     // the bytes (a zero-length datagram is empty)
};
