#include "runtime/plugins/PluginRelocationTargets.h"

#include <algorithm>

void PluginRelocationTargets::Write(uint32_t address, uint32_t length, bool slot) {
  if (!length) return;
  if (slot && address % 4 != 0) mMisaligned = true;
  mRanges.push_back({address, (uint64_t)address + length, true});
}

void PluginRelocationTargets::Read(uint32_t address, uint64_t length) {
  if (length) mRanges.push_back({address, address + length, false});
}

const char* PluginRelocationTargets::Check() {
  if (mMisaligned) return "has a misaligned relocation of a table slot";
  std::sort(mRanges.begin(), mRanges.end(),
            [](const Range& a, const Range& b) { return a.start < b.start; });
  // In order of their starts, a range overlaps an earlier one exactly when
  // it starts before the furthest end so far; reads may overlap reads.
  uint64_t writtenEnd = 0, readEnd = 0;
  for (const Range& r : mRanges) {
    if (r.start < writtenEnd) {
      return r.written ? "has relocations that write over each other"
                       : "has a relocation that writes over what the loader reads";
    }
    if (r.written && r.start < readEnd)
      return "has a relocation that writes over what the loader reads";
    if (r.written) writtenEnd = std::max(writtenEnd, r.end);
    else readEnd = std::max(readEnd, r.end);
  }
  return nullptr;
}
