#include "FuzzMemory.h"

#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
size_t __sanitizer_get_current_allocated_bytes(void);
size_t __sanitizer_get_heap_size(void);
}
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

namespace fuzz {

namespace {

constexpr size_t kMB = 1024 * 1024;
// The sanitizer's quarantine when ASAN_OPTIONS does not size it.
constexpr size_t kDefaultQuarantineMB = 256;
// What the blocks in use may grow by besides the corpus: the code under
// test's caches and the engine's own tables (behaviours seen, the
// mutator's words) settle early and stay small.
constexpr size_t kLiveSlack = 8 * kMB;
// The quarantine counts the bytes asked for, while each block in it also
// takes its header and redzones (16 bytes each side at least) and is
// rounded up to its size class, in regions of its own class: small blocks
// take up to about four times their bytes. Measured over 60 s per harness
// under the emulator with 16 MB: the heap grew by at most 44 MB
// (fuzz_declarations, whose texts grow in size as the corpus does).
constexpr size_t kQuarantineFootprint = 4;
// What the heap may grow by besides: blocks of sizes not asked for
// before, in regions of their own.
constexpr size_t kHeapSlack = 16 * kMB;

double MB(size_t bytes) { return (double)bytes / kMB; }

}  // namespace

MemorySample SampleMemory() {
  MemorySample sample;
#if defined(__SANITIZE_ADDRESS__)
  sample.live = __sanitizer_get_current_allocated_bytes();
  sample.heap = __sanitizer_get_heap_size();
#else
  struct mallinfo2 info = mallinfo2();
  sample.live = info.uordblks + info.hblkhd;
  sample.heap = info.arena + info.hblkhd;
#endif
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) == 0) sample.peakRss = (size_t)usage.ru_maxrss * 1024;
  return sample;
}

size_t QuarantineBytes() {
  if (!kSanitized) return 0;
  size_t mb = kDefaultQuarantineMB;
  // The last setting wins, as the sanitizer reads them.
  if (const char* options = getenv("ASAN_OPTIONS")) {
    const char* key = "quarantine_size_mb=";
    for (const char* at = strstr(options, key); at; at = strstr(at + 1, key))
      mb = (size_t)strtoul(at + strlen(key), nullptr, 10);
  }
  return mb * kMB;
}

std::string MemoryGrowthProblem(const MemorySample& settled, const MemorySample& end,
                                size_t corpusGrowth) {
  char text[256];
  size_t grown = end.live > settled.live ? end.live - settled.live : 0;
  if (grown > corpusGrowth + kLiveSlack) {
    snprintf(text, sizeof text,
             "the blocks in use grew by %.1f MB after the corpus settled, %.1f MB of it for the "
             "corpus: memory kept run after run",
             MB(grown), MB(corpusGrowth));
    return text;
  }
  // Once settled the heap holds what a run needs at its most; from then
  // on only the quarantine fills.
  size_t heapGrown = end.heap > settled.heap ? end.heap - settled.heap : 0;
  size_t quarantine = kQuarantineFootprint * QuarantineBytes();
  if (heapGrown > quarantine + grown + kHeapSlack) {
    snprintf(text, sizeof text,
             "the heap grew by %.1f MB after the corpus settled, more than the quarantine's "
             "%.1f MB, the %.1f MB more in use and %.1f MB of the allocator's own explain",
             MB(heapGrown), MB(quarantine), MB(grown), MB(kHeapSlack));
    return text;
  }
  return std::string();
}

std::string MemoryLine(const MemorySample& settled, const MemorySample& end) {
  char text[256];
  snprintf(text, sizeof text,
           "memory: in use %.1f MB once settled, %.1f MB at the end; heap %.1f MB, then "
           "%.1f MB; quarantine %.0f MB; peak resident %.1f MB",
           MB(settled.live), MB(end.live), MB(settled.heap), MB(end.heap),
           MB(QuarantineBytes()), MB(end.peakRss));
  return text;
}

}  // namespace fuzz
