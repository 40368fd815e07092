// Placeholder until the networking subsystem: no sockets, nothing to bind.
#include "net/SocketStartup.h"

int32_t SocketStartup() { return 0; }
void SocketShutdown() {}
