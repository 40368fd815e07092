// What every socket does with its descriptor beside reading and writing.
#pragma once
#include <stdint.h>

#include "support/strings/String.h"

// errno values that mean "not yet, try on a later poll".
bool SocketWouldBlock(int32_t err);
// Whether the descriptor is one (sockets are watched with poll, which takes
// descriptors of any number).
bool SocketDescriptorUsable(int fd);
// Blocking or not; never inherited by programs the application starts.
void SocketSetBlocking(int fd, bool blocking);
// Removes the socket file at path; a file of any other kind stays.
void SocketRemoveSocketFile(const string& path);
