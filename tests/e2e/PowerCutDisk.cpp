/*
 * Turns a recorded run of file operations into folder contents that a power cut could leave.
 * Recorder appends one Event per callback, in call order; Disk replays them through Apply, on top
 * of the files given to Add. A file is an index into mFiles, reached by id for its data and by
 * name for the folder, and holds its synced and current bytes. Image picks a file for each name
 * and has Bytes mix the two copies; it leaves the Disk unchanged, so several tears can be drawn
 * from one state.
 */
#include "PowerCutDisk.h"

#include <string.h>

#include <algorithm>

#include "database/store/DatabaseFileFormat.h"

namespace powercut {

namespace {

const uint32_t kSector = 512;
const char kJournalSuffix[] = "-journal";

bool IsJournal(const std::string& name) {
  size_t n = sizeof kJournalSuffix - 1;
  return name.size() > n && name.compare(name.size() - n, n, kJournalSuffix) == 0;
}

// Whether the unit holds the head of a block of the database file.
bool HoldsBlockHead(uint64_t unit, uint32_t size) {
  uint64_t from = unit * size, to = from + size;
  // The first block head at or after from, rounded up. Up to the end of the header that is block
  // 0, a case kept apart so that the subtraction cannot wrap.
  uint64_t n = from <= QN_DB_HEADER_LENGTH
                   ? 0
                   : (from - QN_DB_HEADER_LENGTH + QN_DB_BLOCK_SIZE - 1) / QN_DB_BLOCK_SIZE;
  return QN_DB_HEADER_LENGTH + n * QN_DB_BLOCK_SIZE < to;
}

// Each call uses up one draw, so the same seed gives the same image only while the order of the
// calls stays the same.
bool Coin(std::mt19937* random) { return ((*random)() >> 7) & 1; }

}  // namespace

std::string BaseName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Recorder::Wrote(qndb::StoreFileId file, uint32_t position, const void* bytes, int32_t n) {
  Event e;
  e.kind = Event::kWrite;
  e.file = file;
  e.position = position;
  // Copied, as the replay comes after the caller may have reused its buffer.
  e.bytes.assign((const char*)bytes, (size_t)n);
  events.push_back(std::move(e));
}

void Recorder::LengthSet(qndb::StoreFileId file, uint32_t length) {
  Event e;
  e.kind = Event::kLength;
  e.file = file;
  e.position = length;
  events.push_back(std::move(e));
}

void Recorder::Synced(qndb::StoreFileId file) {
  Event e;
  e.kind = Event::kSync;
  e.file = file;
  events.push_back(std::move(e));
}

void Recorder::Made(const std::string& path, qndb::StoreFileId file) {
  Event e;
  e.kind = Event::kMade;
  e.file = file;
  e.name = BaseName(path);
  events.push_back(std::move(e));
}

void Recorder::Removed(const std::string& path) {
  Event e;
  e.kind = Event::kRemoved;
  e.name = BaseName(path);
  events.push_back(std::move(e));
}

void Recorder::FolderSynced(const std::string&) {
  Event e;
  e.kind = Event::kFolderSync;
  events.push_back(std::move(e));
}

void Recorder::Mark(int mark) {
  Event e;
  e.kind = Event::kMark;
  e.mark = mark;
  events.push_back(std::move(e));
}

// Marks the sectors of the half-open range from..to: 500..1025 marks 0, 1 and 2. The early return
// also keeps to - 1 from wrapping at 0.
void Disk::File::Touch(uint64_t from, uint64_t to) {
  if (to <= from) return;
  uint64_t last = (to - 1) / kSector;
  if (touched.size() <= last) touched.resize(last + 1, false);
  for (uint64_t s = from / kSector; s <= last; s++) touched[s] = true;
}

void Disk::Add(const std::string& name, qndb::StoreFileId id, const std::string& bytes) {
  File file;
  file.synced = file.current = bytes;
  file.keptLength = bytes.size();
  mFiles.push_back(file);
  mById[id] = (int)mFiles.size() - 1;
  mNames[name] = mSyncedNames[name] = (int)mFiles.size() - 1;
}

int Disk::FileOf(qndb::StoreFileId id) {
  auto found = mById.find(id);
  if (found != mById.end()) return found->second;
  // A file the store opened that the folder did not hold when the
  // recording began (none should be): kept apart, named nowhere.
  mFiles.push_back(File());
  return mById[id] = (int)mFiles.size() - 1;
}

void Disk::Apply(const Event& e) {
  switch (e.kind) {
    case Event::kWrite: {
      File& f = mFiles[FileOf(e.file)];
      size_t end = (size_t)e.position + e.bytes.size();
      if (f.current.size() < end) {
        // The zeros that fill a gap count as written too: a write at 2000 into a file of 100 bytes
        // touches from sector 0 on. This must come before the resize, which loses the old end.
        f.Touch(f.current.size(), end);
        f.current.resize(end, '\0');
      }
      f.current.replace(e.position, e.bytes.size(), e.bytes);
      f.Touch(e.position, end);
      break;
    }
    case Event::kLength: {
      File& f = mFiles[FileOf(e.file)];
      uint64_t from = std::min<uint64_t>(e.position, f.current.size());
      uint64_t to = std::max<uint64_t>(e.position, f.current.size());
      // Growing and cutting both touch what lies between the two lengths: 2000 cut to 600 marks
      // sectors 1 to 3.
      f.Touch(from, to);
      f.current.resize(e.position, '\0');
      break;
    }
    case Event::kSync: {
      File& f = mFiles[FileOf(e.file)];
      f.synced = f.current;
      f.touched.assign(f.touched.size(), false);
      // Only a shorter length takes hold here: 4096 stays 4096 after a sync at 8192, but drops to
      // 1000 after one at 1000.
      f.keptLength = std::min(f.keptLength, f.synced.size());
      break;
    }
    case Event::kMade:
      // Always a new entry, even for a name used before: mSyncedNames may still point to the old
      // file, which a cut can bring back.
      mFiles.push_back(File());
      mById[e.file] = (int)mFiles.size() - 1;
      mNames[e.name] = (int)mFiles.size() - 1;
      break;
    // Set to -1, not erased, because Image walks mNames and must still meet a removed name to
    // restore it.
    case Event::kRemoved: mNames[e.name] = -1; break;
    case Event::kFolderSync:
      mSyncedNames = mNames;
      for (File& f : mFiles) f.keptLength = f.synced.size();
      break;
    case Event::kMark: break;
  }
}

bool Disk::Unsynced() const {
  if (mNames != mSyncedNames) return true;
  for (const File& f : mFiles)
    if (f.synced.size() != f.current.size() ||
        std::find(f.touched.begin(), f.touched.end(), true) != f.touched.end())
      return true;
  return false;
}

std::string Disk::Bytes(const File& file, uint32_t unit, Tear tear, std::mt19937* random,
                        Lengths lengths) const {
  size_t length = file.current.size();
  size_t old = lengths == Lengths::kWithData ? file.synced.size() : file.keptLength;
  if (old != length) {
    // True means the current length, even where the file was cut and that is the shorter one. A
    // coin is drawn only when the lengths differ.
    bool longer = tear == Tear::kAllNew || tear == Tear::kHeadsOld ? true
                  : tear == Tear::kAllOld                          ? false
                                                                   : Coin(random);
    if (!longer) length = old;
  }
  std::string bytes(length, '\0');
  uint32_t sectors = unit / kSector;
  for (uint64_t u = 0; u * unit < length; u++) {
    uint64_t from = u * unit, to = std::min<uint64_t>(from + unit, length);
    bool written = false;
    // One touched sector makes the whole unit count as written, so a 4096-byte unit turns old or
    // new as one.
    for (uint64_t s = u * sectors; s < (u + 1) * sectors && s < file.touched.size(); s++)
      written = written || file.touched[s];
    // An untouched unit reads the same in both copies, so no choice is needed.
    bool fresh = true;
    if (written) {
      switch (tear) {
        case Tear::kAllNew: fresh = true; break;
        case Tear::kAllOld: fresh = false; break;
        case Tear::kHeadsOld: fresh = !HoldsBlockHead(u, unit); break;
        case Tear::kHeadsNew: fresh = HoldsBlockHead(u, unit); break;
        case Tear::kRandom: fresh = Coin(random); break;
      }
    }
    const std::string& source = fresh ? file.current : file.synced;
    // Past the end of the chosen copy the zeros stay: with 1000 bytes synced, 5000 current and the
    // new length, an old first page of 4096 has zeros from 1000 on.
    if (from < source.size())
      memcpy(&bytes[from], source.data() + from, std::min<uint64_t>(to, source.size()) - from);
  }
  return bytes;
}

std::map<std::string, std::string> Disk::Image(uint32_t unit, Tear tear, std::mt19937* random,
                                               Lengths lengths) const {
  std::map<std::string, std::string> image;
  for (const auto& name : mNames) {
    int now = name.second;
    auto synced = mSyncedNames.find(name.first);
    // A name the last folder sync did not know counts as absent, so one made and removed since
    // then is equal on both sides and draws no coin.
    int before = synced == mSyncedNames.end() ? -1 : synced->second;
    int chosen = now;
    if (now != before)
      chosen = tear == Tear::kAllNew ? now : tear == Tear::kAllOld ? before : Coin(random) ? now : before;
    if (chosen < 0) continue;
    // The blocks' heads are the database file's; a journal tears at random.
    Tear fileTear = IsJournal(name.first) && (tear == Tear::kHeadsOld || tear == Tear::kHeadsNew)
                        ? Tear::kRandom
                        : tear;
    image[name.first] = Bytes(mFiles[chosen], unit, fileTear, random, lengths);
  }
  return image;
}

}  // namespace powercut
