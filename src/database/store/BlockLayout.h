// Typed access to the fields of a block and its records (layout in
// DatabaseFileFormat.h). Every offset comes from the format's records; the
// callers check the bounds (BlockCheck.h) before they read a field.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "database/store/DatabaseFileFormat.h"
#include "support/records/ByteOrder.h"

namespace qndb {

// Big-endian loads written out here (as nloadlong and nloadshort do them)
// so that they inline: every record walk reads lengths this way.
inline uint32_t Load32(const uint8_t* p) {
  return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}
inline uint16_t Load16(const uint8_t* p) { return (uint16_t)((p[0] << 8) | p[1]); }
inline void Store32(uint8_t* p, uint32_t v) { nstorelong(p, (int32_t)v); }
inline void Store16(uint8_t* p, uint16_t v) { nstoreshort(p, (int16_t)v); }
inline uint32_t Load24(const uint8_t* p) {
  return (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
}
inline void Store24(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)(v >> 16);
  p[1] = (uint8_t)(v >> 8);
  p[2] = (uint8_t)v;
}

// Where block n starts in the file.
inline uint32_t BlockPosition(uint32_t n) { return QN_DB_HEADER_LENGTH + n * QN_DB_BLOCK_SIZE; }

// Block head fields.
inline uint32_t BlockTag(const uint8_t* b) { return Load32(b + offsetof(DatabaseBlockHead, tag)); }
inline uint32_t BlockOwner(const uint8_t* b) {
  return Load32(b + offsetof(DatabaseBlockHead, owner));
}
inline uint32_t BlockStamp(const uint8_t* b) {
  return Load32(b + offsetof(DatabaseBlockHead, stamp));
}
inline uint16_t BlockUsed(const uint8_t* b) { return Load16(b + offsetof(DatabaseBlockHead, used)); }
inline void SetBlockUsed(uint8_t* b, uint32_t used) {
  Store16(b + offsetof(DatabaseBlockHead, used), (uint16_t)used);
}
// The data area, where records start.
inline uint8_t* BlockData(uint8_t* b) { return b + QN_DB_BLOCK_HEAD_LENGTH; }
inline const uint8_t* BlockData(const uint8_t* b) { return b + QN_DB_BLOCK_HEAD_LENGTH; }

// Record head fields.
inline uint16_t RecordLength(const uint8_t* r) {
  return Load16(r + offsetof(DatabaseRecordHead, length));
}
inline bool RecordIsLive(const uint8_t* r) { return r[offsetof(DatabaseRecordHead, status)] == QN_DB_LIVE; }
inline uint32_t RecordStamp(const uint8_t* r) {
  return Load24(r + offsetof(DatabaseRecordHead, stamp));
}
// Status and the low 24 bits of the transaction.
inline void StampRecord(uint8_t* r, uint8_t status, uint32_t transaction) {
  r[offsetof(DatabaseRecordHead, status)] = status;
  Store24(r + offsetof(DatabaseRecordHead, stamp), transaction & QN_DB_STAMP_MASK);
}
// Directory and row records keep their record id at the same place.
inline uint32_t RecordId(const uint8_t* r) { return Load32(r + offsetof(DatabaseRowRecord, recordId)); }

// Index records.
inline uint32_t IndexChild(const uint8_t* r) {
  return Load32(r + offsetof(DatabaseIndexRecord, child));
}
inline uint16_t IndexCount(const uint8_t* r) {
  return Load16(r + offsetof(DatabaseIndexRecord, count));
}

// Directory records.
inline uint32_t DirectoryRoot(const uint8_t* r) {
  return Load32(r + offsetof(DatabaseDirectoryRecord, root));
}
inline uint32_t DirectoryNameLength(const uint8_t* r) {
  return Load32(r + offsetof(DatabaseDirectoryRecord, nameLength));
}
inline const uint8_t* DirectoryName(const uint8_t* r) { return r + QN_DB_DIRECTORY_RECORD_LENGTH; }

}  // namespace qndb
