// Every access of the store to its files (the database file and its
// journal): opening, positioned reads and writes, lengths and syncs, all
// checked, and the syncs and locks that the byte stream itself does not
// offer.
//
// Fault injection (for tests). A plan names kinds of operation and a
// number N: the N-th operation of those kinds fails as the system would
// fail it (errno EIO unless the plan says otherwise), and with persistent
// every later one too. Nothing of a failed operation happens; once a
// persistent fault of writes has come, nothing a stream still buffers
// reaches its file either (as with a device that takes no more). Counting
// is one compare while no plan is set.
#pragma once
#include <stdint.h>

#include <string>

class DataFile;

namespace qndb {

// Opens the existing file (permission 1 reads, 3 reads and writes).
bool OpenStream(DataFile* stream, const std::string& path, int32_t permission);
// Before an open the store makes itself (relative to a folder it
// reached): whether the fault plan fails it (errno then set). False
// otherwise, and the open goes ahead.
bool OpenFails();
// Creates the file, or empties it, for reading and writing.
bool CreateStream(DataFile* stream, const std::string& path);
// Reads exactly n bytes at the position; false otherwise.
bool ReadAt(DataFile* stream, uint32_t position, void* bytes, int32_t n);
// Writes n bytes at the position; false when any of them did not go.
bool WriteAt(DataFile* stream, uint32_t position, const void* bytes, int32_t n);
// Cuts or lengthens the file (a write).
bool SetLengthOf(DataFile* stream, uint32_t length);
// Hands the stream's buffered bytes to the system (no sync).
bool FlushStream(DataFile* stream);
// Hands the stream's buffered bytes to the system and has it put the
// file's bytes and length on the disk (its times may follow later).
bool SyncFile(DataFile* stream);
// The same for the folder that holds path (for a file just made or
// removed there).
bool SyncFolderOf(const std::string& path);
// The same for the folder that holds path, reached already: folder is a
// descriptor of it (O_PATH will do).
bool SyncFolderAt(int folder, const std::string& path);
// Closes the stream; false when what it still held could not be written.
bool CloseStream(DataFile* stream);
// The errno of the stream's last failure, or of the last call.
int StreamErrno(DataFile* stream);

// The reads and writes of the store's files so far, and their bytes: what
// a change costs the disk, for tests and measurements.
struct StoreIoCounts {
  uint64_t reads = 0;
  uint64_t bytesRead = 0;
  uint64_t writes = 0;
  uint64_t bytesWritten = 0;
};
const StoreIoCounts& StoreIo();

enum : uint32_t {
  kFaultOpen = 1,
  kFaultRead = 2,
  kFaultWrite = 4,  // writes and length changes
  kFaultSync = 8,
  kFaultAll = 15,
};

struct FaultPlan {
  uint32_t kinds = 0;  // none: no fault
  uint64_t failAt = 0;  // the N-th operation of the kinds, from 1
  bool persistent = false;
  int error = 5;  // EIO
};

void SetFaultPlan(const FaultPlan& plan);  // counting starts again
void ClearFaultPlan();
// Operations of the plan's kinds met since it was set, and how many of
// them were made to fail.
uint64_t FaultOperations();
uint64_t FaultsInjected();

// What the store asks of the disk, for tests that rebuild the files a
// power cut can leave: every write, length change and sync of its files
// (told apart by device and inode), every journal made or removed by name,
// and every folder synced, in the order the store makes them, each told
// once it is done. None is set unless a test sets one; the store works the
// same either way.
struct StoreFileId {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator<(const StoreFileId& o) const {
    return device != o.device ? device < o.device : inode < o.inode;
  }
};
class StoreIoRecorder {
 public:
  virtual ~StoreIoRecorder() {}
  virtual void Wrote(StoreFileId file, uint32_t position, const void* bytes, int32_t n) = 0;
  virtual void LengthSet(StoreFileId file, uint32_t length) = 0;
  virtual void Synced(StoreFileId file) = 0;
  // A file made at the path (its folder entry not yet on the disk).
  virtual void Made(const std::string& path, StoreFileId file) = 0;
  virtual void Removed(const std::string& path) = 0;
  // The folder's entries are on the disk.
  virtual void FolderSynced(const std::string& folder) = 0;
};
void SetStoreIoRecorder(StoreIoRecorder* recorder);  // null: none
StoreIoRecorder* StoreIoRecording();
// The file open as fd, for the recorder.
StoreFileId StoreFileIdOf(int fd);

}  // namespace qndb
