// Dictionary against std::unordered_map on the same data: one million
// distinct random Integer keys, then one million distinct random String
// keys, each inserted with a value and then looked up once in a shuffled
// order. The dictionary is used as compiled code uses it: every key and
// value is boxed into a variant at the call and released after it, and
// values read back are unboxed; the strings themselves exist beforehand on
// both sides. Each round starts from an empty table on both sides.
//
// Run: build-XXX/bench/bench_dictionary [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BenchClock.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/data/Dictionary.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "support/String.h"

namespace {

constexpr int32_t kCount = 1000000;

// Runs ours and the peer rounds times each, alternately; both answer a
// checksum, which must agree. Prints the best times and their ratio.
template <typename Ours, typename Peer>
bool Compare(const char* name, int rounds, Ours ours, Peer peer) {
  double bestOurs = 1e9, bestPeer = 1e9;
  int64_t sumOurs = 0, sumPeer = 0;
  for (int r = 0; r < rounds; ++r) {
    double start = BenchNow();
    sumOurs = ours();
    bestOurs = std::min(bestOurs, BenchNow() - start);
    start = BenchNow();
    sumPeer = peer();
    bestPeer = std::min(bestPeer, BenchNow() - start);
  }
  printf("%-18s Dictionary %8.1f ms   std::unordered_map %8.1f ms   (sums %lld %lld)\n", name,
         bestOurs * 1e3, bestPeer * 1e3, (long long)sumOurs, (long long)sumPeer);
  printf("ratio %s %.3f\n", name, bestOurs / bestPeer);
  return sumOurs == sumPeer;
}

RuntimeObject* NewDictionary() { return DefinitionNewInstance(DictionaryClassInit()); }

// Inserts key i with value i for every key, then reads every key in the
// lookup order; answers the sum of the values read.
template <typename Box>
int64_t DictionaryRound(int32_t count, Box box, const std::vector<int32_t>& lookupOrder) {
  RuntimeObject* d = NewDictionary();
  for (int32_t i = 0; i < count; ++i) {
    RuntimeObject* key = box(i);
    RuntimeObject* value = intToVariant(i);
    dictionaryValueSetter(d, key, value);
    RuntimeUnlockObject(key);
    RuntimeUnlockObject(value);
  }
  int64_t sum = 0;
  for (int32_t i : lookupOrder) {
    RuntimeObject* key = box(i);
    RuntimeObject* value = dictionaryValueGetter(d, key);
    sum += variantToInt(value);
    RuntimeUnlockObject(value);
    RuntimeUnlockObject(key);
  }
  sum += dictionaryCount(d, 0);
  RuntimeUnlockObject(d);
  return sum;
}

template <typename Key>
int64_t PeerRound(const std::vector<Key>& keys, const std::vector<int32_t>& lookupOrder) {
  std::unordered_map<Key, int32_t> map;
  for (int32_t i = 0; i < (int32_t)keys.size(); ++i) map[keys[i]] = i;
  int64_t sum = 0;
  for (int32_t i : lookupOrder) sum += map.find(keys[i])->second;
  return sum + (int64_t)map.size();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  RegisterBuiltinsLayer();
  std::mt19937 random(2024);

  std::vector<int32_t> ints;
  std::unordered_set<int32_t> seen;
  while ((int32_t)ints.size() < kCount) {
    int32_t v = (int32_t)random();
    if (seen.insert(v).second) ints.push_back(v);
  }
  std::vector<int32_t> order(kCount);
  for (int32_t i = 0; i < kCount; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), random);

  bool same = Compare(
      "dictionary_int", rounds,
      [&] {
        return DictionaryRound(kCount, [&](int32_t i) { return intToVariant(ints[i]); }, order);
      },
      [&] { return PeerRound(ints, order); });

  // Words of 6 to 16 letters and digits, distinct without regard to case
  // (the dictionary compares text keys without case).
  std::vector<std::string> words;
  std::unordered_set<std::string> upper;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  while ((int32_t)words.size() < kCount) {
    std::string w(6 + random() % 11, ' ');
    for (char& c : w) c = kChars[random() % 36];
    std::string u = w;
    for (char& c : u) c = (char)toupper((unsigned char)c);
    if (upper.insert(u).second) words.push_back(w);
  }
  std::vector<string> texts;
  texts.reserve(kCount);
  for (const std::string& w : words) texts.push_back(string(w.c_str()));

  same = Compare(
             "dictionary_string", rounds,
             [&] {
               return DictionaryRound(
                   kCount, [&](int32_t i) { return stringToVariant(texts[i].Storage()); }, order);
             },
             [&] { return PeerRound(words, order); }) &&
         same;
  if (!same) {
    fprintf(stderr, "the checksums differ\n");
    return 1;
  }
  return 0;
}
