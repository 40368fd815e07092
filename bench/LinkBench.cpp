// Links an import block of 2,000 entry-point records against a table of
// the full size (the static rows plus synthetic added entries up to 2,124
// rows) twice: through LinkApplicationCode, which looks names up in the
// name map, and through a linker that scans the table in index order for
// each name. Prints both times and "ratio link_namemap <map / scan>", and
// checks that both patch the code block alike.
//
// Then links 100,000 call sites (2,000 records, a chain of 50 sites each)
// through LinkApplicationCode and through the linker as it was before its
// chain check used one mark array (a hash set built per chain, rebuilt
// here record for record), and prints "ratio link100k <before / now>": how
// many times faster linking is now (above 1 is faster).
//
// Where i386 runs under the emulator, the guest instructions of one round
// of each side are counted too (BenchInstructions.h) and printed as
// "ratio link_namemap_insns" and "ratio link100k_insns", oriented as the
// times are.
//
// Run: qemu-i386 build-XXX/bench/bench_link [rounds]
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchClock.h"
#include "BenchInstructions.h"
#include "EntryPointTable.h"
#include "Startup.h"
#include "runtime/image/ImageLinker.h"
#include "runtime/linking/RelocEntry.h"
#include "support/records/ByteOrder.h"
#include "support/memory/CString.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kTableRows = 2124;

extern "C" void BenchEntryFunction() {}

// Names of the synthetic rows; they live as long as the process.
std::vector<std::string>& SyntheticNames() {
  static std::vector<std::string> names;
  return names;
}

void FillTable() {
  std::vector<std::string>& names = SyntheticNames();
  names.reserve(kTableRows);
  for (int i = 0; CountRelocEntries() < kTableRows; ++i) {
    char name[64];
    snprintf(name, sizeof name, "benchClassMember%04dGetter", i);
    names.push_back(name);
    AddRelocEntry(names.back().c_str(), (void*)((uintptr_t)&BenchEntryFunction + 16 * (i + 1)));
  }
}

// Record k names row (k * 7919) mod rows in a changed case, so lookups
// spread over the whole table and must ignore case.
std::string NameForRecord(int k) {
  int32_t rows = CountRelocEntries();
  std::string name = GetRelocEntry((int32_t)(((int64_t)k * 7919) % rows))->name;
  for (size_t i = 0; i < name.size(); i += 2) name[i] = (char)toupper((unsigned char)name[i]);
  return name;
}

