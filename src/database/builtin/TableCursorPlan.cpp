// How a table cursor's walk is bounded: a key prefix, or a range of the
// first key column, that the condition gives.
#include "database/builtin/TableCursor.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "database/builtin/TableCursorParts.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/RowRecord.h"

using namespace qndb::cursor;

namespace {

// The key field of the value that "column = literal" keeps, for a column
// whose rows all store it in one key form: integers when the literal is a
// whole number in their range (1.5 or 99999 in a small integer matches no
// row: no key), texts compared as they are (no UPPER or LOWER).
bool EqualityKeyField(const qndbCondition* c, std::string* key) {
  uint8_t bytes[4];
  qndb::ColumnEntry e;
  e.type = (uint8_t)c->type;
  switch (c->type) {
    case QN_DB_TYPE_SMALLINT:
    case QN_DB_TYPE_INTEGER: {
      double v = c->literal.number;
      bool small = c->type == QN_DB_TYPE_SMALLINT;
      if (v != (double)(int64_t)v || v < (small ? INT16_MIN : INT32_MIN) ||
          v > (small ? INT16_MAX : INT32_MAX))
        return false;
      if (small) qndb::Store16(bytes, (uint16_t)(int16_t)v);
      else qndb::Store32(bytes, (uint32_t)(int32_t)v);
      e.value = bytes;
      e.length = small ? 2 : 4;
      break;
    }
    case QN_DB_TYPE_TEXT:
      if (c->function != kSqlNoFunction) return false;
      e.value = (const uint8_t*)(c->value.IsEmpty() ? "" : c->value.CString());
      e.length = (uint32_t)c->value.Length();
      break;
    default:
      return false;
  }
  return qndb::AppendKeyField(key, &e);
}

// The key prefix of the rows "column LIKE pattern" keeps, for a text
// column: the pattern's literal start (up to its first "%" or "_"), whose
// bytes every value it matches starts with, in the key's collated form
// without the field's end (a byte-for-byte match: no function applied).
bool LikeKeyPrefix(const qndbCondition* c, std::string* key) {
  if (c->type != QN_DB_TYPE_TEXT || c->function != kSqlNoFunction) return false;
  const std::string& pattern = c->literal.text;
  size_t literal = pattern.find_first_of("%_");
  if (literal == std::string::npos) literal = pattern.size();
  if (literal == 0) return false;
  key->push_back(1);
  for (size_t i = 0; i < literal; i++)
    key->push_back((char)qndbCollationTable[(uint8_t)pattern[i]]);
  return true;
}

// The key prefix of the rows the condition can keep, when an equality on
// the table's first key column (or else a LIKE with a literal start on a
// text one) stands alone or in the chain of ANDs at the top of the
// condition; empty when no prefix bounds the rows. *whole: the prefix is a
// whole key field (an equality). Built in the cursor's buffers (a join
// plans each restart of its inner table).
void KeyPrefix(qndbTableCursor* cursor, bool* whole) {
  const qndbTableInfo* info = cursor->info;
  std::string& prefix = cursor->keyPrefix;
  std::string& key = cursor->keyScratch;
  prefix.clear();
  *whole = false;
  cursor->prefixNode = nullptr;
  if (info->keyCount == 0) return;
  bool like = false, first = true;
  for (const qndbCondition* node = cursor->condition; node; node = node->right) {
    const qndbCondition* c = node->op == kSqlAnd ? node->left : node;
    if (c && c->columnIndex == info->keyColumn[0]) {
      key.clear();
      if (c->op == kSqlEqual && EqualityKeyField(c, &key)) {
        prefix.swap(key);
        *whole = true;
        if (first) cursor->prefixNode = c;
        return;
      }
      first = false;
      key.clear();
      if (c->op == kSqlLike && !like && LikeKeyPrefix(c, &key)) {
        prefix.swap(key);
        like = true;
      }
    }
    if (node->op != kSqlAnd) break;
  }
}

// The first key field of an integer column holding v.
std::string IntegerKeyField(uint32_t type, int64_t v) {
  uint8_t bytes[4];
  qndb::ColumnEntry e;
  e.type = (uint8_t)type;
  e.value = bytes;
  if (type == QN_DB_TYPE_SMALLINT) {
    qndb::Store16(bytes, (uint16_t)(int16_t)v);
    e.length = 2;
  } else {
    qndb::Store32(bytes, (uint32_t)(int32_t)v);
    e.length = 4;
  }
  std::string key;
  qndb::AppendKeyField(&key, &e);
  return key;
}

// The range of the first key column that the comparisons in the chain of
// ANDs at the top of the condition leave, for a column of an integer type
// (whose key fields sort as the numbers do): a literal that is no whole
// number bounds it at the whole numbers inside (a > 1.5 is a >= 2). NULL
// satisfies no comparison, so a bound of either side leaves out the rows
// without a value, whose key fields sort first.
void KeyRange(const qndbTableInfo* info, const qndbCondition* node, qndbTableCursor* cursor) {
  cursor->rangeStart.clear();
  cursor->rangeEnd.clear();
  cursor->rangeEmpty = false;
  cursor->rangeType = 0;
  cursor->rangeRest.clear();
  if (info->keyCount == 0) return;
  uint32_t type = 0;
  for (const qndbColumnInfo* c = info->columns; c; c = c->next)
    if (c->index == info->keyColumn[0]) type = c->type;
  if (type != QN_DB_TYPE_SMALLINT && type != QN_DB_TYPE_INTEGER) return;
  bool small = type == QN_DB_TYPE_SMALLINT;
  double lowest = small ? INT16_MIN : INT32_MIN, highest = small ? INT16_MAX : INT32_MAX;
  double low = lowest, high = highest;
  bool bounded = false;
  for (; node; node = node->right) {
    const qndbCondition* c = node->op == kSqlAnd ? node->left : node;
    bool ordering = false;
    if (c && c->columnIndex == info->keyColumn[0] && c->op != kSqlAnd && c->op != kSqlOr) {
      double v = c->literal.number;
      ordering = c->op == kSqlGreater || c->op == kSqlNotLess || c->op == kSqlLess ||
                 c->op == kSqlNotGreater;
      bounded |= ordering;
      // No number orders against NaN.
      if (ordering && std::isnan(v)) cursor->rangeEmpty = true;
      else if (c->op == kSqlGreater) low = std::max(low, std::floor(v) + 1);
      else if (c->op == kSqlNotLess) low = std::max(low, std::ceil(v));
      else if (c->op == kSqlLess) high = std::min(high, std::ceil(v) - 1);
      else if (c->op == kSqlNotGreater) high = std::min(high, std::floor(v));
    }
    // A comparison the range stands for holds on every whole number of
    // the column inside it (an integer column's value is compared as a
    // number with the literal's, whatever function the comparison names).
    if (c && !ordering) cursor->rangeRest.push_back(c);
    if (node->op != kSqlAnd) break;
  }
  if (!bounded) return;
  if (cursor->rangeEmpty || low > high || low > highest || high < lowest) {
    cursor->rangeEmpty = true;
    return;
  }
  // From the first value (after the rows without one) to the last.
  cursor->rangeStart = low > lowest ? IntegerKeyField(type, (int64_t)low) : std::string(1, '\1');
  if (high < highest) cursor->rangeEnd = IntegerKeyField(type, (int64_t)high);
  cursor->rangeType = type;
  cursor->rangeLow = (int32_t)low;
  cursor->rangeHigh = (int32_t)high;
}

}  // namespace

// How the walk over the rows is bounded: by a key prefix, else by a range
// of the first key column.
void qndb::cursor::PlanWalk(qndbTableCursor* cursor) {
  KeyPrefix(cursor, &cursor->keyPrefixWhole);
  if (cursor->keyPrefix.empty()) {
    KeyRange(cursor->info, cursor->condition, cursor);
  } else {
    cursor->rangeStart.clear();
    cursor->rangeEnd.clear();
    cursor->rangeEmpty = false;
    cursor->rangeType = 0;
  }
}
