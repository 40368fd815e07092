#include "database/sql/SqlRowRecord.h"

#include <string.h>

size_t SqlBeginRowRecord(std::string* out) {
  size_t start = out->size();
  out->append((size_t)kSqlRowRecordHead, '\0');
  return start;
}

void SqlAppendRecordValue(std::string* out, const SqlValue& v) {
  char head[kSqlRowRecordColumnHead];
  int16_t type = v.type;
  int32_t length = (int32_t)v.bytes.size();
  memcpy(head, &type, 2);
  memcpy(head + 2, &length, 4);
  out->append(head, sizeof head);
  out->append(v.bytes);
}

bool SqlEndRowRecord(std::string* out, size_t start) {
  size_t rest = out->size() - start - kSqlRowRecordHead;
  if (rest > (size_t)INT32_MAX - kSqlRowRecordHead) return false;
  int32_t n = (int32_t)rest;
  memcpy(&(*out)[start], &n, 4);
  return true;
}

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
    if (length < 0 || length > end - at || type < 0 || type > 255) return false;
    at += length;
  }
  return at == end;
}
