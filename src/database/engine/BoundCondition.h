/* The condition an engine's OpenTableCursor receives: the part of a WHERE
 * clause that concerns one table, every comparison reduced to a column of
 * that table and a value as text (a join's other side already filled in
 * from the current row of its table). The SQL front end builds the tree;
 * the engine only reads it, and the caller frees it with
 * SqlBoundConditionFree once the engine call has returned. The engine
 * copies what it keeps. Plug-in engines receive the same layout, so it is
 * fixed (i386):
 *
 *   SqlBoundCondition (24): +0 left, +4 right (operands of AND and OR;
 *     none for a comparison), +8 operator, +12 function (applied to the
 *     column's text before it is compared), +16 column, +20 value (string
 *     records the node holds one reference to each)
 *
 * A missing operand of AND or OR stands for a comparison the engine was
 * not given (it concerns another table, or applies a function the engine
 * does not know): it counts as true, so a table's filter keeps every row
 * the whole condition could keep and the front end evaluates the rest (for
 * SELECT, UPDATE and DELETE alike). C-compatible. */
#ifndef QN_DATABASE_ENGINE_BOUNDCONDITION_H
#define QN_DATABASE_ENGINE_BOUNDCONDITION_H

#include <stdint.h>

#include "support/records/RecordLayout.h"
#include "support/strings/StringRecord.h"

/* Operator codes, shared by the parser and the engines. */
enum {
  kSqlEqual = 0,         /* = */
  kSqlLess = 1,          /* < */
  kSqlGreater = 2,       /* > */
  kSqlNotGreater = 3,    /* <= */
  kSqlNotLess = 4,       /* >= */
  kSqlNotEqual = 5,      /* <> */
  kSqlLike = 6,          /* LIKE 'pattern' */
  kSqlNotLike = 7,       /* NOT LIKE 'pattern' */
  kSqlIsNull = 8,        /* IS NULL (no value) */
  kSqlIsNotNull = 9,     /* IS NOT NULL (no value) */
  kSqlAnd = 64,
  kSqlOr = 65
};
/* Functions applied to the column before the comparison. Plug-in engines
 * receive upper and lower only (kSqlLastEngineFunction): the copies made
 * for them leave the later codes out, so that such an engine never meets a
 * code it does not know. The built-in engine's filter applies them all. */
enum {
  kSqlNoFunction = 0,
  kSqlUpper = 2,
  kSqlLower = 3,
  kSqlLastEngineFunction = 3,
  kSqlTrim = 4 /* blanks off both ends */
};

typedef struct SqlBoundCondition SqlBoundCondition;
struct SqlBoundCondition {
  SqlBoundCondition* left;
  SqlBoundCondition* right;
  int32_t op;
  int32_t function;
  stringStorage* column;
  stringStorage* value;
};

QN_ASSERT_SIZE(SqlBoundCondition, 24);
QN_ASSERT_OFFSET(SqlBoundCondition, op, 8);
QN_ASSERT_OFFSET(SqlBoundCondition, function, 12);
QN_ASSERT_OFFSET(SqlBoundCondition, column, 16);
QN_ASSERT_OFFSET(SqlBoundCondition, value, 20);

#ifdef __cplusplus
extern "C" {
#endif
/* A comparison; it takes a reference to each string (null: empty). */
SqlBoundCondition* SqlBoundComparison(int32_t op, int32_t function, stringStorage* column,
                                      stringStorage* value);
/* AND (64) or OR (65) of two trees, which it takes over (either may be
 * null). */
SqlBoundCondition* SqlBoundJoin(int32_t op, SqlBoundCondition* left, SqlBoundCondition* right);
/* Frees the tree with its nodes and their references; null does nothing. */
void SqlBoundConditionFree(SqlBoundCondition* tree);
#ifdef __cplusplus
}
#endif

#endif
