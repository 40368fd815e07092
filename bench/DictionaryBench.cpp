// Dictionary against std::unordered_map on the same data: distinct random
// Integer keys, then distinct random String keys, each inserted with a
// value and then looked up once in a shuffled order, at 10,000, 100,000
// and 1,000,000 keys. Both sides are used as compiled code uses a table:
// every key and value is boxed into a variant at the call and released
// after it, the table holds the key and value boxes (one reference each)
// until it goes, and values read back are locked, unboxed and released.
// The peer finds a key by its unboxed value (the Integer, or the bytes of
// the String); the strings themselves exist beforehand on both sides, and
// are distinct without regard to case, so both find the same entries.
// Each round starts from an empty table on both sides, and ends with the
// table's release (every box it holds released).
//
// Ratios: dictionary_int and dictionary_string at a million keys, with
// _100k and _10k beside them for the smaller tables.
//
// Run: build-XXX/bench/bench_dictionary [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BenchClock.h"
#include "builtins/BuiltinsLayer.h"
#include "builtins/data/Dictionary.h"
#include "objects/classes/DefinitionConverter.h"
#include "objects/variants/VariantBoxes.h"
#include "objects/variants/VariantConversion.h"
#include "support/strings/String.h"

namespace {

constexpr int32_t kMostKeys = 1000000;

// Runs ours and the peer alternately, rounds times each (each time as
// often as a million keys need, so that every size does as much work); both
// answer a checksum, which must agree. Prints the best times and their ratio.
template <typename Ours, typename Peer>
bool Compare(const std::string& name, int32_t count, int rounds, Ours ours, Peer peer) {
  int repeats = kMostKeys / count;
  double bestOurs = 1e9, bestPeer = 1e9;
  int64_t sumOurs = 0, sumPeer = 0;
  for (int r = 0; r < rounds; ++r) {
    double start = BenchNow();
    for (int i = 0; i < repeats; ++i) sumOurs = ours(count);
    bestOurs = std::min(bestOurs, BenchNow() - start);
    start = BenchNow();
    for (int i = 0; i < repeats; ++i) sumPeer = peer(count);
    bestPeer = std::min(bestPeer, BenchNow() - start);
  }
  printf("%-24s %7d keys x %3d: Dictionary %8.1f ms   std::unordered_map %8.1f ms   "
         "(sums %lld %lld)\n",
         name.c_str(), count, repeats, bestOurs * 1e3, bestPeer * 1e3, (long long)sumOurs,
         (long long)sumPeer);
  printf("ratio %s %.3f\n", name.c_str(), bestOurs / bestPeer);
  return sumOurs == sumPeer;
}

RuntimeObject* NewDictionary() { return DefinitionNewInstance(DictionaryClassInit()); }

// Inserts key i with value i for every key below count, then reads every
// such key in the lookup order; answers the sum of the values read.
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

// The peer: the same boxes held the same way, found by the unboxed key.
struct Held {
  RuntimeObject* key;
  RuntimeObject* value;
};

template <typename Key, typename Box, typename Unbox>
int64_t PeerRound(int32_t count, Box box, Unbox unbox, const std::vector<int32_t>& lookupOrder) {
  std::unordered_map<Key, Held> map;
  for (int32_t i = 0; i < count; ++i) {
    RuntimeObject* key = box(i);
    RuntimeObject* value = intToVariant(i);
    auto placed = map.try_emplace(unbox(key), Held{key, value});
    if (placed.second) {
      RuntimeLockObject(key);
    } else {
      RuntimeUnlockObject(placed.first->second.value);
      placed.first->second.value = value;
    }
    RuntimeLockObject(value);
    RuntimeUnlockObject(key);
    RuntimeUnlockObject(value);
  }
  int64_t sum = 0;
  for (int32_t i : lookupOrder) {
    RuntimeObject* key = box(i);
    RuntimeObject* value = map.find(unbox(key))->second.value;
    RuntimeLockObject(value);
    sum += variantToInt(value);
    RuntimeUnlockObject(value);
    RuntimeUnlockObject(key);
  }
  sum += (int64_t)map.size();
  for (auto& entry : map) {
    RuntimeUnlockObject(entry.second.key);
    RuntimeUnlockObject(entry.second.value);
  }
  return sum;
}

int32_t IntegerOf(RuntimeObject* box) { return reinterpret_cast<VariantIntegerBox*>(box)->value; }
std::string_view BytesOf(RuntimeObject* box) {
  stringStorage* text = reinterpret_cast<VariantStringBox*>(box)->value;
  return std::string_view(stringStorage::CString(text), (size_t)stringStorage::Length(text));
}

// The name of a comparison at count keys: the bare name at a million.
std::string NameAt(const char* name, int32_t count) {
  if (count == kMostKeys) return name;
  return std::string(name) + "_" + std::to_string(count / 1000) + "k";
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 3;
  if (rounds < 1) rounds = 1;
  RegisterBuiltinsLayer();
  std::mt19937 random(2024);
  const int32_t kCounts[] = {10000, 100000, kMostKeys};

  std::vector<int32_t> ints;
  std::unordered_set<int32_t> seen;
  while ((int32_t)ints.size() < kMostKeys) {
    int32_t v = (int32_t)random();
    if (seen.insert(v).second) ints.push_back(v);
  }
  // For each size, its keys in a shuffled order.
  std::vector<std::vector<int32_t>> orders;
  for (int32_t count : kCounts) {
    std::vector<int32_t> order(count);
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    orders.push_back(order);
  }

  auto boxInt = [&](int32_t i) { return intToVariant(ints[i]); };
  bool same = true;
  for (size_t k = 0; k < orders.size(); ++k) {
    const std::vector<int32_t>& order = orders[k];
    same = Compare(
               NameAt("dictionary_int", kCounts[k]), kCounts[k], rounds,
               [&](int32_t n) { return DictionaryRound(n, boxInt, order); },
               [&](int32_t n) { return PeerRound<int32_t>(n, boxInt, IntegerOf, order); }) &&
           same;
  }

  // Words of 6 to 16 letters and digits, distinct without regard to case
  // (the dictionary compares text keys without case).
  std::vector<std::string> words;
  std::unordered_set<std::string> upper;
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  while ((int32_t)words.size() < kMostKeys) {
    std::string w(6 + random() % 11, ' ');
    for (char& c : w) c = kChars[random() % 36];
    std::string u = w;
    for (char& c : u) c = (char)toupper((unsigned char)c);
    if (upper.insert(u).second) words.push_back(w);
  }
  std::vector<string> texts;
  texts.reserve(kMostKeys);
  for (const std::string& w : words) texts.push_back(string(w.c_str()));

  auto boxText = [&](int32_t i) { return stringToVariant(texts[i].Storage()); };
  for (size_t k = 0; k < orders.size(); ++k) {
    const std::vector<int32_t>& order = orders[k];
    same = Compare(
               NameAt("dictionary_string", kCounts[k]), kCounts[k], rounds,
               [&](int32_t n) { return DictionaryRound(n, boxText, order); },
               [&](int32_t n) {
                 return PeerRound<std::string_view>(n, boxText, BytesOf, order);
               }) &&
           same;
  }
  if (!same) {
    fprintf(stderr, "the checksums differ\n");
    return 1;
  }
  return 0;
}
