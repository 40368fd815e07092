// The socket layer's process-wide state: its start, the hold on the events
// of sockets that report to an application object (taken while the
// debugger has the program stopped), and the error codes that every socket
// reports.
#pragma once
#include <stdint.h>

// Error codes of the sockets. Any other code is the system's errno value.
enum : int32_t {
  kSocketErrorLayerDown = 100,      // the socket functions are unavailable
  kSocketErrorLostConnection = 102, // the peer closed or the link broke
  kSocketErrorCannotConnect = 103,
  kSocketErrorAddressInUse = 105,
  kSocketErrorNoPath = 106,         // not bound, or no socket path given
  kSocketErrorPermission = 107,
  kSocketErrorNoResources = 108,
};

// 0 when the layer is already up; else binds the socket functions and
// answers kSocketErrorLayerDown when some required one is missing (the
// layer stays down), or marks the layer up and answers 0.
int32_t SocketStartup();
bool SocketLayerIsUp();
// Called once after the main loop; closes nothing (sockets close with
// their owners) and leaves the layer up.
int32_t SocketShutdown();

// The hold on owner events: while it is above 0, sockets that report to an
// application object keep their events pending.
void SocketHoldEvents();
// Answers the new hold count.
int32_t SocketReleaseEvents();
bool SocketEventsHeld();

// The C library's errno after a failed call.
int32_t SocketErrno();
// The socket error code for an errno value: the codes above where the
// failure has one, else the errno value itself.
int32_t SocketErrorFromErrno(int32_t err);
