#include "support/memory/ConstantStringAreas.h"

namespace constant_string_areas {
Area gAreas[kMaxAreas];
size_t gAreaCount;
}  // namespace constant_string_areas

void AddConstantStringArea(const void* begin, uint32_t size) {
  using namespace constant_string_areas;
  if (!begin || size == 0 || gAreaCount == kMaxAreas) return;
  gAreas[gAreaCount++] = {(uintptr_t)begin, (uintptr_t)begin + size};
}
