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
// Creates the file, or empties it, for reading and writing.
bool CreateStream(DataFile* stream, const std::string& path);
// Reads exactly n bytes at the position; false otherwise.
bool ReadAt(DataFile* stream, uint32_t position, void* bytes, int32_t n);
// Writes n bytes at the position; false when any of them did not go.
bool WriteAt(DataFile* stream, uint32_t position, const void* bytes, int32_t n);
// Cuts or lengthens the file (a write).
bool SetLengthOf(DataFile* stream, uint32_t length);
// Hands the stream's buffered bytes to the system and has it put the
// file's bytes and length on the disk (its times may follow later).
bool SyncFile(DataFile* stream);
// The same for the folder that holds path (for a file just made or
// removed there).
bool SyncFolderOf(const std::string& path);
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

}  // namespace qndb
