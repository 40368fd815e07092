/*
 * Holds the layer's up flag and the count of holds on owner events, and maps errno values to the
 * sockets' error codes.
 */
#include "net/core/SocketLayer.h"

#include <errno.h>

#include "net/core/SocketLibrary.h"

namespace {

bool gStarted = false;
int32_t gHolds = 0;

}  // namespace

int32_t SocketStartup() {
  if (gStarted) return 0;
  // On failure gStarted stays false, so a later start asks again but gets the binding's recorded
  // answer.
  if (!SocketBindLibrary()) return kSocketErrorLayerDown;
  gStarted = true;
  return 0;
}

bool SocketLayerIsUp() { return gStarted; }

int32_t SocketShutdown() { return 0; }

// Holds are counted, so they nest: after two holds, one release still leaves events held.
void SocketHoldEvents() { ++gHolds; }

int32_t SocketReleaseEvents() { return --gHolds; }

bool SocketEventsHeld() { return gHolds > 0; }

int32_t SocketErrno() { return errno; }

// ECONNREFUSED gives 103, for instance, while EINVAL has no case and comes back unchanged.
int32_t SocketErrorFromErrno(int32_t err) {
  switch (err) {
    case EPERM:
    case EACCES:
      return kSocketErrorPermission;
    case ENOENT:
    case ENETUNREACH:
    case ENOTCONN:
    case ETIMEDOUT:
    case ECONNREFUSED:
      return kSocketErrorCannotConnect;
    case ENOMEM:
    case ENFILE:
    case ENOBUFS:
      return kSocketErrorNoResources;
    case EPIPE:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
      return kSocketErrorLostConnection;
    case EADDRINUSE:
      return kSocketErrorAddressInUse;
    default:
      return err;
  }
}
