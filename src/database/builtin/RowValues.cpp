#include "database/builtin/RowValues.h"

#include <string.h>

#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "support/strings/String.h"

namespace {

const uint8_t* Slot(const void* values, const qndbValueDescriptor& d) {
  return (const uint8_t*)values + d.offset;
}

// The entry's value bytes, big-endian; false for a type rows do not hold.
bool ValueBytes(const void* values, const qndbValueDescriptor& d, std::string* out) {
  const uint8_t* slot = Slot(values, d);
  uint8_t b[8];
  switch (d.type) {
    case QN_DB_TYPE_SMALLINT: {
      int16_t v;
      memcpy(&v, slot, 2);
      qndb::Store16(b, (uint16_t)v);
      out->assign((char*)b, 2);
      return true;
    }
    case QN_DB_TYPE_INTEGER:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY:
    case QN_DB_TYPE_FLOAT: {
      uint32_t v;
      memcpy(&v, slot, 4);
      qndb::Store32(b, v);
      out->assign((char*)b, 4);
      return true;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t v;
      memcpy(&v, slot, 8);
      qndb::Store32(b, (uint32_t)(v >> 32));
      qndb::Store32(b + 4, (uint32_t)v);
      out->assign((char*)b, 8);
      return true;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) {
        int16_t v;
        memcpy(&v, slot + 2 * i, 2);
        qndb::Store16(b + 2 * i, (uint16_t)v);
      }
      out->assign((char*)b, 6);
      return true;
    case QN_DB_TYPE_BOOLEAN:
      out->assign(1, (char)(*slot ? 1 : 0));
      return true;
    case QN_DB_TYPE_TEXT:
    case QN_DB_TYPE_BINARY: {
      const string& s = *(const string*)slot;
      uint32_t n = (uint32_t)s.Length();
      qndb::Store32(b, n);
      out->assign((char*)b, 4);
      if (n) out->append(s.CString(), n);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool BuildRowRecord(const void* values, const qndbValueDescriptor* descriptors, uint32_t count,
                    uint8_t** record, uint32_t* length) {
  *record = nullptr;
  *length = 0;
  std::string row(10, '\0');
  std::string value;
  for (uint32_t i = 0; i < count; i++) {
    if (!ValueBytes(values, descriptors[i], &value)) continue;
    row += (char)(uint8_t)descriptors[i].column;
    row += (char)(uint8_t)descriptors[i].type;
    row += value;
  }
  if (row.size() > 0xFFFF) return false;
  qndb::Store16((uint8_t*)&row[0], (uint16_t)row.size());
  *record = new uint8_t[row.size()];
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
  if (!BuildRowRecord(values, descriptors, count, &record, &length)) return false;
  bool ok = qndb::RecordKey(QN_DB_TAG_ROWS, record, length, keyColumns, keyCount, key);
  delete[] record;
  return ok;
}
