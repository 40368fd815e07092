#include "database/builtin/TableCursor.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "database/builtin/Blobs.h"
#include "database/builtin/LostTables.h"
#include "database/builtin/Records.h"
#include "database/builtin/Rows.h"
#include "database/builtin/Schema.h"
#include "database/builtin/KeptRow.h"
#include "database/engine/TextMatch.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"

// AND and OR nest to the right, one level per comparison of a WHERE
// clause: the right side is walked in a loop, so that a long clause does
// not take the stack's depth.
void QndbFreeCondition(qndbCondition* node) {
  while (node) {
    QndbFreeCondition(node->left);
    qndbCondition* right = node->right;
    delete node;
    node = right;
  }
}

namespace {

const qndbColumnInfo* ColumnByName(const qndbTableInfo* info, const string& name) {
  for (const qndbColumnInfo* c = info->columns; c; c = c->next)
    if (c->name.Compare(name) == 0) return c;
  return nullptr;
}

void ReadLiteral(qndbCondition* node) {
  const string& v = node->value;
  node->literal.Read(std::string(v.IsEmpty() ? "" : v.CString(), (size_t)v.Length()),
                     (uint8_t)node->type);
}

// A copy with every comparison's column resolved; false for an unknown
// column (*out then holds what was copied, for the caller to free).
bool CopyCondition(const qndbTableInfo* info, const SqlBoundCondition* node, qndbCondition** out) {
  for (;;) {
    *out = nullptr;
    if (!node) return true;
    qndbCondition* copy = new qndbCondition;
    copy->op = node->op;
    copy->function = node->function;
    *out = copy;
    if (node->op != kSqlAnd && node->op != kSqlOr) {
      copy->value = string(node->value);
      copy->column = string(node->column);
      const qndbColumnInfo* c = ColumnByName(info, copy->column);
      if (!c) return false;
      copy->columnIndex = c->index;
      copy->type = c->type;
      ReadLiteral(copy);
      return true;
    }
    if (!CopyCondition(info, node->left, &copy->left)) return false;
    node = node->right;
    out = &copy->right;
  }
}

// Takes the values of a condition shaped as the copy is (the same
// connectives, and comparisons of the same operator, function and
// column), as a join's inner table receives for each row of the tables
// before it: the copy's columns stay resolved. False for another shape;
// the copy, perhaps partly changed, is then to be made anew.
bool RefreshCondition(qndbCondition* copy, const SqlBoundCondition* node) {
  for (;;) {
    if (!copy || !node) return !copy && !node;
    if (copy->op != node->op || copy->function != node->function) return false;
    if (node->op != kSqlAnd && node->op != kSqlOr) {
      // A join hands the same tree again: its column's text is the one the
      // copy holds, and a value as it was leaves the literal as it was.
      if (copy->column.Storage() != node->column &&
          copy->column.Compare(string(node->column)) != 0)
        return false;
      if (copy->value.Storage() == node->value) return true;
      copy->value = string(node->value);
      ReadLiteral(copy);
      return true;
    }
    if (!RefreshCondition(copy->left, node->left)) return false;
    copy = copy->right;
    node = node->right;
  }
}

uint64_t Load64(const uint8_t* p) { return ((uint64_t)qndb::Load32(p) << 32) | qndb::Load32(p + 4); }

// The stored entry decoded for the comparisons (a BLOB's bytes read into
// *blob); false when its BLOB cannot be read.
bool DecodeEntry(qndbFile* file, const qndb::ColumnEntry& e, SqlComparand* v, std::string* blob) {
  v->type = e.type;
  switch (e.type) {
    case QN_DB_TYPE_SMALLINT: v->number = (int16_t)qndb::Load16(e.value); return true;
    case QN_DB_TYPE_INTEGER: v->number = (int32_t)qndb::Load32(e.value); return true;
    case QN_DB_TYPE_FLOAT: {
      uint32_t bits = qndb::Load32(e.value);
      float f;
      memcpy(&f, &bits, 4);
      v->number = f;
      return true;
    }
    case QN_DB_TYPE_DOUBLE: {
      uint64_t bits = Load64(e.value);
      memcpy(&v->number, &bits, 8);
      return true;
    }
    case QN_DB_TYPE_DATE:
    case QN_DB_TYPE_TIME:
      for (int i = 0; i < 3; i++) v->parts[i] = (int16_t)qndb::Load16(e.value + 2 * i);
      return true;
    case QN_DB_TYPE_BOOLEAN: v->truth = e.value[0] != 0; return true;
    case QN_DB_TYPE_BINARY:
    case QN_DB_TYPE_BLOB:
    case QN_DB_TYPE_LONG_BINARY: {
      // A row holds a BLOB by its 4-byte id, nothing else.
      if (e.length != 4) {
        qndb::Damaged(file, "a BLOB value is not well formed");
        return false;
      }
      QN::Handle h = QndbReadBlob(file, qndb::Load32(e.value));
      if (!h) return false;
      blob->assign(*h, (size_t)QN::GetHandleSize(h));
      QN::DisposeHandle(h);
      v->text = blob->data();
      v->length = blob->size();
      return true;
    }
    default:
      break;
  }
  v->text = (const char*)e.value;
  v->length = e.length;
  return true;
}

// Whether a stored value's type code is its column's: a byte-string or
// BLOB column holds its BLOB's id under any of the three BLOB codes.
bool TypeFits(uint32_t stored, uint32_t column) {
  auto blob = [](uint32_t t) {
    return t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB || t == QN_DB_TYPE_LONG_BINARY;
  };
  return stored == column || (blob(stored) && blob(column));
}

const char kWrongType[] = "a row holds a value of another type than its column's";

bool CompareEntry(qndbFile* file, const qndbCondition* node, const qndb::ColumnEntry& e) {
  // A value of another type is damage (a row of another table's shape,
  // say), never a value to compare.
  if (!TypeFits(e.type, node->type)) {
    qndb::Damaged(file, kWrongType);
    return false;
  }
  // Whole numbers against the literal's value (as SqlSatisfies compares
  // them) without the general decoding: a scan's usual test.
  if (node->op < kSqlLike) {
    if (e.type == QN_DB_TYPE_INTEGER)
      return SqlCompareOp(node->op, (double)(int32_t)qndb::Load32(e.value), node->literal.number);
    if (e.type == QN_DB_TYPE_SMALLINT)
      return SqlCompareOp(node->op, (double)(int16_t)qndb::Load16(e.value), node->literal.number);
  }
  SqlComparand v;
  std::string blob;
  if (!DecodeEntry(file, e, &v, &blob)) return false;
  return SqlSatisfies(v, node->op, node->function, node->literal);
}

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

// How the walk over the rows is bounded: by a key prefix, else by a range
// of the first key column.
void PlanWalk(qndbTableCursor* cursor) {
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

// Where the walk starts: the prefix, the range's start, or the table's
// first row (an empty key).
const std::string& WalkStart(const qndbTableCursor* cursor) {
  return cursor->keyPrefix.empty() ? cursor->rangeStart : cursor->keyPrefix;
}

}  // namespace

// After a seek of the key prefix (ahead: a live row has it) or on a row of
// it (nothing ahead).
static void NoteKeyWalk(qndbTableCursor* cursor, bool ahead) {
  cursor->keyWalkOver = cursor->info->keyCount == 1 && !cursor->keyPrefix.empty() &&
                        cursor->keyPrefixWhole && !ahead;
  cursor->keyWalkMark = QndbKeptRowChangeMark(&cursor->kept);
}

namespace {

// The condition on a row record (null: no row, which no comparison keeps).
bool EvaluateOnRow(qndbFile* file, const uint8_t* row, uint32_t length,
                   const qndbCondition* node) {
  while (node && (node->op == kSqlAnd || node->op == kSqlOr)) {
    bool left = EvaluateOnRow(file, row, length, node->left);
    if (left != (node->op == kSqlAnd)) return left;  // false for AND, true for OR
    node = node->right;
  }
  if (!node) return true;
  if (!row) return false;
  qndb::ColumnEntry e;
  bool damaged = false;
  bool has = qndb::FindColumn(row, length, (uint8_t)node->columnIndex, &e, &damaged);
  // Entries that cannot be read are no NULL, and satisfy nothing.
  if (damaged) {
    qndb::Damaged(file, "a row's values are not well formed");
    return false;
  }
  if (node->op == kSqlIsNull) return !has;
  if (node->op == kSqlIsNotNull) return has;
  return has && CompareEntry(file, node, e);
}

// Every entry of a row answered from the table's tree names a column the
// table has, with a value of that column's type: an entry for another is a
// row of another table's shape, or entries damaged in place (a length
// word, a type, a column number), never a row to answer. (A row a
// condition leaves out is not walked: the columns it tests are checked as
// they are compared, and a scan pays for the walk of its answers alone.)
// False with the file's error set otherwise.
bool RowFitsTable(qndbFile* file, const qndbTableInfo* info, const uint8_t* row,
                  uint32_t length) {
  qndb::RowReader reader(row, length);
  qndb::ColumnEntry e;
  while (reader.Next(&e)) {
    uint8_t type = info->columnType[e.column];
    if (type == 0 || !TypeFits(e.type, type)) {
      qndb::Damaged(file, type ? kWrongType : "a row holds a value for a column its table lacks");
      return false;
    }
  }
  if (!reader.Damaged()) return true;
  qndb::Damaged(file, "a row's values are not well formed");
  return false;
}

// RowFitsTable for a row the cursor answers, which it keeps for the values
// asked of it: the one walk over the entries that checks them notes where
// each column's first entry lies, and the row is copied (it is pinned now,
// and will not be between rows).
bool HoldRow(qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  qndbKeptRow& kept = cursor->kept;
  QndbKeptRowDropped(&kept);
  if (++kept.stamp == 0) {
    memset(kept.seen, 0, sizeof kept.seen);
    kept.stamp = 1;
  }
  uint32_t stamp = kept.stamp;
  const uint8_t* columnType = cursor->info->columnType;
  qndb::RowReader reader(row, length);
  qndb::ColumnEntry e;
  while (reader.Next(&e)) {
    uint8_t type = columnType[e.column];
    if (type == 0 || !TypeFits(e.type, type)) {
      qndb::Damaged(cursor->engine->file,
                    type ? kWrongType : "a row holds a value for a column its table lacks");
      return false;
    }
    if (kept.seen[e.column] == stamp) continue;
    kept.seen[e.column] = stamp;
    kept.at[e.column] = (uint32_t)(e.value - row);
    kept.length[e.column] = e.length;
    kept.type[e.column] = e.type;
  }
  if (reader.Damaged()) {
    qndb::Damaged(cursor->engine->file, "a row's values are not well formed");
    return false;
  }
  if (kept.bytes.size() < length) kept.bytes.resize(length);
  memcpy(kept.bytes.data(), row, length);
  QndbKeptRowTaken(&kept, cursor->tree->PlaceWord());
  return true;
}

// Whether the row's key starts with the cursor's key prefix: its key
// fields are built only as far as the prefix reaches (mostly the first
// alone). False with *damaged for entries that cannot be read.
bool RowHasKeyPrefix(qndbTableCursor* cursor, const uint8_t* row, uint32_t length,
                     bool* damaged) {
  const std::string& prefix = cursor->keyPrefix;
  // A prefix of one SmallInt or Integer field (a join's inner table sought
  // by a number) against such a value: the field is its bytes with the
  // sign bit turned, compared where they lie.
  qndb::ColumnEntry first;
  if (length >= QN_DB_ROW_RECORD_LENGTH && (prefix.size() == 3 || prefix.size() == 5) &&
      qndb::FindColumn(row, length, cursor->info->keyColumn[0], &first) &&
      ((first.type == QN_DB_TYPE_SMALLINT && first.length == 2) ||
       (first.type == QN_DB_TYPE_INTEGER && first.length == 4)) &&
      first.length + 1 == prefix.size()) {
    const uint8_t* p = (const uint8_t*)prefix.data();
    bool same = p[0] == 1 && p[1] == (uint8_t)(first.value[0] ^ 0x80);
    for (uint32_t i = 1; same && i < first.length; i++) same = p[1 + i] == first.value[i];
    return same;
  }
  std::string& key = cursor->keyScratch;
  key.clear();
  const qndbTableInfo* info = cursor->info;
  for (uint32_t k = 0; k < info->keyCount && key.size() < prefix.size(); k++) {
    qndb::ColumnEntry entry;
    bool found = length >= QN_DB_ROW_RECORD_LENGTH &&
                 qndb::FindColumn(row, length, info->keyColumn[k], &entry, damaged);
    if (length < QN_DB_ROW_RECORD_LENGTH || *damaged ||
        !qndb::AppendKeyField(&key, found ? &entry : nullptr))
      return !(*damaged = true);
  }
  return qndb::KeyHasPrefix((const uint8_t*)key.data(), (uint32_t)key.size(),
                            (const uint8_t*)prefix.data(), (uint32_t)prefix.size());
}

// Whether the row's first key field is past the end of the cursor's
// range. True with *damaged for entries that cannot be read.
bool RowPastRange(qndbTableCursor* cursor, const uint8_t* row, uint32_t length, bool* damaged) {
  std::string& key = cursor->keyScratch;
  key.clear();
  qndb::ColumnEntry entry;
  bool found = length >= QN_DB_ROW_RECORD_LENGTH &&
               qndb::FindColumn(row, length, cursor->info->keyColumn[0], &entry, damaged);
  if (length < QN_DB_ROW_RECORD_LENGTH || *damaged ||
      !qndb::AppendKeyField(&key, found ? &entry : nullptr))
    return *damaged = true;
  return qndb::CompareKeys(key, cursor->rangeEnd) > 0;
}

// Where the row stands against the cursor's range, read from its first
// key column as a number (which orders as its key field does) when the row
// holds a value of the column's type there: 0 inside, 1 past the end; -1
// for any other row, which its key fields and the whole condition judge.
int RangePlace(const qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  if (!cursor->rangeType) return -1;
  qndb::ColumnEntry e;
  if (!qndb::FindColumn(row, length, cursor->info->keyColumn[0], &e) ||
      e.type != cursor->rangeType)
    return -1;
  int32_t v = e.type == QN_DB_TYPE_SMALLINT ? (int16_t)qndb::Load16(e.value)
                                            : (int32_t)qndb::Load32(e.value);
  if (v > cursor->rangeHigh) return 1;
  return v >= cursor->rangeLow ? 0 : -1;
}

// The condition on a row inside the range: the comparisons it does not
// stand for.
bool EvaluateRestOnRow(const qndbTableCursor* cursor, const uint8_t* row, uint32_t length) {
  for (const qndbCondition* c : cursor->rangeRest)
    if (!EvaluateOnRow(cursor->engine->file, row, length, c)) return false;
  return true;
}

}  // namespace

bool EvaluateCondition(qndbFile* file, qndbTree* tree, const qndbCondition* node) {
  if (!node) return true;
  // The row is pinned once for the whole condition.
  uint32_t length;
  const uint8_t* row = tree->CurrentRecord(&length);
  bool result = EvaluateOnRow(file, row, length, node);
  if (row) tree->ReleaseCurrent();
  return result;
}

// The name of a table's tree: its id in decimal (written here, not by
// snprintf: each statement opens a cursor).
static string TreeNameOf(int32_t id) {
  char text[12];
  char* p = text + sizeof text;
  uint32_t n = id < 0 ? 0u - (uint32_t)id : (uint32_t)id;
  *--p = 0;
  do *--p = (char)('0' + n % 10);
  while (n /= 10);
  if (id < 0) *--p = '-';
  return string(p);
}

qndbTableCursor* QndbOpenTableCursor(qndbEngine* engine, const string& table,
                                     const ColumnNameNode* names,
                                     const SqlBoundCondition* condition) {
  QndbClearError(engine);
  int32_t id = DatabaseFindIndexByName(engine, table);
  if (id < 0) {
    // No such table, unless the file lost it.
    QndbTablesLost(engine);
    return nullptr;
  }
  qndbTableCursor* cursor = new qndbTableCursor;
  cursor->engine = engine;
  cursor->table = table;
  cursor->info = FindTableInfoById(engine, id);
  if (!cursor->info) {
    delete cursor;
    return nullptr;
  }
  bool ok = true;
  size_t count = 0;
  for (const qndbColumnInfo* c = cursor->info->columns; c; c = c->next) count++;
  cursor->columns.reserve(count);
  for (const ColumnNameNode* n = names; ok && n; n = n->next) {
    string name(n->name);
    if (name.Length() == 1 && name.CString()[0] == '*') {
      for (const qndbColumnInfo* c = cursor->info->columns; c; c = c->next)
        cursor->columns.push_back({c->name, c->index, c->type});
    } else if (const qndbColumnInfo* c = ColumnByName(cursor->info, name)) {
      cursor->columns.push_back({string(), c->index, c->type});
    } else {
      ok = false;
    }
  }
  ok = ok && CopyCondition(cursor->info, condition, &cursor->condition);
  if (ok) {
    // From here on a failure is the file's.
    const qndbTableInfo* info = cursor->info;
    cursor->tree = FindTableTree(engine->file, TreeNameOf(id), nullptr, info->keyColumn,
                                 info->keyCount);
    ok = cursor->tree != nullptr;
    if (ok) QndbKeptRowOpened(cursor);
    if (ok) PlanWalk(cursor);
    bool duplicate;
    if (ok && !WalkStart(cursor).empty() && !cursor->rangeEmpty) {
      ok = cursor->tree->Seek(WalkStart(cursor), &duplicate);
      NoteKeyWalk(cursor, duplicate);
    }
    if (!ok) QndbStoreFailed(engine, kStoreDamaged, kQndbTreeMissing);
  }
  if (!ok) {
    QndbCursorClose(cursor);
    return nullptr;
  }
  return cursor;
}

namespace {

void WatchFile(qndbTableCursor* cursor) { QndbWatchFile(cursor->engine); }

bool StepFailed(qndbTableCursor* cursor, const char* what) {
  return QndbStepFailed(cursor->engine, cursor->tree, what);
}

// WatchFile when there is something to clear: an error or a rollback's
// reason to be dealt with (without either, clearing changes nothing).
void WatchFileQuickly(qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  if (file && QndbKeptRowFileNeedsWatching(&cursor->kept)) WatchFile(cursor);
}

// StepFailed after a row was found, mostly with nothing failed: the same
// test without the calls first.
void StepFailedOnRow(qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  if (cursor->tree->Failed() || !file || file->error.code) StepFailed(cursor, kQndbRowsUnreadable);
}

// One statement may walk more rows than the cache holds: between rows no
// block of the walk is pinned and every tree finds its place again by key,
// so the cache is brought back under its bound there too, not only between
// calls. A transaction that must roll back writes nothing out: its cache
// grows as it did. False, the engine's error set, when the write-out
// failed (the transaction must then roll back).
bool TrimBetweenRows(qndbTableCursor* cursor) {
  qndbFile* file = cursor->engine->file;
  if (!file || file->cachedBlocks <= file->cacheLimit || file->mustRollBack) return true;
  if (TrimBlockCache(file)) return true;
  QndbStoreFailed(cursor->engine, kStoreWriteFailed, "Unable to write the database file");
  return false;
}

}  // namespace

bool QndbCursorMoveNext(qndbTableCursor* cursor) {
  cursor->onRow = false;
  QndbKeptRowDropped(&cursor->kept);
  if (!cursor->tree) return false;
  WatchFileQuickly(cursor);
  QndbCursorReleaseValue(cursor);
  bool trimmed = TrimBetweenRows(cursor);
  if (trimmed && cursor->keyPrefix.empty() && !cursor->rangeEmpty) {
    // A whole table, or from the start of a range to its end: each row is
    // pinned once, to be stepped to, placed against the range and tested.
    cursor->keyWalkOver = false;
    bool ends = !cursor->rangeEnd.empty();
    uint32_t length;
    while (const uint8_t* row = cursor->tree->StepMatchingRecord(&length)) {
      bool damaged = false;
      int place = RangePlace(cursor, row, length);
      if (place > 0 || (place < 0 && ends && RowPastRange(cursor, row, length, &damaged))) {
        cursor->tree->ReleaseCurrent();
        // The tree reports a key it cannot read.
        std::string key;
        if (damaged) cursor->tree->CurrentKey(&key);
        break;
      }
      // In the range only what it does not stand for is tested; without a
      // condition every row is kept.
      bool keep = place == 0 ? EvaluateRestOnRow(cursor, row, length)
                             : !cursor->condition || EvaluateOnRow(cursor->engine->file, row,
                                                                   length, cursor->condition);
      bool fits = !keep || HoldRow(cursor, row, length);
      cursor->tree->ReleaseCurrent();
      if (!fits) break;
      if (keep) {
        StepFailedOnRow(cursor);
        return cursor->onRow = true;
      }
      if (!(trimmed = TrimBetweenRows(cursor))) break;
    }
  }
  bool over = cursor->keyWalkOver &&
              cursor->keyWalkMark == QndbKeptRowChangeMark(&cursor->kept);
  // Each row of the prefix is pinned once, to be stepped to, matched
  // against the prefix and tested.
  uint32_t length;
  const uint8_t* row;
  while (trimmed && !over && !cursor->keyPrefix.empty() &&
         (row = cursor->tree->StepMatchingRecord(&length))) {
    bool damaged = false;
    bool inPrefix = RowHasKeyPrefix(cursor, row, length, &damaged);
    if (!inPrefix) {
      cursor->tree->ReleaseCurrent();
      // The tree reports a key it cannot read.
      std::string key;
      if (damaged) cursor->tree->CurrentKey(&key);
      break;
    }
    // The one row of a whole key: whether the condition keeps it or not,
    // no other follows.
    NoteKeyWalk(cursor, false);
    over = cursor->keyWalkOver;
    bool keep = EvaluateOnRow(cursor->engine->file, row, length, cursor->condition);
    bool fits = !keep || HoldRow(cursor, row, length);
    cursor->tree->ReleaseCurrent();
    if (!fits) break;
    if (keep) {
      StepFailed(cursor, kQndbRowsUnreadable);
      return cursor->onRow = true;
    }
    trimmed = TrimBetweenRows(cursor);
  }
  // The end of the rows, or of what could be read of them.
  StepFailed(cursor, kQndbRowsUnreadable);
  if (cursor->restarts) std::swap(cursor->spent, cursor->tree);
  delete cursor->tree;
  cursor->tree = nullptr;
  return false;
}

int32_t QndbCursorColumnCount(qndbTableCursor* cursor) { return (int32_t)cursor->columns.size(); }

string QndbCursorColumnName(qndbTableCursor* cursor, int32_t i) {
  if (i < 0 || i >= (int32_t)cursor->columns.size()) return string();
  return cursor->columns[i].name;
}

namespace {

// The value of result column i from the row MoveNext kept, while it stands
// (KeptRow.h); false otherwise (the tree is asked). A row another
// statement took away (deleted, or moved to another key) leaves the tree
// before the next row, whose values are not this row's: the copy is what
// is left of it.
bool HeldValue(qndbTableCursor* cursor, int32_t i, uint32_t* t, const void** v, uint32_t* n) {
  qndbKeptRow* kept = &cursor->kept;
  if (!kept->place) return false;
  // Gone, the row leaves the tree on its deleted record or, once the tree
  // found its place again, before the next row: the copy serves then too.
  if (!QndbKeptRowStands(kept) && (cursor->tree->OnLiveRecord() || cursor->tree->Failed()))
    return false;
  QndbReadKeptRow(kept, (uint32_t)cursor->columns[i].index, t, v, n);
  return true;
}

}  // namespace

bool QndbCursorColumnValue(qndbTableCursor* cursor, int32_t i, const void** value, uint8_t* type,
                           int32_t* length) {
  *value = nullptr;
  *type = 0;
  *length = 0;
  if (!cursor->tree || i < 0 || i >= (int32_t)cursor->columns.size()) return false;
  uint32_t t, n;
  const void* v;
  bool held = HeldValue(cursor, i, &t, &v, &n);
  if (held) WatchFileQuickly(cursor);
  else WatchFile(cursor);
  QndbCursorReleaseValue(cursor);
  if (!held) {
    // A value that cannot be read is no NULL.
    if (!GetColumnOfCurrent(cursor->tree, (uint32_t)cursor->columns[i].index, &t, &v, &n)) {
      StepFailed(cursor, kQndbRowsUnreadable);
      return false;
    }
    cursor->kept.pinned = true;
  }
  if (t != 0 && !TypeFits(t, cursor->columns[i].type)) {
    qndb::Damaged(cursor->engine->file, kWrongType);
    StepFailed(cursor, kQndbRowsUnreadable);
    return cursor->kept.pinned;
  }
  *type = (uint8_t)t;
  if (t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB || t == QN_DB_TYPE_LONG_BINARY) {
    // A row holds a BLOB by its 4-byte id; any other length is damage, not
    // an empty value.
    if (n != 4) {
      qndb::Damaged(cursor->engine->file, "a BLOB value is not well formed");
      StepFailed(cursor, kQndbRowsUnreadable);
      *type = 0;
      return cursor->kept.pinned;
    }
    uint32_t id;
    memcpy(&id, v, 4);
    QN::Handle blob = cursor->kept.blob = QndbReadBlob(cursor->engine->file, id);
    if (!blob) StepFailed(cursor, "The database file is damaged: a BLOB value is missing");
    *value = blob ? *blob : nullptr;
    *length = blob ? QN::GetHandleSize(blob) : 0;
    return cursor->kept.pinned || blob;
  }
  *value = v;
  *length = (int32_t)n;
  return cursor->kept.pinned;
}

void QndbCursorReleaseValue(qndbTableCursor* cursor) {
  // Mostly a value of the kept row: nothing to let go.
  qndbKeptRow& kept = cursor->kept;
  if (!kept.pinned && !kept.blob) return;
  if (kept.pinned && cursor->tree) ReleaseColumn(cursor->tree);
  kept.pinned = false;
  QN::DisposeHandle(kept.blob);
  kept.blob = nullptr;
}

int32_t QndbCursorColumnType(qndbTableCursor* cursor, int32_t i) {
  if (!cursor->tree || i < 0 || i >= (int32_t)cursor->columns.size()) return 0;
  WatchFile(cursor);
  // The row kept, as the values are read: the tree may stand before the
  // next row where this one went.
  uint32_t t, n;
  const void* v;
  if (HeldValue(cursor, i, &t, &v, &n)) return (int32_t)t;
  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentRecord(&length);
  if (!row) {
    StepFailed(cursor, kQndbRowsUnreadable);
    return 0;
  }
  qndb::ColumnEntry e;
  int32_t type = qndb::FindColumn(row, length, (uint8_t)cursor->columns[i].index, &e) ? e.type : 0;
  cursor->tree->ReleaseCurrent();
  return type;
}

bool QndbCursorRowGone(qndbTableCursor* cursor) {
  if (cursor->tree->OnLiveRecord()) return false;
  if (!StepFailed(cursor, kQndbRowsUnreadable))
    QndbSetError(cursor->engine, kQndbNoSuchTable, "The current row is no longer in the table");
  return true;
}

bool QndbCursorDeleteRecord(qndbTableCursor* cursor) {
  if (!cursor->tree || !cursor->onRow) return false;
  if (QndbRefusesChanges(cursor->engine)) return false;
  WatchFile(cursor);
  QndbCursorReleaseValue(cursor);
  if (QndbCursorRowGone(cursor)) return false;
  // The cursor stays on the row: its kept values are what is left of it,
  // and a change of it from now on is refused as it is for a row another
  // statement deleted.
  if (cursor->tree->DeleteCurrent()) return true;
  return QndbStoreFailed(cursor->engine, kStoreDamaged, kQndbRowsUnreadable);
}

void QndbCursorClose(qndbTableCursor* cursor) {
  if (!cursor) return;
  QndbCursorReleaseValue(cursor);
  delete cursor->tree;
  delete cursor->spent;
  ReleaseTableInfo(cursor->info);
  QndbFreeCondition(cursor->condition);
  delete cursor;
}

namespace {

// The table's tree again, once a walk that ran to its end let it go.
bool ReopenTree(qndbTableCursor* cursor) {
  if (cursor->tree) return true;
  if (cursor->spent && !cursor->spent->Failed()) {
    cursor->tree = cursor->spent;
    cursor->spent = nullptr;
    return true;
  }
  const qndbTableInfo* info = cursor->info;
  cursor->tree = FindTableTree(cursor->engine->file, TreeNameOf(info->id), nullptr,
                               info->keyColumn, info->keyCount);
  return cursor->tree != nullptr;
}

}  // namespace

// What every restart does first: no row, no value held, no error left.
static void StopForRestart(qndbTableCursor* cursor) {
  cursor->restarts = true;
  QndbClearError(cursor->engine);
  QndbCursorReleaseValue(cursor);
  cursor->onRow = false;
  QndbKeptRowDropped(&cursor->kept);
}

// The walk of a restart after its plan (planned: the condition could be
// taken), or no tree when it cannot start.
static bool StartRestartedWalk(qndbTableCursor* cursor, bool planned, bool walk) {
  bool ok = planned;
  if (!ok) {
    cursor->prefixNode = nullptr;
    cursor->keyPrefix.clear();
    cursor->rangeStart.clear();
    cursor->rangeEnd.clear();
    cursor->rangeEmpty = false;
    cursor->rangeType = 0;
  }
  // A walk seeks the start of its rows even without a key prefix: a tree
  // kept from an earlier walk stands somewhere in the table.
  bool duplicate = true;
  cursor->keyWalkOver = false;
  if (ok && ReopenTree(cursor) && (!walk || cursor->tree->Seek(WalkStart(cursor), &duplicate))) {
    if (walk) NoteKeyWalk(cursor, duplicate);
    return true;
  }
  if (ok) QndbStoreFailed(cursor->engine, kStoreDamaged, kQndbTreeMissing);
  delete cursor->tree;
  cursor->tree = nullptr;
  return false;
}

bool QndbCursorRestart(qndbTableCursor* cursor, const SqlBoundCondition* condition, bool walk) {
  StopForRestart(cursor);
  // A join restarts its inner table with the same condition but for the
  // values of the tables before it: the copy takes them in place.
  bool ok = cursor->condition && RefreshCondition(cursor->condition, condition);
  if (!ok) {
    qndbCondition* copy = nullptr;
    ok = CopyCondition(cursor->info, condition, &copy);
    QndbFreeCondition(cursor->condition);
    cursor->condition = copy;
  }
  if (ok) PlanWalk(cursor);
  return StartRestartedWalk(cursor, ok, walk);
}

namespace {

bool NumericType(uint32_t type) {
  return type == QN_DB_TYPE_SMALLINT || type == QN_DB_TYPE_INTEGER || type == QN_DB_TYPE_FLOAT ||
         type == QN_DB_TYPE_DOUBLE;
}

// Finds the copy's comparison of each of the nodes (found), when the copy
// was made from this very tree (its columns' texts are the tree's own) and
// every other comparison's value is the one the copy took: each found one
// an ordering comparison with a number column, whose literal then needs
// only its number. False otherwise.
bool FindWholeNodes(qndbCondition* copy, const SqlBoundCondition* node,
                    const SqlBoundCondition* const* nodes, size_t count, qndbCondition** found,
                    size_t* matched) {
  for (;;) {
    if (!copy || !node) return !copy && !node;
    if (copy->op != node->op || copy->function != node->function) return false;
    if (node->op != kSqlAnd && node->op != kSqlOr) {
      if (copy->column.Storage() != node->column) return false;
      size_t i = 0;
      while (i < count && nodes[i] != node) i++;
      if (i == count) return copy->value.Storage() == node->value;
      if (!NumericType(copy->type) || node->op < kSqlEqual || node->op > kSqlNotEqual)
        return false;
      found[i] = copy;
      ++*matched;
      return true;
    }
    if (!FindWholeNodes(copy->left, node->left, nodes, count, found, matched)) return false;
    copy = copy->right;
    node = node->right;
  }
}

// The literal ReadLiteral makes of the number's digits, for a number
// column: a number's comparisons read its number alone (no text, no date).
void SetWholeLiteral(qndbCondition* node, int32_t n) {
  SqlLiteral& l = node->literal;
  l.text.clear();
  l.number = n;
  l.truth = n != 0;
  l.hasDate = l.hasTime = false;
}

// The prefix of the comparison it came from, with its new value, in place
// (a whole number of the column's range keeps the field's width); false
// when the plan is to be made again.
bool SetIntegerPrefix(qndbTableCursor* cursor, const qndbCondition* p) {
  uint32_t width = p->type == QN_DB_TYPE_SMALLINT ? 2 : p->type == QN_DB_TYPE_INTEGER ? 4 : 0;
  double v = p->literal.number;
  if (!width || cursor->keyPrefix.size() != 1 + width ||
      (width == 2 && (v < INT16_MIN || v > INT16_MAX)))
    return false;
  qndb::SetIntegerKeyField(&cursor->keyPrefix[0], (int32_t)v, width);
  return true;
}

}  // namespace

int QndbCursorRestartWhole(qndbTableCursor* cursor, const SqlBoundCondition* condition,
                           const SqlBoundCondition* const* nodes, const int32_t* values,
                           size_t count, bool walk) {
  qndbCondition* found[kQndbMaxWholeValues];
  size_t matched = 0;
  if (!cursor->condition || count == 0 || count > kQndbMaxWholeValues ||
      !FindWholeNodes(cursor->condition, condition, nodes, count, found, &matched) ||
      matched != count)
    return 0;
  StopForRestart(cursor);
  // The prefix came from the first comparison of the first key column: the
  // plan would take it again, with the new value if it is a key field.
  bool kept = false;
  for (size_t i = 0; i < count; i++) {
    SetWholeLiteral(found[i], values[i]);
    kept |= found[i] == cursor->prefixNode;
  }
  if (!kept || !SetIntegerPrefix(cursor, cursor->prefixNode)) PlanWalk(cursor);
  return StartRestartedWalk(cursor, true, walk) ? 1 : -1;
}

bool QndbCursorRowKey(qndbTableCursor* cursor, std::string* key) {
  return cursor->tree && cursor->onRow && cursor->tree->CurrentKey(key);
}

bool QndbCursorSeekRow(qndbTableCursor* cursor, const std::string& key) {
  WatchFile(cursor);
  QndbCursorReleaseValue(cursor);
  cursor->onRow = false;
  QndbKeptRowDropped(&cursor->kept);
  bool duplicate;
  std::string at;
  if (!ReopenTree(cursor) || !cursor->tree->Seek(key, &duplicate) || !duplicate ||
      !cursor->tree->StepMatching() || !cursor->tree->CurrentKey(&at) || at != key) {
    // A row that is not there is no failure; one that cannot be read is.
    if (!cursor->tree) QndbStoreFailed(cursor->engine, kStoreDamaged, kQndbTreeMissing);
    else StepFailed(cursor, kQndbRowsUnreadable);
    return false;
  }
  uint32_t length;
  const uint8_t* row = cursor->tree->CurrentRecord(&length);
  bool fits = row && RowFitsTable(cursor->engine->file, cursor->info, row, length);
  if (row) cursor->tree->ReleaseCurrent();
  if (!fits) {
    StepFailed(cursor, kQndbRowsUnreadable);
    return false;
  }
  cursor->onRow = EvaluateCondition(cursor->engine->file, cursor->tree, cursor->condition);
  StepFailed(cursor, kQndbRowsUnreadable);
  return cursor->onRow;
}

bool QndbCursorWalkIsOver(qndbTableCursor* cursor) {
  const qndbFile* file = cursor->engine->file;
  const qndbKeptRow* kept = &cursor->kept;
  return cursor->tree && cursor->keyWalkOver && !kept->pinned && !kept->blob && file &&
         cursor->keyWalkMark == QndbKeptRowChangeMark(kept) && !cursor->tree->Failed() &&
         !QndbKeptRowFileNeedsWatching(kept) && file->cachedBlocks <= file->cacheLimit;
}

uint64_t QndbCursorChangeMark(qndbTableCursor* cursor) {
  return QndbKeptRowChangeMark(&cursor->kept);
}
