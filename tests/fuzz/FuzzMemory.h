// What a harness's memory does over a run. In the sanitizer build a block
// freed waits in AddressSanitizer's quarantine (up to quarantine_size_mb)
// before it is used again, so the heap grows by up to that much while the
// blocks in use stay as they were; any other growth of the blocks in use
// is memory the harness or the code under test kept (which LeakSanitizer,
// unable to run under the emulator, would not report), and a heap that
// grows by more than the quarantine and the blocks in use is the
// allocator's own waste. The engine samples the memory once the corpus has settled and at
// the end, prints both, and fails when the growth is more than the
// quarantine and the corpus explain.
#pragma once
#include <stddef.h>

#include <string>

namespace fuzz {

struct MemorySample {
  size_t live = 0;     // bytes in blocks handed out and not freed
  size_t heap = 0;     // bytes the allocator holds from the system
  size_t peakRss = 0;  // the process's peak resident size, bytes
};

MemorySample SampleMemory();

// The quarantine's bound in bytes (ASAN_OPTIONS quarantine_size_mb, else
// the sanitizer's default); 0 outside the sanitizer build.
size_t QuarantineBytes();

// "" when the growth from settled to end is explained by the quarantine
// and by corpusGrowth bytes that the corpus took meanwhile; else what is
// wrong.
std::string MemoryGrowthProblem(const MemorySample& settled, const MemorySample& end,
                                size_t corpusGrowth);

// One line for the run's report.
std::string MemoryLine(const MemorySample& settled, const MemorySample& end);

}  // namespace fuzz
