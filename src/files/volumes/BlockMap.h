// Which file owns which block of a virtual volume: one entry a block, in
// the order the blocks became known, and a count of the free ones. The map
// lives in memory and is stored in the volume's metadata file in the form
// of files/volumes/VolumeFormat.h.
#pragma once
#include <stdint.h>

#include <string>
#include <unordered_map>
#include <vector>

class BlockMap {
 public:
  struct Entry {
    uint32_t position;
    uint32_t idnum;  // 0: free
    uint32_t sequence;
  };
  // A sequence that leaves an entry's own unchanged (SetIdnumAt).
  static constexpr uint32_t kKeepSequence = 0xFFFFFFFFu;

  void AddEntry(uint32_t idnum, uint32_t position, uint32_t sequence);
  // Gives the entry at the position a new owner.
  void SetIdnumAt(uint32_t position, uint32_t idnum, uint32_t sequence);
  // The index of the first entry at or after start with that idnum and
  // sequence (its position in position), or -1 (position -1).
  int32_t FindBlock(uint32_t idnum, int64_t* position, int32_t start, uint32_t sequence) const;

  // The stored form; its length is 8 + 12 x the entry count.
  std::string Serialize() const;
  // Adds the entries of a stored map. False, with nothing added, unless the
  // bytes begin with the map's magic and hold every entry they count.
  bool Deserialize(const uint8_t* buffer, uint32_t length);

  const std::vector<Entry>& Entries() const { return mEntries; }
  int32_t FreeCount() const { return mFree; }
  void Clear();

 private:
  int32_t IndexOfPosition(uint32_t position) const;
  void SetIdnum(Entry& entry, uint32_t idnum);

  std::vector<Entry> mEntries;
  // The first entry at each position: allocation and deletion look blocks
  // up by position once for every block they touch.
  std::unordered_map<uint32_t, int32_t> mByPosition;
  int32_t mFree = 0;
};
