// Index-based sorting routines.
#include "support/containers/Sorting.h"

namespace {

// A deferred range: {next, low, high}, from operator new, freed when popped.
struct DeferredRange {
  DeferredRange* next;
  int32_t low;
  int32_t high;
};

void Push(DeferredRange** stack, int32_t low, int32_t high) {
  *stack = new DeferredRange{*stack, low, high};
}

bool Pop(DeferredRange** stack, int32_t* low, int32_t* high) {
  DeferredRange* top = *stack;
  if (!top) return false;
  *low = top->low;
  *high = top->high;
  *stack = top->next;
  delete top;
  return true;
}

}  // namespace

void orderSorter(int32_t first, int32_t last, OrderCompareProc compare,
                 OrderExchangeProc exchange, int32_t direction) {
  if (direction == 0) return;
  DeferredRange* stack = nullptr;
  int32_t lo = first, hi = last;
  for (;;) {
    if (lo >= hi) {
      if (!Pop(&stack, &lo, &hi)) return;
      continue;
    }
    int32_t m = lo + (hi - lo) / 2;  // (lo + hi) / 2 without overflow
    int32_t i = lo;
    int32_t j = m + 1;
    for (;;) {
      while (i < m && compare(i, m, direction) <= 0) ++i;
      while (j < hi && compare(j, m, direction) >= 0) ++j;
      if (i < m && j < hi) {
        exchange(i, j, direction);
        ++i;
        ++j;
      } else if (i < m) {
        // j == hi: carry the element at i up to hi - 1; the pivot moves
        // one place left.
        for (int32_t k = i; k < hi - 1; ++k) exchange(k, k + 1, direction);
        --m;
      } else if (j < hi) {
        // i == m: carry the element at j down to m; the pivot moves one
        // place right.
        for (int32_t k = j; k > m; --k) exchange(k, k - 1, direction);
        ++m;
        ++j;
      } else {
        break;  // the pivot is in place
      }
    }
    Push(&stack, m + 1, hi);
    hi = m;
  }
}

void SorterRange(int32_t low, int32_t high, SorterLessProc less, SorterExchangeProc exchange) {
  DeferredRange* stack = nullptr;
  for (;;) {
    while (high - low >= 5) {
      exchange(low, low + (high - low) / 2);
      int32_t last = low + 1;
      for (int32_t k = low + 1; k <= high; ++k) {
        if (less(k, low)) {
          if (k > last) exchange(k, last);
          ++last;
        }
      }
      if (low != last - 1) exchange(low, last - 1);
      Push(&stack, last, high);
      high = last - 2;
    }
    while (high >= low + 1) {
      int32_t max = low;
      for (int32_t k = low + 1; k <= high; ++k)
        if (less(max, k)) max = k;
      exchange(max, high);
      --high;
    }
    if (!Pop(&stack, &low, &high)) return;
  }
}

void sorter(int32_t count, SorterLessProc less, SorterExchangeProc exchange) {
  SorterRange(0, count - 1, less, exchange);
}
