// Index-based sorting routines.
#include "support/containers/Sorting.h"

#include <numeric>

namespace {

// Carries the elements to their places: the element at source[k] (a
// position, before any exchange) goes to position base + k. Each cycle of
// the permutation costs its length less one exchange.
template <typename Exchange>
void Rearrange(int32_t base, const std::vector<int32_t>& source, Exchange exchange) {
  size_t n = source.size();
  std::vector<bool> placed(n, false);
  for (size_t k = 0; k < n; ++k) {
    if (placed[k]) continue;
    int32_t start = base + (int32_t)k;
    int32_t at = start;
    // The position after "at" in the cycle still holds its own element.
    while (source[(size_t)(at - base)] != start) {
      int32_t from = source[(size_t)(at - base)];
      exchange(at, from);
      placed[(size_t)(at - base)] = true;
      at = from;
    }
    placed[(size_t)(at - base)] = true;
  }
}

// The positions first ... last - 1 in the order less gives them (compared
// where they stand), then moved there.
template <typename Less, typename Exchange>
void SortPositions(int32_t first, int32_t last, Less less, Exchange exchange) {
  if (last - first < 2) return;
  std::vector<int32_t> source((size_t)(last - first));
  std::iota(source.begin(), source.end(), first);
  StableMergeSort(&source, less);
  Rearrange(first, source, exchange);
}

}  // namespace

void orderSorter(int32_t first, int32_t last, OrderCompareProc compare,
                 OrderExchangeProc exchange, int32_t direction) {
  if (direction == 0) return;
  SortPositions(
      first, last, [&](int32_t i, int32_t j) { return compare(i, j, direction) < 0; },
      [&](int32_t i, int32_t j) { exchange(i, j, direction); });
}

void SorterRange(int32_t low, int32_t high, SorterLessProc less, SorterExchangeProc exchange) {
  if (high < low) return;
  SortPositions(low, high + 1, less, exchange);
}

void sorter(int32_t count, SorterLessProc less, SorterExchangeProc exchange) {
  SorterRange(0, count - 1, less, exchange);
}
