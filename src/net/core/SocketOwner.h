// What a socket needs of the application object it serves (its owner): the
// owner's class, its NetworkInterface, its LastErrorCode, and its events.
// The dialect's socket classes fill this table; until they do, owners have
// no such class, no interface, and no handlers (SendProgress answers
// False). Sockets without an owner report to a delegate instead.
#pragma once
#include <stdint.h>

#include "objects/RuntimeObject.h"

struct SocketOwnerHooks {
  // The owner is an instance of the dialect's TCPSocket class (or of a
  // subclass).
  bool (*isTCPSocket)(RuntimeObject* owner);
  // The index of the owner's NetworkInterface; false when it names none.
  bool (*networkInterface)(RuntimeObject* owner, int32_t* index);
  void (*setLastErrorCode)(RuntimeObject* owner, int32_t code);
  // The events, each calling the application's handler when it has one.
  void (*connected)(RuntimeObject* owner);
  void (*dataAvailable)(RuntimeObject* owner);
  void (*sendComplete)(RuntimeObject* owner, bool userAborted);
  // True: the application asks to stop sending.
  bool (*sendProgress)(RuntimeObject* owner, int32_t bytesSent, int32_t bytesLeft);
  // Fires Error (the owner's LastErrorCode was set before).
  void (*error)(RuntimeObject* owner);
};

// A null member keeps its default.
void RegisterSocketOwnerHooks(const SocketOwnerHooks& hooks);
// The registered hooks (or the defaults); every member is set.
const SocketOwnerHooks& SocketOwners();
