// A disk as a power cut leaves it, for the power-cut test
// (db_power_cut_worker.cpp). The store's recorder hook (StreamIO.h) tells
// it every write, length change and sync of the store's files, every file
// made or removed by name and every folder synced; replayed, it keeps for
// each file its bytes as of its last sync and as of now, and the 512-byte
// sectors written (or cut) since, and for the folder its names as of its
// last sync and as of now.
//
// An image of a cut is what the disk may hold after it: each page of a
// file (4 KB, or each 512-byte sector in the second mode) written since
// the file's last sync old or new, independently; the file's length old or
// new; each name made or removed since the folder's last sync there or
// not. A tear chooses which, by a rule or at random.
//
// A file's old length is the one of its last sync (as Linux's fdatasync
// keeps a new length with the data), or, in the stricter model of the
// lengths, of its folder's last sync after that: a file that grew is
// longer for sure only once its folder was synced (a shorter length
// reaches the disk with the file's sync).
#pragma once
#include <stdint.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "database/store/StreamIO.h"

namespace powercut {

struct Event {
  enum Kind { kWrite, kLength, kSync, kMade, kRemoved, kFolderSync, kMark };
  Kind kind = kMark;
  qndb::StoreFileId file;
  uint32_t position = 0;  // of a write; the length set
  std::string bytes;      // written
  std::string name;       // made or removed: the name in its folder
  int mark = 0;           // a mark of the workload's
};

// Records what the store does, with the workload's marks between.
class Recorder : public qndb::StoreIoRecorder {
 public:
  void Wrote(qndb::StoreFileId file, uint32_t position, const void* bytes, int32_t n) override;
  void LengthSet(qndb::StoreFileId file, uint32_t length) override;
  void Synced(qndb::StoreFileId file) override;
  void Made(const std::string& path, qndb::StoreFileId file) override;
  void Removed(const std::string& path) override;
  void FolderSynced(const std::string& folder) override;
  void Mark(int mark);

  std::vector<Event> events;
};

// How the pages written since the last sync come out of a cut.
enum class Tear {
  kAllNew,
  kAllOld,
  kHeadsOld,  // the unit holding each block's head old, the rest new
  kHeadsNew,  // the reverse
  kRandom,
};

enum class Lengths {
  kWithData,    // a sync of the file keeps its length
  kWithFolder,  // a file's growth is kept by its folder's sync
};

class Disk {
 public:
  // The files of the folder (name, identity, bytes), all on the disk.
  void Add(const std::string& name, qndb::StoreFileId id, const std::string& bytes);
  void Apply(const Event& event);
  // What the folder holds after a cut now: name -> bytes. unit is 4096 or
  // 512; random decides what the tear leaves to chance.
  std::map<std::string, std::string> Image(uint32_t unit, Tear tear, std::mt19937* random,
                                           Lengths lengths = Lengths::kWithData) const;
  // Whether anything is not on the disk (a cut now can differ from the
  // state itself).
  bool Unsynced() const;

 private:
  struct File {
    std::string synced, current;
    std::vector<bool> touched;  // sectors written since the last sync
    size_t keptLength = 0;      // in the stricter model: for sure after a cut
    void Touch(uint64_t from, uint64_t to);
  };
  std::string Bytes(const File& file, uint32_t unit, Tear tear, std::mt19937* random,
                    Lengths lengths) const;
  int FileOf(qndb::StoreFileId id);

  std::vector<File> mFiles;
  std::map<qndb::StoreFileId, int> mById;
  std::map<std::string, int> mNames, mSyncedNames;  // -1: nothing there
};

// The name a path gives in its folder.
std::string BaseName(const std::string& path);

}  // namespace powercut
