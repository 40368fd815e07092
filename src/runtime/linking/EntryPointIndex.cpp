/*
 * Builds and searches a hash index from entry-point names to table rows. Hashing and comparison
 * share one case fold, so names that compare equal start probing at the same slot. The builder
 * checks for duplicates with the same lookup that later serves readers.
 */
#include "runtime/linking/EntryPointIndex.h"

#include <stddef.h>

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

bool IsAscii(const char* name) {
  for (; *name; ++name)
    if ((uint8_t)*name >= 0x80) return false;
  return true;
}

}  // namespace

uint32_t EntryPointNameHash(const char* name) {
  uint32_t h = 2166136261u;
  for (; *name; ++name) h = (h ^ (uint8_t)FoldAscii(*name)) * 16777619u;
  return h;
}

bool EntryPointNamesEqual(const char* a, const char* b) {
  for (; *a && FoldAscii(*a) == FoldAscii(*b); ++a, ++b) {
  }
  return FoldAscii(*a) == FoldAscii(*b);
}

std::vector<uint16_t> EntryPointNameSlots(const RelocEntry* rows, int32_t count) {
  // A slot stores row + 1 in 16 bits, so the count must stay below 0xFFFF.
  if (count <= 0 || count >= 0xFFFF) return {};
  for (int32_t i = 0; i < count; ++i)
    if (!rows[i].name || !IsAscii(rows[i].name)) return {};
  // 100 rows get 256 slots. At least half stay empty, which is what ends every probe for an absent
  // name.
  int32_t slotCount = 16;
  while (slotCount < 2 * count) slotCount *= 2;
  std::vector<uint16_t> slots((size_t)slotCount, 0);
  for (int32_t i = 0; i < count; ++i) {
    if (FindInEntryPointSlots(rows, slots.data(), slotCount, rows[i].name) >= 0) continue;
    uint32_t at = EntryPointNameHash(rows[i].name) & (uint32_t)(slotCount - 1);
    while (slots[at]) at = (at + 1) & (uint32_t)(slotCount - 1);
    slots[at] = (uint16_t)(i + 1);
  }
  return slots;
}

int32_t FindInEntryPointSlots(const RelocEntry* rows, const uint16_t* slots, int32_t slotCount,
                              const char* name) {
  if (!slots || slotCount <= 0 || !name) return -1;
  uint32_t at = EntryPointNameHash(name) & (uint32_t)(slotCount - 1);
  for (; slots[at]; at = (at + 1) & (uint32_t)(slotCount - 1)) {
    int32_t row = slots[at] - 1;
    if (EntryPointNamesEqual(rows[row].name, name)) return row;
  }
  return -1;
}
