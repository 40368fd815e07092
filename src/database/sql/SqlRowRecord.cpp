#include "database/sql/SqlRowRecord.h"

#include <string.h>

#include "support/streams/DataFile.h"

bool SqlWriteRow(TempRecordFile* file, const SqlRow& row) {
  size_t size = 0;
  for (const SqlValue& v : row) size += 6 + v.bytes.size();
  if (size > INT32_MAX) return false;
  std::string record(size, '\0');
  char* at = &record[0];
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
  for (SqlValue& v : *row) {
    char head[6];
    int32_t actual = 0;
    if (!in->Read(head, 6, &actual) || actual != 6) return false;
    int16_t type;
    int32_t length;
    memcpy(&type, head, 2);
    memcpy(&length, head + 2, 4);
    if (length < 0 || type < 0 || type > 255) return false;
    v.type = (uint8_t)type;
    v.bytes.resize((size_t)length);
    if (length && (!in->Read(&v.bytes[0], length, &actual) || actual != length)) return false;
  }
  return true;
}
