// What a socket needs of the application object it serves (its owner): the
// owner's class, its NetworkInterface, its LastErrorCode, and its events.
// The owners are objects of the dialect's socket classes, which sit above
// the sockets: these functions are defined with them
// (net/objects/SocketObjectOwners.cpp). Sockets without an owner report to
// a delegate instead.
#pragma once
#include <stdint.h>

#include "objects/core/RuntimeObject.h"

// The owner is an instance of the dialect's TCPSocket class (or of a
// subclass).
bool SocketOwnerIsTCPSocket(RuntimeObject* owner);
// The index of the owner's NetworkInterface; false when it names none.
bool SocketOwnerNetworkInterface(RuntimeObject* owner, int32_t* index);
void SocketOwnerSetLastErrorCode(RuntimeObject* owner, int32_t code);
// The events, each calling the application's handler when it has one.
void SocketOwnerConnected(RuntimeObject* owner);
void SocketOwnerDataAvailable(RuntimeObject* owner);
void SocketOwnerSendComplete(RuntimeObject* owner, bool userAborted);
// True: the application asks to stop sending (False without a handler).
bool SocketOwnerSendProgress(RuntimeObject* owner, int32_t bytesSent, int32_t bytesLeft);
// Fires Error (the owner's LastErrorCode was set before).
void SocketOwnerError(RuntimeObject* owner);
