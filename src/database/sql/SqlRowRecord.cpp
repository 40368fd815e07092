#include "database/sql/SqlRowRecord.h"

#include <string.h>

#include "support/streams/DataFile.h"

bool SqlWriteRow(TempRecordFile* file, const SqlRow& row) {
  size_t size = 4;
  for (const SqlValue& v : row) size += 6 + v.bytes.size();
  if (size > INT32_MAX) return false;
  std::string record(size, '\0');
  int32_t rest = (int32_t)(size - 4);
  memcpy(&record[0], &rest, 4);
  char* at = &record[4];
  for (const SqlValue& v : row) {
    int16_t type = v.type;
    int32_t length = (int32_t)v.bytes.size();
    memcpy(at, &type, 2);
    memcpy(at + 2, &length, 4);
    if (length) memcpy(at + 6, v.bytes.data(), (size_t)length);
    at += 6 + length;
  }
  return TempRecordFileAppend(file, record.data(), (int32_t)size);
}

bool SqlReadRowRecord(DataFile* in, int32_t columnCount, SqlRow* row) {
  row->resize((size_t)(columnCount > 0 ? columnCount : 0));
  // The whole record in one read: a sort's merge reads every row this way.
  char head[4];
  int32_t actual = 0, size;
  if (!in->Read(head, 4, &actual) || actual != 4) return false;
  memcpy(&size, head, 4);
  if (size < 6 * (int32_t)row->size()) return false;
  static thread_local std::string record;
  record.resize((size_t)size);
  if (size && (!in->Read(&record[0], size, &actual) || actual != size)) return false;
  const char* at = record.data();
  const char* end = at + size;
  for (SqlValue& v : *row) {
    int16_t type;
    int32_t length;
    if (end - at < 6) return false;
    memcpy(&type, at, 2);
    memcpy(&length, at + 2, 4);
    at += 6;
    if (length < 0 || length > end - at || type < 0 || type > 255) return false;
    v.type = (uint8_t)type;
    v.bytes.assign(at, (size_t)length);
    at += length;
  }
  return at == end;
}
