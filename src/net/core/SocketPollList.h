// The one list of sockets that are listening or connecting, in the order
// they registered, and its walk. The list does not own the sockets.
#pragma once
#include <stdint.h>

class SocketCore;

// Appends without a check: a socket closes (and so leaves) before it
// listens or connects again.
void SocketPollListAdd(SocketCore* socket);
// Removes the last entry of the socket; one that is not listed changes
// nothing.
void SocketPollListRemove(SocketCore* socket);
bool SocketPollListContains(const SocketCore* socket);
int32_t SocketPollListCount();
// The socket at index i (below the count).
SocketCore* SocketPollListAt(int32_t i);

// Polls every listed socket once, last first, passing over those with an
// owner when skipOwned is set. A poll may close sockets, destroy them or
// make new ones (which are first served by the next walk). Answers, and
// keeps for SocketLastPollHadWork, whether some polled socket still has
// bytes to send or to read.
bool SocketPollAll(bool skipOwned);
bool SocketLastPollHadWork();
// False while the socket layer is down, else SocketPollAll.
bool RuntimePollSockets(bool skipOwned);
// Whether some socket listens, connects or is connected (stands on the
// list): one may still deliver an event.
bool SocketAnyOpen();
