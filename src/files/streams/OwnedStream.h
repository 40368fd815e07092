// The byte stream that a text or binary stream object owns: it is closed
// and deleted once, and its last error outlives it.
#pragma once
#include <stdint.h>

#include "support/RandomAccessMechanism.h"

// Closes and deletes *stream (nothing when it is null), keeps its last
// error in *savedError and clears the field.
void CloseOwnedStream(RandomAccessMechanism** stream, int32_t* savedError);
// The open stream's last error, else the one saved when it closed.
inline int32_t OwnedStreamLastError(const RandomAccessMechanism* stream, int32_t savedError) {
  return stream ? stream->errorCode : savedError;
}
