// A block header of a virtual volume in memory, and its stored form in the
// byte order of a volume's version (files/volumes/VolumeFormat.h).
#pragma once
#include <stdint.h>

#include "files/volumes/VolumeFormat.h"

struct VolumeBlockFields {
  uint32_t magic = 0;
  uint32_t idnum = 0;
  uint32_t sequence = 0;
  double mBlockLength = 0;
  double next = 0;  // host position of the next block; 0: the last
};

void EncodeBlockHeader(const VolumeBlockFields& fields, int32_t version, VolumeBlockHeader* out);
void DecodeBlockHeader(const VolumeBlockHeader& stored, int32_t version, VolumeBlockFields* out);

// A header that can be followed: the block magic, a whole number of bytes
// of at least the header and trailer, and the block inside a host file of
// hostLength bytes.
bool BlockHeaderIsWhole(const VolumeBlockFields& fields, double position, double hostLength);

// Doubles in either byte order.
void StoreDouble(uint8_t* p, double value, bool bigEndian);
double LoadDouble(const uint8_t* p, bool bigEndian);
