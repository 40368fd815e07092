#include "database/store/Keys.h"

#include <string.h>

#include "database/store/BlockLayout.h"

const uint8_t qndbCollationTable[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x22, 0x23, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46,
    0x47, 0x48, 0x58, 0x5A, 0x5E, 0x60, 0x6A, 0x6E, 0x70, 0x72, 0x7D, 0x7F, 0x81, 0x83, 0x85, 0x89,
    0x99, 0x9B, 0x9D, 0x9F, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB4, 0xB8, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,
    0xBF, 0x4F, 0x59, 0x5C, 0x5F, 0x65, 0x6B, 0x6F, 0x71, 0x77, 0x7E, 0x80, 0x82, 0x84, 0x87, 0x90,
    0x9A, 0x9C, 0x9E, 0xA0, 0xA3, 0xA9, 0xAF, 0xB1, 0xB3, 0xB5, 0xB9, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4,
    0x4C, 0x4E, 0x5B, 0x61, 0x86, 0x8D, 0xA8, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x5D, 0x66, 0x67,
    0x68, 0x69, 0x79, 0x7A, 0x7B, 0x7C, 0x88, 0x91, 0x92, 0x93, 0x94, 0x95, 0xAA, 0xAB, 0xAC, 0xAD,
    0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xA1, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0x56, 0x8F,
    0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0x57, 0x96,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0x24, 0x25, 0xE7, 0x21, 0x4A, 0x4D, 0x8E, 0x97, 0x98,
    0xE8, 0xE9, 0x26, 0x27, 0x2D, 0x2E, 0xEA, 0xEB, 0xB6, 0xB7, 0xEC, 0xED, 0xEE, 0xEF, 0x6C, 0x6D,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0x4B, 0x63, 0x49, 0x64, 0x62, 0x73, 0x75, 0x76, 0x74, 0x8A, 0x8C,
    0xF5, 0x8B, 0xA5, 0xA7, 0xA6, 0x78, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

namespace qndb {

int CompareKeys(const uint8_t* a, uint32_t aLength, const uint8_t* b, uint32_t bLength) {
  uint32_t n = aLength < bLength ? aLength : bLength;
  int c = n ? memcmp(a, b, n) : 0;
  if (c) return c < 0 ? -1 : 1;
  return aLength == bLength ? 0 : aLength < bLength ? -1 : 1;
}

bool KeyHasPrefix(const uint8_t* key, uint32_t keyLength, const uint8_t* prefix,
                  uint32_t prefixLength) {
  return keyLength >= prefixLength && (prefixLength == 0 || !memcmp(key, prefix, prefixLength));
}

namespace {

void AppendCollated(std::string* key, const uint8_t* text, uint32_t n) {
  size_t at = key->size();
  key->resize(at + n + 1);
  for (uint32_t i = 0; i < n; ++i) (*key)[at + i] = (char)qndbCollationTable[text[i]];
  (*key)[at + n] = 0;
}

// The key bytes of a Float (4 bytes) or Double (8) stored big-endian, in
// the order of the numbers: negative ones with all their bits inverted,
// the others with the sign bit set. Values that compare equal are one key:
// -0 is the key of 0. Every NaN (no number is equal to it, but it is one
// value to a group or a key) is the key of one NaN, which sorts after
// every number.
template <typename Bits>
void FloatKey(const uint8_t* value, uint8_t* out) {
  const unsigned n = sizeof(Bits);
  const Bits sign = (Bits)1 << (8 * n - 1);
  // A magnitude above infinity's (the exponent all ones) is a NaN; the
  // quiet NaN with no payload stands for them all.
  const Bits infinity = n == 4 ? (Bits)0x7F800000u : (Bits)0x7FF0000000000000ull;
  const Bits quietNaN = n == 4 ? (Bits)0x7FC00000u : (Bits)0x7FF8000000000000ull;
  Bits bits = 0;
  for (unsigned i = 0; i < n; ++i) bits = (Bits)(bits << 8 | value[i]);
  Bits magnitude = bits & ~sign;
  if (magnitude == 0) bits = 0;
  else if (magnitude > infinity) bits = quietNaN;
  bits = bits & sign ? (Bits)~bits : (Bits)(bits | sign);
  for (unsigned i = 0; i < n; ++i) out[i] = (uint8_t)(bits >> (8 * (n - 1 - i)));
}

// The key field of a column entry (null: the column has no entry), handed
// byte by byte, or in runs, to a sink: a key being built (KeyBuilder) or a
// key being compared with it (KeyMatcher), so that both follow the one
// rule. False for a type that has no key form.
template <typename Sink>
bool EmitKeyField(Sink* sink, const ColumnEntry* entry) {
  if (!entry) {
    sink->Feed(0);
    return true;
  }
  int32_t width = FixedValueWidth(entry->type);
  if (width < 0 || (width > 0 && entry->length != (uint32_t)width)) return false;
  const uint8_t* v = entry->value;
  uint32_t n = entry->length;
  sink->Feed(1);
  switch (entry->type) {
    case QN_DB_TYPE_SMALLINT:
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY:
      // Big-endian signed numbers sort as unsigned bytes once their sign
      // bit is flipped.
      sink->Feed((uint8_t)(v[0] ^ 0x80));
      sink->Feed(v + 1, n - 1);
      break;
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY: sink->FeedCollated(v, n); break;
    case QN_DB_TYPE_FLOAT:
    case QN_DB_TYPE_DOUBLE: {
      uint8_t key[8];
      if (n == 4) FloatKey<uint32_t>(v, key);
      else FloatKey<uint64_t>(v, key);
      sink->Feed(key, n);
      break;
    }
    default:  // dates, times and booleans as stored
      sink->Feed(v, n);
      break;
  }
  return true;
}

struct KeyBuilder {
  std::string* key;
  void Feed(uint8_t b) { key->push_back((char)b); }
  void Feed(const uint8_t* bytes, uint32_t n) { key->append((const char*)bytes, n); }
  // A text's bytes through the collation table, then 0.
  void FeedCollated(const uint8_t* text, uint32_t n) { AppendCollated(key, text, n); }
};

}  // namespace

bool AppendKeyField(std::string* key, const ColumnEntry* entry) {
  KeyBuilder builder{key};
  return EmitKeyField(&builder, entry);
}

bool RecordKey(uint32_t tag, const uint8_t* record, uint32_t length, const uint8_t* keyColumns,
               uint32_t keyCount, std::string* key) {
  key->clear();
  switch (tag) {
    case QN_DB_TAG_INDEX:
      if (length < QN_DB_INDEX_RECORD_LENGTH) return false;
      key->assign((const char*)record + QN_DB_INDEX_RECORD_LENGTH,
                  length - QN_DB_INDEX_RECORD_LENGTH);
      return true;
    case QN_DB_TAG_DIRECTORY: {
      if (length < QN_DB_DIRECTORY_RECORD_LENGTH) return false;
      uint32_t n = DirectoryNameLength(record);
      if (n != length - QN_DB_DIRECTORY_RECORD_LENGTH) return false;
      key->push_back(1);
      key->push_back(1);
      AppendCollated(key, DirectoryName(record), n);
      return true;
    }
    case QN_DB_TAG_ROWS: {
      if (length < QN_DB_ROW_RECORD_LENGTH) return false;
      if (keyCount == 0) {
        const uint8_t* id = record + offsetof(DatabaseRowRecord, recordId);
        for (int i = 3; i >= 0; --i) key->push_back((char)id[i]);
        return true;
      }
      for (uint32_t k = 0; k < keyCount; ++k) {
        ColumnEntry entry;
        bool damaged = false;
        bool found = FindColumn(record, length, keyColumns[k], &entry, &damaged);
        if (damaged || !AppendKeyField(key, found ? &entry : nullptr)) return false;
      }
      return true;
    }
    default: return false;
  }
}

namespace {

// Compares a key with bytes fed to it one at a time, until they differ.
struct KeyMatcher {
  const uint8_t* key;
  uint32_t length;
  uint32_t at = 0;
  int order = 0;
  bool decided = false;
  void Feed(uint8_t b) {
    if (decided) return;
    if (at == length) {
      order = -1;  // the key is a prefix of the record's
      decided = true;
    } else if (key[at] != b) {
      order = key[at] < b ? -1 : 1;
      decided = true;
    } else {
      ++at;
    }
  }
  void Feed(const uint8_t* bytes, uint32_t n) {
    if (decided) return;
    for (uint32_t i = 0; i < n; ++i, ++at) {
      if (at == length || key[at] != bytes[i]) {
        order = at == length || key[at] < bytes[i] ? -1 : 1;
        decided = true;
        return;
      }
    }
  }
  void FeedCollated(const uint8_t* text, uint32_t n) {
    for (uint32_t i = 0; i < n && !decided; ++i) Feed(qndbCollationTable[text[i]]);
    Feed(0);
  }
  int End() const { return decided ? order : at < length ? 1 : 0; }
};

}  // namespace

bool CompareKeyWithRecord(const uint8_t* key, uint32_t keyLength, uint32_t tag,
                          const uint8_t* record, uint32_t length, const uint8_t* keyColumns,
                          uint32_t keyCount, int* order) {
  if (tag == QN_DB_TAG_INDEX) {
    if (length < QN_DB_INDEX_RECORD_LENGTH) return false;
    *order = CompareKeys(key, keyLength, record + QN_DB_INDEX_RECORD_LENGTH,
                         length - QN_DB_INDEX_RECORD_LENGTH);
    return true;
  }
  if (tag != QN_DB_TAG_ROWS) {
    std::string recordKey;
    if (!RecordKey(tag, record, length, keyColumns, keyCount, &recordKey)) return false;
    *order = CompareKeys(key, keyLength, (const uint8_t*)recordKey.data(),
                         (uint32_t)recordKey.size());
    return true;
  }
  if (length < QN_DB_ROW_RECORD_LENGTH) return false;
  KeyMatcher m{key, keyLength};
  if (keyCount == 0) {
    const uint8_t* id = record + offsetof(DatabaseRowRecord, recordId);
    for (int i = 3; i >= 0; --i) m.Feed(id[i]);
  }
  // Every key column is read even once the order is known, so that a
  // damaged one fails as RecordKey fails.
  for (uint32_t k = 0; k < keyCount; ++k) {
    ColumnEntry entry;
    bool damaged = false;
    bool found = FindColumn(record, length, keyColumns[k], &entry, &damaged);
    if (damaged || !EmitKeyField(&m, found ? &entry : nullptr)) return false;
  }
  *order = m.End();
  return true;
}

}  // namespace qndb
