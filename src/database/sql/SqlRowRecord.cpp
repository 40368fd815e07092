/*
 * Tests a row record's framing by walking its column heads, so that later reads by stored length
 * stay inside the buffer.
 */
#include "database/sql/SqlRowRecord.h"

#include <string.h>

bool SqlCheckRowRecord(const char* record, int32_t size, int32_t columnCount) {
  if (size < kSqlRowRecordHead || SqlRowRecordRest(record) != size - kSqlRowRecordHead)
    return false;
  const char* at = record + kSqlRowRecordHead;
  const char* end = record + size;
  for (int32_t i = 0; i < columnCount; i++) {
    int16_t type;
    int32_t length;
    if (end - at < kSqlRowRecordColumnHead) return false;
    memcpy(&type, at, 2);
    memcpy(&length, at + 2, 4);
    at += kSqlRowRecordColumnHead;
    // Comparing length with the bytes left avoids forming a pointer past end.
    if (length < 0 || length > end - at || type < 0 || type > 255) return false;
    at += length;
  }
  return at == end;
}
