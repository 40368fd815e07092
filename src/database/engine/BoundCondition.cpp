/*
 * Builds and frees condition trees in which comparisons are the leaves and each join owns its
 * operands, so freeing the root frees everything below it.
 */
#include "database/engine/BoundCondition.h"

#include "support/strings/String.h"

SqlBoundCondition* SqlBoundComparison(int32_t op, int32_t function, stringStorage* column,
                                      stringStorage* value) {
  // The parentheses zero the node, so a comparison's operands are null and freeing stops there.
  SqlBoundCondition* node = new SqlBoundCondition();
  node->op = op;
  node->function = function;
  node->column = RuntimeLockString(column);
  node->value = RuntimeLockString(value);
  return node;
}

SqlBoundCondition* SqlBoundJoin(int32_t op, SqlBoundCondition* left, SqlBoundCondition* right) {
  SqlBoundCondition* node = new SqlBoundCondition();
  node->op = op;
  node->left = left;
  node->right = right;
  return node;
}

void SqlBoundConditionFree(SqlBoundCondition* tree) {
  // Iterative on the right: conditions joined by AND and OR nest to the
  // right, one level per comparison.
  while (tree) {
    SqlBoundConditionFree(tree->left);
    // Read before the delete, since the loop still needs it afterwards.
    SqlBoundCondition* right = tree->right;
    RuntimeUnlockString(tree->column);
    RuntimeUnlockString(tree->value);
    delete tree;
    tree = right;
  }
}
