// Index-based sorting routines. The caller keeps the data; the sorters see
// positions only and move elements through the caller's exchange.
//
// Both sorters compare first and move afterwards: the order is found on the
// data as it stands (every compare reads elements where they were), then
// each element is carried to its place with at most count - 1 exchanges.
// They take O(n log n) compares in every case (ties, sorted, reversed, all
// equal) and are stable: elements that compare equal keep their order. A
// compare that contradicts itself (an application's comparison, say) gives
// some order of the same elements, never a position outside the range.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <utility>
#include <vector>

// compare(i, j, direction) -> negative, 0 or positive; exchange(i, j,
// direction). direction is handed through; 0 asks for no sorting at all.
typedef int32_t (*OrderCompareProc)(int32_t i, int32_t j, int32_t direction);
typedef void (*OrderExchangeProc)(int32_t i, int32_t j, int32_t direction);

// Sorts the positions first ... last - 1 (half-open).
void orderSorter(int32_t first, int32_t last, OrderCompareProc compare,
                 OrderExchangeProc exchange, int32_t direction);

// less(i, j) -> true when the element at i sorts before the one at j.
typedef bool (*SorterLessProc)(int32_t i, int32_t j);
typedef void (*SorterExchangeProc)(int32_t i, int32_t j);

// Sorts positions 0 ... count - 1.
void sorter(int32_t count, SorterLessProc less, SorterExchangeProc exchange);
// Sorts the closed range low ... high.
void SorterRange(int32_t low, int32_t high, SorterLessProc less, SorterExchangeProc exchange);

// Sorts the values stably by less (a merge sort from runs of one, merged
// in place of std::stable_sort: its insertion steps walk without a bound
// and trust less to answer the same each time, which a comparison the
// application supplies need not). At most about n log2 n calls of less; a
// run already in order, or wholly before the run it meets, is taken over
// without merging, so sorted and reversed values cost O(n) calls.
template <typename T, typename Less>
void StableMergeSort(std::vector<T>* values, Less less) {
  size_t n = values->size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  T* from = values->data();
  T* to = buffer.data();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      if (mid == hi || !less(from[mid], from[mid - 1])) {
        std::copy(from + lo, from + hi, to + lo);
      } else if (hi - lo == 2) {
        to[lo] = from[mid];
        to[lo + 1] = from[lo];
      } else if (less(from[hi - 1], from[lo])) {
        // Every value of the right run sorts before every one of the left.
        std::copy(from + mid, from + hi, to + lo);
        std::copy(from + lo, from + mid, to + lo + (hi - mid));
      } else {
        std::merge(from + lo, from + mid, from + mid, from + hi, to + lo, less);
      }
    }
    std::swap(from, to);
  }
  if (from != values->data()) std::copy(from, from + n, values->data());
}
