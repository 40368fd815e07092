// A second way to a Dictionary's entries, for tables that hold more entries
// than buckets. The bucket count stops growing at 65,521, so a table of a
// million keys has chains of fifteen entries, and a walk along one reads
// an entry from a different place in memory at every step. The index finds
// an entry in one or two probes of a flat array instead. The chains stay
// the table's truth: the index only says which entries carry a hash, and
// where keys of different kinds meet at one hash the chain is walked as
// before, so that keys are compared (and their classes' comparison
// operators called) in the same order.
#pragma once
#include <stdint.h>

struct DictionaryEntry;

namespace dictionary {

// Entries by a 32-bit tag, open addressing with linear probing, at most half
// full. Several entries may share a tag.
class EntryTable {
 public:
  EntryTable() = default;
  ~EntryTable();
  EntryTable(const EntryTable&) = delete;
  EntryTable& operator=(const EntryTable&) = delete;

  uint32_t Count() const { return mCount; }
  // The first entry found with the tag; null when none has it.
  DictionaryEntry* Find(uint32_t tag) const;
  // How many entries carry the tag, counting up to 2; *found is one of them.
  int32_t CountTag(uint32_t tag, DictionaryEntry** found) const;
  // False when the slots cannot grow (no memory); the entry is not added.
  bool Add(uint32_t tag, DictionaryEntry* e);
  // Room for n entries without growing; false when there is no memory.
  bool Reserve(uint32_t n);
  void Remove(uint32_t tag, const DictionaryEntry* e);

 private:
  struct Slot {
    uint32_t tag;
    DictionaryEntry* entry;  // null: the slot is free
  };
  uint32_t Home(uint32_t tag) const { return (tag * 0x9E3779B1u) >> mShift; }
  bool Grow() { return Rehash(mSlots ? (mMask + 1) * 2 : 64); }
  // Moves the entries into n slots (a power of two).
  bool Rehash(uint32_t n);

  Slot* mSlots = nullptr;
  uint32_t mMask = 0;    // slot count - 1
  uint32_t mShift = 32;  // 32 - log2(slot count)
  uint32_t mCount = 0;
};

// Keys of the Integer box class by their value, every other key by its
// hash. An Integer key's hash keeps only 16 bits of its value, so a million
// of them share 65,536 hashes; by value each stands alone.
struct KeyIndex {
  EntryTable integers;
  EntryTable others;
};

}  // namespace dictionary
