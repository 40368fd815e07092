#include "support/containers/IntMap.h"

uint32_t hashInteger(int32_t key) {
  // Multiply in unsigned arithmetic: the product may wrap, which is meant.
  return ((uint32_t)key * 13u) & (kIntMapBuckets - 1);
}
