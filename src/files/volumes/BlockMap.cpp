/*
 * Keeps the list of a volume's blocks with their owners, finds blocks by position or by owner and
 * sequence, and turns the list into its stored form and back. Entries are appended or all dropped
 * together, never removed singly, so the indexes held in the position table stay right. The free
 * count follows each added entry and each change of owner, which is why owners are changed through
 * SetIdnum alone.
 */
#include "files/volumes/BlockMap.h"

#include "files/volumes/VolumeFormat.h"
#include "support/records/ByteOrder.h"
#include "support/report/FailureReport.h"

void BlockMap::Clear() {
  mEntries.clear();
  mByPosition.clear();
  mFree = 0;
}

void BlockMap::AddEntry(uint32_t idnum, uint32_t position, uint32_t sequence) {
  // This runs before push_back, while the size is still the new entry's index. emplace leaves an
  // existing key alone, so the first entry at a repeated position stays the one found.
  mByPosition.emplace(position, (int32_t)mEntries.size());
  mEntries.push_back(Entry{position, idnum, sequence});
  if (idnum == QN_VOLUME_FREE_IDNUM) ++mFree;
}

int32_t BlockMap::IndexOfPosition(uint32_t position) const {
  auto found = mByPosition.find(position);
  return found == mByPosition.end() ? -1 : found->second;
}

void BlockMap::SetIdnum(Entry& entry, uint32_t idnum) {
  // Both tests are needed: from free to free the count goes down and up again and ends unchanged.
  if (entry.idnum == QN_VOLUME_FREE_IDNUM) --mFree;
  if (idnum == QN_VOLUME_FREE_IDNUM) ++mFree;
  entry.idnum = idnum;
}

void BlockMap::SetIdnumAt(uint32_t position, uint32_t idnum, uint32_t sequence) {
  int32_t index = IndexOfPosition(position);
  // A position the map does not know is passed over silently.
  if (index < 0) return;
  Entry& entry = mEntries[(size_t)index];
  SetIdnum(entry, idnum);
  if (sequence != kKeepSequence) entry.sequence = sequence;
}

int32_t BlockMap::FindBlock(uint32_t idnum, int64_t* position, int32_t start,
                            uint32_t sequence) const {
  // A caller can go on from an earlier hit by passing its index plus 1.
  if (start < 0) start = 0;
  for (size_t i = (size_t)start; i < mEntries.size(); ++i) {
    const Entry& entry = mEntries[i];
    if (entry.idnum == idnum && entry.sequence == sequence) {
      if (position) *position = entry.position;
      return (int32_t)i;
    }
  }
  if (position) *position = -1;
  return -1;
}

std::string BlockMap::Serialize() const {
  // Two entries take 8 + 2 x 12 = 32 bytes.
  std::string out(sizeof(VolumeMapHead) + mEntries.size() * sizeof(VolumeMapEntry), '\0');
  VolumeMapHead* head = reinterpret_cast<VolumeMapHead*>(&out[0]);
  nstorelong(head->magic, (int32_t)QN_VOLUME_MAP_MAGIC);
  nstorelong(head->count, (int32_t)mEntries.size());
  VolumeMapEntry* stored = reinterpret_cast<VolumeMapEntry*>(head + 1);
  for (const Entry& entry : mEntries) {
    nstorelong(stored->position, (int32_t)entry.position);
    nstorelong(stored->idnum, (int32_t)entry.idnum);
    nstorelong(stored->sequence, (int32_t)entry.sequence);
    ++stored;
  }
  return out;
}

bool BlockMap::Deserialize(const uint8_t* buffer, uint32_t length) {
  if (!buffer) {
    QNReportAssertion(__FILE__, __LINE__, "buffer");
    return false;
  }
  if (length < sizeof(VolumeMapHead)) return false;
  const VolumeMapHead* head = reinterpret_cast<const VolumeMapHead*>(buffer);
  if ((uint32_t)nloadlong(head->magic) != QN_VOLUME_MAP_MAGIC) return false;
  // The stored count is believed only as far as the stored bytes go.
  uint32_t count = (uint32_t)nloadlong(head->count);
  // Dividing the room avoids the overflow that multiplying a huge count could bring. With 32 bytes
  // the room is (32 - 8) / 12 = 2 entries, so a count of 3 is refused; bytes left over are
  // ignored.
  if (count > (length - sizeof(VolumeMapHead)) / sizeof(VolumeMapEntry)) return false;
  mEntries.reserve(mEntries.size() + count);
  const VolumeMapEntry* stored = reinterpret_cast<const VolumeMapEntry*>(head + 1);
  // AddEntry rebuilds the position table and the free count, neither of which is stored.
  for (uint32_t i = 0; i < count; ++i, ++stored)
    AddEntry((uint32_t)nloadlong(stored->idnum), (uint32_t)nloadlong(stored->position),
             (uint32_t)nloadlong(stored->sequence));
  return true;
}
