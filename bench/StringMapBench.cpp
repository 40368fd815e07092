// A StringMap of 30,000 non-ASCII keys (UTF-8 words in German, Russian and
// Japanese with a number) against std::unordered_map with the same folding:
// the same hash (h * 31 + each byte through the upper-case table) and the
// same case-blind equality. Each round fills a new map of each kind with
// every key; then every key is looked up in the other case. Prints the best
// times and "ratio stringmap_nonascii <StringMap / unordered_map>" (the
// inserts) and "ratio stringmap_nonascii_lookup" (the lookups). Where i386
// runs under the emulator, the guest instructions of one round of lookups
// of each are counted too (BenchInstructions.h): "ratio
// stringmap_nonascii_lookup_insns".
//
// Run: qemu-i386 build-XXX/bench/bench_stringmap [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "support/memory/CString.h"
#include "support/strings/StringMap.h"

namespace {

constexpr int kKeys = 30000;

struct FoldedHash {
  size_t operator()(const std::string& key) const {
    uint32_t h = 0;
    for (unsigned char c : key) h = h * 31u + (uint32_t)(int32_t)(signed char)utoupper(c);
    return h;
  }
};

struct FoldedEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (utoupper((unsigned char)a[i]) != utoupper((unsigned char)b[i])) return false;
    return true;
  }
};

std::vector<std::string> MakeKeys() {
  const char* stems[] = {"stra\xC3\x9F" "e", "gr\xC3\xBC\xC3\x9F" "e",
                         "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87", "\xE3\x82\xAD\xE3\x83\xBC",
                         "M\xC3\xBC" "nchen"};
  std::vector<std::string> keys;
  for (int i = 0; i < kKeys; ++i) keys.push_back(stems[i % 5] + std::to_string(i));
  return keys;
}

// The keys with their ASCII letters in the other case.
std::vector<std::string> OtherCase(const std::vector<std::string>& keys) {
  std::vector<std::string> other = keys;
  for (std::string& k : other)
    for (char& c : k)
      if ((c | 32) >= 'a' && (c | 32) <= 'z') c ^= 32;
  return other;
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? atoi(argv[1]) : 10;
  if (rounds < 1) rounds = 1;
  std::vector<std::string> keys = MakeKeys(), lookups = OtherCase(keys);
  std::vector<string> sKeys, sLookups;
  for (size_t i = 0; i < keys.size(); ++i) {
    sKeys.push_back(string(keys[i].data(), (int32_t)keys[i].size(), kEncodingUTF8));
    sLookups.push_back(string(lookups[i].data(), (int32_t)lookups[i].size(), kEncodingUTF8));
  }

  volatile long sink = 0;
  typedef std::unordered_map<std::string, int32_t, FoldedHash, FoldedEqual> PeerMap;
  double ours = BenchBestTime(rounds, [&] {
    StringMap<int32_t> map;
    for (int i = 0; i < kKeys; ++i) map.AddEntry(sKeys[(size_t)i], i);
    sink += (long)map.Count();
  });
  double peer = BenchBestTime(rounds, [&] {
    PeerMap map;
    for (int i = 0; i < kKeys; ++i) map.emplace(keys[(size_t)i], i);
    sink += (long)map.size();
  });
  printf("%d non-ASCII keys added: StringMap %.3f ms, unordered_map %.3f ms\n", kKeys,
         ours * 1e3, peer * 1e3);
  printf("ratio stringmap_nonascii %.3f\n", ours / peer);

  StringMap<int32_t> map;
  PeerMap peerMap;
  for (int i = 0; i < kKeys; ++i) {
    map.AddEntry(sKeys[(size_t)i], i);
    peerMap.emplace(keys[(size_t)i], i);
  }
  auto oursLookups = [&] {
    int32_t v = 0;
    for (int i = 0; i < kKeys; ++i) sink += map.GetEntry(sLookups[(size_t)i], &v) ? v : -1;
  };
  auto peerLookups = [&] {
    for (int i = 0; i < kKeys; ++i) {
      auto it = peerMap.find(lookups[(size_t)i]);
      sink += it != peerMap.end() ? it->second : -1;
    }
  };
  if (BenchCountingRun(argc, argv)) {
    oursLookups(), peerLookups();  // a round of each first, as the timed rounds have
    BenchMarkStart(1);
    oursLookups();
    BenchMarkStop(1);
    BenchMarkStart(2);
    peerLookups();
    BenchMarkStop(2);
    return 0;
  }
  double oursLookup = BenchBestTime(rounds, oursLookups);
  double peerLookup = BenchBestTime(rounds, peerLookups);
  printf("the same keys looked up in the other case: StringMap %.3f ms, unordered_map %.3f ms\n",
         oursLookup * 1e3, peerLookup * 1e3);
  printf("ratio stringmap_nonascii_lookup %.3f\n", oursLookup / peerLookup);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(1) && counts.count(2) && counts[2] > 0) {
    printf("guest instructions  StringMap %10.0f   unordered_map %10.0f\n", counts[1], counts[2]);
    printf("ratio stringmap_nonascii_lookup_insns %.3f\n", counts[1] / counts[2]);
  }
  printf("checksum %ld\n", (long)sink);
  return 0;
}
