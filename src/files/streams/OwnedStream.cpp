/*
 * Clears the owner's field before closing, so a second call finds null and returns.
 */
#include "files/streams/OwnedStream.h"

void CloseOwnedStream(RandomAccessMechanism** stream, int32_t* savedError) {
  RandomAccessMechanism* open = *stream;
  if (!open) return;
  *stream = nullptr;
  // Close comes before the error is read, so an error it sets is kept.
  open->Close();
  *savedError = open->errorCode;
  delete open;
}
