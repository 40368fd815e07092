/*
 * Scans bytes one by one, stopping at the first non-ASCII one, through a shared stateless object.
 */
#include "support/strings/VectorStuff.h"

bool VectorStuffScalarImp::ContainsOnlyLowBytes(const void* bytes, int32_t length) const {
  const unsigned char* p = (const unsigned char*)bytes;
  for (int32_t i = 0; i < length; ++i) {
    if (p[i] >= 0x80) return false;
  }
  return true;
}

VectorStuffScalarImp* VectorStuff() {
  // Threads racing through the first call still construct only one.
  static VectorStuffScalarImp* instance = new VectorStuffScalarImp;
  return instance;
}
