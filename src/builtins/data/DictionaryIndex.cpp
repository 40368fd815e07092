/*
 * Keeps pointers to dictionary entries in a flat array, where a multiplied tag gives the home slot
 * and a search steps forward from it, wrapping at the end, until it meets a free slot. Add grows
 * the array before it would pass half full, so a free slot remains and the probe loops end. Remove
 * closes the gap it makes rather than marking it, which keeps a free slot a valid end for later
 * searches. The table owns its slots but not the entries.
 */
#include "builtins/data/DictionaryIndex.h"

#include <string.h>

#include "support/memory/Memory.h"

namespace dictionary {

namespace {

// The allocator takes signed 32-bit sizes.
constexpr uint32_t kMostSlots = 1u << 27;

}  // namespace

EntryTable::~EntryTable() {
  if (mSlots) OSfree(mSlots);
}

DictionaryEntry* EntryTable::Find(uint32_t tag) const {
  // Also covers a table without slots, where mShift is still 32 and the shift in Home would be
  // undefined.
  if (mCount == 0) return nullptr;
  for (uint32_t i = Home(tag);; i = (i + 1) & mMask) {
    const Slot& s = mSlots[i];
    if (!s.entry) return nullptr;
    if (s.tag == tag) return s.entry;
  }
}

int32_t EntryTable::CountTag(uint32_t tag, DictionaryEntry** found) const {
  int32_t n = 0;
  *found = nullptr;
  if (mCount == 0) return 0;
  for (uint32_t i = Home(tag);; i = (i + 1) & mMask) {
    const Slot& s = mSlots[i];
    if (!s.entry) return n;
    if (s.tag == tag) {
      *found = s.entry;
      if (++n == 2) return n;
    }
  }
}

bool EntryTable::Add(uint32_t tag, DictionaryEntry* e) {
  // Without slots mMask + 1 is 1, so the first Add grows to 64; the 33rd entry (66 > 64) then
  // grows to 128.
  if ((mCount + 1) * 2 > mMask + 1 && !Grow()) return false;
  uint32_t i = Home(tag);
  while (mSlots[i].entry) i = (i + 1) & mMask;
  mSlots[i] = Slot{tag, e};
  ++mCount;
  return true;
}

void EntryTable::Remove(uint32_t tag, const DictionaryEntry* e) {
  if (mCount == 0) return;
  uint32_t i = Home(tag);
  for (;; i = (i + 1) & mMask) {
    if (!mSlots[i].entry) return;  // not here
    if (mSlots[i].entry == e) break;
  }
  // Later slots of the same run move back into the hole when their home
  // lies at or before it, so that no search stops early at a free slot.
  for (uint32_t j = (i + 1) & mMask; mSlots[j].entry; j = (j + 1) & mMask) {
    uint32_t home = Home(mSlots[j].tag);
    // Compares distances, so wrapping does not matter. With the hole at 5 and j at 7, an entry
    // with home 4 moves (3 >= 2), while one with home 6 stays (1 < 2), as a search for it starts
    // past the hole.
    if (((j - home) & mMask) >= ((j - i) & mMask)) {
      mSlots[i] = mSlots[j];
      i = j;
    }
  }
  mSlots[i].entry = nullptr;
  --mCount;
}

bool EntryTable::Reserve(uint32_t n) {
  uint32_t slots = 64;
  while (slots < 2 * n && slots <= kMostSlots) slots *= 2;
  return slots <= mMask + 1 || Rehash(slots);
}

bool EntryTable::Rehash(uint32_t n) {
  if (n > kMostSlots) return false;
  Slot* slots = (Slot*)OSalloc((int32_t)(n * sizeof(Slot)), kMemFullReturnNull);
  if (!slots) return false;
  memset(slots, 0, n * sizeof(Slot));
  Slot* old = mSlots;
  uint32_t oldCount = mSlots ? mMask + 1 : 0;
  mSlots = slots;
  mMask = n - 1;
  // Home keeps the top bits of the product: 64 slots give a shift of 26 and homes 0 to 63.
  mShift = 32 - (uint32_t)__builtin_ctz(n);
  for (uint32_t k = 0; k < oldCount; ++k) {
    if (!old[k].entry) continue;
    uint32_t i = Home(old[k].tag);
    while (mSlots[i].entry) i = (i + 1) & mMask;
    mSlots[i] = old[k];
  }
  if (old) OSfree(old);
  return true;
}

}  // namespace dictionary
