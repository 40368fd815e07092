// Starting a table cursor's walk again (a join's inner table, read again
// for each row of the tables before it), and seeking one row by its key.
#include "database/builtin/TableCursor.h"

#include <string.h>

#include <string>

#include "database/builtin/Rows.h"
#include "database/builtin/TableCursorParts.h"
#include "database/store/BlockLayout.h"
#include "database/store/DatabaseFile.h"
#include "database/store/DatabaseFileFormat.h"
#include "database/store/Keys.h"
#include "database/store/Tree.h"

using namespace qndb::cursor;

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
