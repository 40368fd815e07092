// Index-based sorting routines. The caller keeps the data; the
// sorters see positions only and move elements through the caller's
// exchange. Deferred ranges sit on a small stack of records from operator
// new (no recursion).
#pragma once
#include <stdint.h>

// compare(i, j, direction) -> negative, 0 or positive; exchange(i, j,
// direction). direction is handed through; 0 asks for no sorting at all.
typedef int32_t (*OrderCompareProc)(int32_t i, int32_t j, int32_t direction);
typedef void (*OrderExchangeProc)(int32_t i, int32_t j, int32_t direction);

// Sorts the positions first ... last - 1 (half-open). Elements that compare
// equal to a pivot stay on their side of it.
void orderSorter(int32_t first, int32_t last, OrderCompareProc compare,
                 OrderExchangeProc exchange, int32_t direction);

// less(i, j) -> true when the element at i sorts before the one at j.
typedef bool (*SorterLessProc)(int32_t i, int32_t j);
typedef void (*SorterExchangeProc)(int32_t i, int32_t j);

// Sorts positions 0 ... count - 1.
void sorter(int32_t count, SorterLessProc less, SorterExchangeProc exchange);
// Sorts the closed range low ... high.
void SorterRange(int32_t low, int32_t high, SorterLessProc less, SorterExchangeProc exchange);
