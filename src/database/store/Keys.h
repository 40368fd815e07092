// The byte-string keys that order the records of a tree. The key of a
// record depends on the kind of block that holds it:
//   index record: its bytes from +12 to its end (the child's lowest key);
//   directory record: 0x01 0x01, the name through the collation table, 0x00;
//   row of a tree without key columns: the record id, least significant
//     byte first;
//   row of a tree with key columns: one field per key column, in order:
//     0x00 for a null column, else 0x01 and the value in an order-keeping
//     form (AppendKeyField).
// Keys compare as unsigned bytes; a prefix is smaller than what it starts.
#pragma once
#include <stdint.h>

#include <string>

#include "database/store/RowRecord.h"

// The sort weight of each byte of a text: a permutation of the 256 byte
// values in which capitals sort just before their small letters and
// accented letters beside their base letters.
extern const uint8_t qndbCollationTable[256];

namespace qndb {

// -1, 0 or 1.
int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength);
inline int CompareKeys(const std::string& a, const std::string& b) {
  return CompareKeys((const uint8_t*)a.data(), (uint32_t)a.size(), (const uint8_t*)b.data(),
                     (uint32_t)b.size());
}
// The key starts with the prefix (an empty prefix starts every key).
bool KeyHasPrefix(const uint8_t* key, uint32_t keyLength, const uint8_t* prefix,
                  uint32_t prefixLength);

// Appends one key field for a column entry as it is stored in a row (null:
// the column has no entry). Values that compare equal have one key field:
// a Float or Double -0 that of 0, and every NaN that of one NaN, after
// every number. False for a type that has no key form.
bool AppendKeyField(std::string* key, const ColumnEntry* entry);
// The key field AppendKeyField makes of a SmallInt (width 2) or Integer
// (width 4) value, written over 1 + width bytes (a field of the same
// width): a restarted walk takes another number's prefix in place.
inline void SetIntegerKeyField(char* field, int32_t v, uint32_t width) {
  uint32_t u = (uint32_t)v;
  field[0] = 1;
  for (uint32_t i = 0; i < width; i++) field[1 + i] = (char)(u >> (8 * (width - 1 - i)));
  field[1] ^= (char)0x80;
}

// The key of a record held in a block of the given tag. keyColumns lists
// the column ids of a row tree's key (none: the record id). False when the
// record is too short for its kind or its entries are damaged, or for an
// unknown tag.
bool RecordKey(uint32_t tag, const uint8_t* record, uint32_t length, const uint8_t* keyColumns,
               uint32_t keyCount, std::string* key);

// CompareKeys(key, the record's key) without building the record's key
// (a tree's seek compares with many records): *order is -1, 0 or 1. False
// where RecordKey would fail.
bool CompareKeyWithRecord(const uint8_t* key, uint32_t keyLength, uint32_t tag,
                          const uint8_t* record, uint32_t length, const uint8_t* keyColumns,
                          uint32_t keyCount, int* order);

}  // namespace qndb
