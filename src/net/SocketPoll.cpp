// Placeholder until the networking layer exists: there are no sockets or
// serial ports to poll.
#include "net/SocketPoll.h"

void RuntimePollSockets(bool skipOwned) {}
void SerialPollAll() {}
