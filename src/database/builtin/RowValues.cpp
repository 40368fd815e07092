/*
 * Packs typed values into the byte form of a row: a header that begins with the total length, then
 * one entry per value made of a column byte, a type byte and the data, numbers with the high byte
 * first. BuildRowRecord collects the entries from AppendRowEntry, and BuildKeyFromValues builds
 * such a record for a moment just to take its key.
 */
#include "database/builtin/RowValues.h"

#include <string.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "support/strings/String.h"

bool AppendRowEntry(std::vector<uint8_t>* row, const void* values,
                    const qndbValueDescriptor& d) {
  const uint8_t* slot = (const uint8_t*)values + d.offset;
  uint8_t b[2 + 8];
  b[0] = (uint8_t)d.column;
  b[1] = (uint8_t)d.type;
  uint32_t n;
  switch (d.type) {
    case QN_DB_TYPE_SMALLINT: {
      int16_t v;
      memcpy(&v, slot, 2);
      qndb::Store16(b + 2, (uint16_t)v);
      n = 2;
      break;
    }
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY:
    case QN_DB_TYPE_FLOAT: {
      uint32_t v;
      memcpy(&v, slot, 4);
      qndb::Store32(b + 2, v);
      n = 4;
      break;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t v;
      memcpy(&v, slot, 8);
      // The high half goes first, so the eight bytes read as one big-endian number: 1.0 is stored
      // as 3F F0 followed by six zero bytes.
      qndb::Store32(b + 2, (uint32_t)(v >> 32));
      qndb::Store32(b + 6, (uint32_t)v);
      n = 8;
      break;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) {
        int16_t v;
        memcpy(&v, slot + 2 * i, 2);
        qndb::Store16(b + 2 + 2 * i, (uint16_t)v);
      }
      n = 6;
      break;
    case QN_DB_TYPE_BOOLEAN:
      b[2] = *slot ? 1 : 0;
      n = 1;
      break;
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY: {
      // Here the offset must lead to a live string object, not to raw bytes.
      const string& s = *(const string*)slot;
      uint32_t length = (uint32_t)s.Length();
      // The length takes four bytes, so "abc" makes an entry of 2 + 4 + 3 = 9 bytes and an empty
      // text one of 6.
      qndb::Store32(b + 2, length);
      row->insert(row->end(), b, b + 6);
      if (length) {
        const uint8_t* text = (const uint8_t*)s.CString();
        row->insert(row->end(), text, text + length);
      }
      return true;
    }
    default:
      return false;
  }
  row->insert(row->end(), b, b + 2 + n);
  return true;
}

bool BuildRowRecord(const void* values, const qndbValueDescriptor* descriptors, uint32_t count,
                    uint8_t** record, uint32_t* length) {
  *record = nullptr;
  *length = 0;
  std::vector<uint8_t> row(QN_DB_ROW_RECORD_LENGTH, 0);
  for (uint32_t i = 0; i < count; i++) AppendRowEntry(&row, values, descriptors[i]);
  // The length field has 16 bits: a row of 65535 bytes still fits, one of 65536 is refused with
  // *record left null.
  if (row.size() > 0xFFFF) return false;
  qndb::Store16(&row[0], (uint16_t)row.size());
  *record = new uint8_t[row.size()];
  // The caller owns this copy and frees it with delete[].
  memcpy(*record, row.data(), row.size());
  *length = (uint32_t)row.size();
  return true;
}

bool BuildKeyFromValues(std::string* key, const void* values,
                        const qndbValueDescriptor* descriptors, uint32_t count,
                        const uint8_t* keyColumns, uint32_t keyCount) {
  // Built through a row so that both keys come from one code path.
  key->clear();
  uint8_t* record;
  uint32_t length;
  // Nothing needs freeing on this path, as a refused record is null.
  if (!BuildRowRecord(values, descriptors, count, &record, &length)) return false;
  bool ok = qndb::RecordKey(QN_DB_TAG_ROWS, record, length, keyColumns, keyCount, key);
  delete[] record;
  return ok;
}
