#include "support/memory/ConstantStringAreas.h"

#include <stddef.h>

namespace {

// A handful of areas at most (the image's code and data blocks); a fixed
// table needs no allocation, so it also works for releases made while the
// allocator itself is being set up or torn down.
constexpr size_t kMaxAreas = 8;

struct Area {
  uintptr_t begin;
  uintptr_t end;
};

Area gAreas[kMaxAreas];
size_t gAreaCount;

}  // namespace

void AddConstantStringArea(const void* begin, uint32_t size) {
  if (!begin || size == 0 || gAreaCount == kMaxAreas) return;
  gAreas[gAreaCount++] = {(uintptr_t)begin, (uintptr_t)begin + size};
}

bool IsInConstantStringArea(const void* p) {
  uintptr_t a = (uintptr_t)p;
  for (size_t i = 0; i < gAreaCount; i++)
    if (a >= gAreas[i].begin && a < gAreas[i].end) return true;
  return false;
}
