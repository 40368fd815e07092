// The vectorisable byte tests that strings need, behind one process-wide
// object so that a faster implementation could take its place.
#pragma once
#include <stdint.h>

class VectorStuffScalarImp {
 public:
  virtual ~VectorStuffScalarImp() = default;
  // True when every byte is below 0x80 (also for length 0).
  virtual bool ContainsOnlyLowBytes(const void* bytes, int32_t length) const;
};

// The process-wide instance, made on first use and never freed.
VectorStuffScalarImp* VectorStuff();
