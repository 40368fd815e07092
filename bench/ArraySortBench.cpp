// The array Sort (slot 7 of the table, as compiled code calls it) against
// std::sort on the same data: one million Int32 and one million short
// strings, the latter ordered by the dialect's string comparison for both. Every round
// sorts a fresh copy of the same unsorted data; copying is not timed.
//
// Run: build-XXX/bench/bench_arrays [rounds]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "BenchClock.h"
#include "builtins/BuiltinsLayer.h"
#include "objects/arrays/ArrayInternal.h"
#include "objects/core/RuntimeArray.h"
#include "support/strings/String.h"

namespace {

constexpr int32_t kCount = 1000000;

void SortSlot(RuntimeArray* a) { ((void (*)(RuntimeArray*))a->descriptor->slot[kArraySlotSort])(a); }

// Best of rounds for each side, so that neither pays for a disturbed round.
// prepareOurs and preparePeer each put a fresh unsorted copy in place.
template <typename PrepareOurs, typename Ours, typename PreparePeer, typename Peer>
void Compare(const char* name, int rounds, PrepareOurs prepareOurs, Ours ours,
             PreparePeer preparePeer, Peer peer) {
  double bestOurs = 1e9, bestPeer = 1e9;
  for (int r = 0; r < rounds; ++r) {
    prepareOurs();
    double start = BenchNow();
    ours();
    bestOurs = std::min(bestOurs, BenchNow() - start);
    preparePeer();
    start = BenchNow();
    peer();
    bestPeer = std::min(bestPeer, BenchNow() - start);
  }
  printf("%-22s array Sort %8.2f ms   std::sort %8.2f ms\n", name, bestOurs * 1e3,
         bestPeer * 1e3);
  printf("ratio %s %.3f\n", name, bestOurs / bestPeer);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 5;
  // Strings sort in the order of the dialect's string comparison, as in the
  // application.
  RegisterBuiltinsLayer();
  ArrayStringOrder order = ArrayStringSortOrder();
  std::mt19937 random(12345);

  std::vector<int32_t> ints(kCount);
  for (int32_t& v : ints) v = (int32_t)random();
  RuntimeArray* intArray = CreateArray(1, kArrayKindInt32, kCount - 1);
  std::vector<int32_t> intPeer;
  Compare(
      "array_sort_int32", rounds,
      [&] { memcpy(intArray->data, ints.data(), ints.size() * sizeof(int32_t)); },
      [&] { SortSlot(intArray); }, [&] { intPeer = ints; },
      [&] { std::sort(intPeer.begin(), intPeer.end()); });
  if (memcmp(intArray->data, intPeer.data(), ints.size() * sizeof(int32_t)) != 0) {
    fprintf(stderr, "Int32 results differ\n");
    return 1;
  }

  // Short words of mixed case, compared without case in one encoding.
  std::vector<string> texts;
  texts.reserve(kCount);
  for (int32_t i = 0; i < kCount; ++i) {
    char word[12];
    int n = 3 + (int)(random() % 8);
    for (int k = 0; k < n; ++k) word[k] = (char)((random() % 2 ? 'a' : 'A') + random() % 26);
    word[n] = 0;
    texts.push_back(string(word));
  }
  std::vector<stringStorage*> records;
  for (const string& s : texts) records.push_back(s.Storage());
  RuntimeArray* stringArray = CreateArray(1, kArrayKindString, kCount - 1);
  std::vector<stringStorage*> stringPeer;
  Compare(
      "array_sort_strings", rounds,
      [&] {
        // The array borrows the records here: sorting only moves them.
        memcpy(stringArray->data, records.data(), records.size() * sizeof(stringStorage*));
      },
      [&] { SortSlot(stringArray); }, [&] { stringPeer = records; },
      [&] {
        std::sort(stringPeer.begin(), stringPeer.end(),
                  [order](stringStorage* a, stringStorage* b) { return order(a, b) < 0; });
      });
  stringStorage** sorted = (stringStorage**)stringArray->data;
  for (int32_t i = 0; i < kCount; ++i) {
    if (order(sorted[i], stringPeer[i]) != 0) {
      fprintf(stderr, "string results differ at %d\n", (int)i);
      return 1;
    }
  }
  memset(stringArray->data, 0, records.size() * sizeof(stringStorage*));
  RuntimeUnlockArray(stringArray);
  RuntimeUnlockArray(intArray);
  return 0;
}
