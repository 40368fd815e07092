/*
 * Converts block headers between fields in memory and their 28 stored bytes, and judges whether a
 * decoded header can be followed. The version picks the byte order of the two doubles only.
 * Decoding checks nothing; BlockHeaderIsWhole tests magic, length and position afterwards, but not
 * next.
 */
#include "files/volumes/VolumeBlock.h"

#include <math.h>
#include <string.h>

#include "support/records/ByteOrder.h"

void StoreDouble(uint8_t* p, double value, bool bigEndian) {
  uint64_t bits;
  memcpy(&bits, &value, 8);
  // Shifting makes the result independent of the machine's own byte order. For 1.0 the top byte,
  // 3F, comes at i = 7 and goes to p[0] when big-endian.
  for (int i = 0; i < 8; ++i) p[bigEndian ? 7 - i : i] = (uint8_t)(bits >> (8 * i));
}

double LoadDouble(const uint8_t* p, bool bigEndian) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= (uint64_t)p[bigEndian ? 7 - i : i] << (8 * i);
  double value;
  memcpy(&value, &bits, 8);
  return value;
}

static bool BigEndianDoubles(int32_t version) {
  return version != QN_VOLUME_VERSION_LITTLE_DOUBLES;
}

void EncodeBlockHeader(const VolumeBlockFields& fields, int32_t version, VolumeBlockHeader* out) {
  nstorelong(out->magic, (int32_t)fields.magic);
  nstorelong(out->idnum, (int32_t)fields.idnum);
  nstorelong(out->sequence, (int32_t)fields.sequence);
  StoreDouble(out->length, fields.mBlockLength, BigEndianDoubles(version));
  StoreDouble(out->next, fields.next, BigEndianDoubles(version));
}

void DecodeBlockHeader(const VolumeBlockHeader& stored, int32_t version, VolumeBlockFields* out) {
  out->magic = (uint32_t)nloadlong(stored.magic);
  out->idnum = (uint32_t)nloadlong(stored.idnum);
  out->sequence = (uint32_t)nloadlong(stored.sequence);
  out->mBlockLength = LoadDouble(stored.length, BigEndianDoubles(version));
  out->next = LoadDouble(stored.next, BigEndianDoubles(version));
}

bool BlockHeaderIsWhole(const VolumeBlockFields& fields, double position, double hostLength) {
  double length = fields.mBlockLength;
  // The comparisons are false for NaN, so a NaN length fails here too.
  if (fields.magic != QN_VOLUME_BLOCK_MAGIC || !(length >= QN_VOLUME_BLOCK_OVERHEAD)) return false;
  if (length != floor(length)) return false;
  // An infinite length passes the floor test but fails here. A block at 8 in a host file of 48
  // bytes may have up to 40.
  return position >= QN_VOLUME_FIRST_BLOCK && length <= hostLength - position;
}
