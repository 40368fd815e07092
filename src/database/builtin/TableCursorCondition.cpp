// The condition of a table cursor: its copy, with each comparison's column
// resolved against the table, and its test on a row.
#include "database/builtin/TableCursor.h"

#include <string.h>

#include <string>

#include "database/builtin/Blobs.h"
#include "database/builtin/TableCursorParts.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/RowRecord.h"
#include "database/store/Tree.h"

using namespace qndb::cursor;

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

const qndbColumnInfo* qndb::cursor::ColumnByName(const qndbTableInfo* info, const string& name) {
  for (const qndbColumnInfo* c = info->columns; c; c = c->next)
    if (c->name.Compare(name) == 0) return c;
  return nullptr;
}

namespace {

void ReadLiteral(qndbCondition* node) {
  const string& v = node->value;
  node->literal.Read(std::string(v.IsEmpty() ? "" : v.CString(), (size_t)v.Length()),
                     (uint8_t)node->type);
}

}  // namespace

// A copy with every comparison's column resolved; false for an unknown
// column (*out then holds what was copied, for the caller to free).
bool qndb::cursor::CopyCondition(const qndbTableInfo* info, const SqlBoundCondition* node,
                                 qndbCondition** out) {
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
bool qndb::cursor::RefreshCondition(qndbCondition* copy, const SqlBoundCondition* node) {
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

// Whether a stored value's type code is its column's: a byte-string or
// BLOB column holds its BLOB's id under any of the three BLOB codes.
bool qndb::cursor::TypeFits(uint32_t stored, uint32_t column) {
  auto blob = [](uint32_t t) {
    return t == QN_DB_TYPE_BINARY || t == QN_DB_TYPE_BLOB || t == QN_DB_TYPE_LONG_BINARY;
  };
  return stored == column || (blob(stored) && blob(column));
}

const char qndb::cursor::kWrongType[] = "a row holds a value of another type than its column's";

namespace {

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

}  // namespace

// The condition on a row record (null: no row, which no comparison keeps).
bool qndb::cursor::EvaluateOnRow(qndbFile* file, const uint8_t* row, uint32_t length,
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

bool EvaluateCondition(qndbFile* file, qndbTree* tree, const qndbCondition* node) {
  if (!node) return true;
  // The row is pinned once for the whole condition.
  uint32_t length;
  const uint8_t* row = tree->CurrentRecord(&length);
  bool result = EvaluateOnRow(file, row, length, node);
  if (row) tree->ReleaseCurrent();
  return result;
}