// Opcode 1, mode 0 (absolute), first site, name as length byte + bytes + 0.
std::vector<uint8_t> BuildImportBlock() {
  std::vector<uint8_t> block;
  for (int k = 0; k < kRecords; ++k) {
    std::string name = NameForRecord(k);
    uint32_t site = 4 * (uint32_t)(k + 1);
    block.push_back(QN_LINK_ENTRY_POINT);
    block.push_back(QN_LINK_ABSOLUTE);
    block.resize(block.size() + 4);
    StoreLittle32(&block[block.size() - 4], site);
    block.push_back((uint8_t)name.size());
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

// Every site's chain value is 0: each record patches one site.
void ResetCode(std::vector<uint8_t>* code) { std::fill(code->begin(), code->end(), 0); }

// The table scan that linking by index order would do, record by record.
void LinkByScan(const std::vector<uint8_t>& block, uint8_t* code) {
  size_t p = 0;
  char name[256];
  while (p < block.size()) {
    ++p;  // opcode 1
    ++p;  // mode 0
    uint32_t site = LoadLittle32(&block[p]);
    p += 4;
    uint8_t n = block[p++];
    memcpy(name, &block[p], n);
    name[n] = 0;
    p += n + 1;
    RelocEntry* found = nullptr;
    for (int32_t i = 0, count = CountRelocEntries(); i < count && !found; ++i) {
      RelocEntry* e = GetRelocEntry(i);
      if (e->name && ustrcmpi(e->name, name) == 0) found = e;
    }
    while (site != 0 && found) {
      uint32_t next = LoadLittle32(code + site);
      StoreLittle32(code + site, (uint32_t)(uintptr_t)found->code);
      site = next;
    }
  }
}

constexpr int kChainLength = 50;

// kRecords records, record k patching the chain of sites k * 50 + 1 to
// k * 50 + 50 (in 4-byte words), each site holding the next one's offset.
std::vector<uint8_t> BuildChainBlock() {
  std::vector<uint8_t> block;
  for (int k = 0; k < kRecords; ++k) {
    std::string name = NameForRecord(k);
    block.push_back(QN_LINK_ENTRY_POINT);
    block.push_back(QN_LINK_ABSOLUTE);
    block.resize(block.size() + 4);
    StoreLittle32(&block[block.size() - 4], 4 * (uint32_t)(k * kChainLength + 1));
    block.push_back((uint8_t)name.size());
    block.insert(block.end(), name.begin(), name.end());
    block.push_back(0);
  }
  return block;
}

void ResetChains(std::vector<uint8_t>* code) {
  std::fill(code->begin(), code->end(), 0);
  for (int k = 0; k < kRecords; ++k)
    for (int j = 1; j < kChainLength; ++j) {
      uint32_t site = 4 * (uint32_t)(k * kChainLength + j);
      StoreLittle32(code->data() + site, site + 4);
    }
}

// The linker's entry-point records as they were linked before: the name
// into a std::string, the sites into a vector, and the chain checked
// against a hash set made for each chain.
void LinkWithHashSets(const std::vector<uint8_t>& block, uint8_t* code, uint32_t codeSize) {
  size_t p = 0;
  while (p < block.size()) {
    p += 2;  // opcode 1, mode 0
    uint32_t first = LoadLittle32(&block[p]);
    p += 4;
    uint8_t n = block[p++];
    std::string name((const char*)&block[p], n);
    p += n + 1;
    std::vector<uint32_t> sites;
    std::unordered_set<uint32_t> seen;
    bool sound = true;
    for (uint32_t site = first; site != 0; site = LoadLittle32(code + site)) {
      if (site > codeSize - 4 || !seen.insert(site).second) {
        sound = false;
        break;
      }
      sites.push_back(site);
    }
    if (!sound) continue;
    RelocEntry* entry = FindRelocEntry(name.c_str());
    if (!entry) continue;
    for (uint32_t site : sites) StoreLittle32(code + site, (uint32_t)(uintptr_t)entry->code);
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

// The counting run: one round of each side of both comparisons, each after
// an unmarked round that warms what both share.
int CountingRun(const std::vector<uint8_t>& block, const std::vector<uint8_t>& chainBlock) {
  std::vector<uint8_t> code(4 * (kRecords + 2));
  ImageSpace space;
  space.code = code.data();
  space.codeSize = (uint32_t)code.size();
  SetImageSpace(space);
  for (int marked = 0; marked < 2; ++marked) {
    ResetCode(&code);
    if (marked) BenchMarkStart(1);
    LinkApplicationCode(block.data(), (int32_t)block.size());
    if (marked) BenchMarkStop(1);
    ResetCode(&code);
    if (marked) BenchMarkStart(2);
    LinkByScan(block, code.data());
    if (marked) BenchMarkStop(2);
  }
  std::vector<uint8_t> chainCode(4 * (kRecords * kChainLength + 2));
  space.code = chainCode.data();
  space.codeSize = (uint32_t)chainCode.size();
  SetImageSpace(space);
  for (int marked = 0; marked < 2; ++marked) {
    ResetChains(&chainCode);
    if (marked) BenchMarkStart(3);
    LinkApplicationCode(chainBlock.data(), (int32_t)chainBlock.size());
    if (marked) BenchMarkStop(3);
    ResetChains(&chainCode);
    if (marked) BenchMarkStart(4);
    LinkWithHashSets(chainBlock, chainCode.data(), (uint32_t)chainCode.size());
    if (marked) BenchMarkStop(4);
  }
  return 0;
}

int main(int argc, char** argv) {
  bool counting = BenchCountingRun(argc, argv);
  int rounds = argc > 1 && !counting ? atoi(argv[1]) : 15;
  if (rounds < 1) rounds = 1;
  WireLayers();  // the real table, as apprunner has it

  double t0 = BenchNow();
  FillTable();  // also builds the name map with the static rows
  double fillTime = BenchNow() - t0;

  std::vector<uint8_t> block = BuildImportBlock();
  if (counting) return CountingRun(block, BuildChainBlock());
  std::vector<uint8_t> code(4 * (kRecords + 2));
  std::vector<uint8_t> scanned(code.size());
  ImageSpace space;
  space.code = code.data();
  space.codeSize = (uint32_t)code.size();
  SetImageSpace(space);

  std::vector<double> mapTimes, scanTimes;
  for (int r = 0; r < rounds; ++r) {
    ResetCode(&code);
    double a = BenchNow();
    LinkApplicationCode(block.data(), (int32_t)block.size());
    mapTimes.push_back(BenchNow() - a);

    ResetCode(&scanned);
    double b = BenchNow();
    LinkByScan(block, scanned.data());
    scanTimes.push_back(BenchNow() - b);
  }
  bool same = code == scanned;
  size_t patched = 0;
  for (int k = 1; k <= kRecords; ++k) {
    patched += LoadLittle32(&code[4 * k]) != 0;
  }

  double mapTime = Median(mapTimes), scanTime = Median(scanTimes);
  printf("table rows: %d (%d static), import block: %d records, %zu bytes, rounds: %d\n",
         (int)CountRelocEntries(), (int)StaticRelocEntryCount(), kRecords, block.size(), rounds);
  printf("filling the table and building the name map: %.3f ms\n", fillTime * 1e3);
  printf("LinkApplicationCode (name map): %.3f ms median\n", mapTime * 1e3);
  printf("linear case-blind scan:         %.3f ms median\n", scanTime * 1e3);
  printf("ratio link_namemap %.4f\n", mapTime / scanTime);
  printf("sites patched: %zu of %d, same result: %s\n", patched, kRecords, same ? "yes" : "NO");

  // 100,000 call sites in chains of 50.
  std::vector<uint8_t> chainBlock = BuildChainBlock();
  std::vector<uint8_t> chainCode(4 * (kRecords * kChainLength + 2));
  std::vector<uint8_t> before(chainCode.size());
  space.code = chainCode.data();
  space.codeSize = (uint32_t)chainCode.size();
  SetImageSpace(space);
  std::vector<double> nowTimes, beforeTimes;
  for (int r = 0; r < rounds; ++r) {
    ResetChains(&chainCode);
    double a = BenchNow();
    LinkApplicationCode(chainBlock.data(), (int32_t)chainBlock.size());
    nowTimes.push_back(BenchNow() - a);

    ResetChains(&before);
    double b = BenchNow();
    LinkWithHashSets(chainBlock, before.data(), (uint32_t)before.size());
    beforeTimes.push_back(BenchNow() - b);
  }
  bool chainsSame = chainCode == before;
  size_t chainSites = 0;
  for (size_t at = 4; at + 4 <= chainCode.size(); at += 4)
    chainSites += LoadLittle32(&chainCode[at]) != 0;
  double nowTime = Median(nowTimes), beforeTime = Median(beforeTimes);
  printf("100,000 call sites in chains of %d: now %.3f ms, with a hash set per chain %.3f ms "
         "median\n", kChainLength, nowTime * 1e3, beforeTime * 1e3);
  printf("ratio link100k %.3f\n", beforeTime / nowTime);
  printf("sites patched: %zu of %d, same result: %s\n", chainSites, kRecords * kChainLength,
         chainsSame ? "yes" : "NO");
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.size() == 4 && counts[2] > 0 && counts[3] > 0) {
    printf("guest instructions: name map %.0f, scan %.0f; 100,000 sites now %.0f, before %.0f\n",
           counts[1], counts[2], counts[3], counts[4]);
    printf("ratio link_namemap_insns %.4f\n", counts[1] / counts[2]);
    printf("ratio link100k_insns %.3f\n", counts[4] / counts[3]);
  }
  bool good = same && patched == (size_t)kRecords && chainsSame &&
              chainSites == (size_t)(kRecords * kChainLength);
  return good ? 0 : 1;
}
