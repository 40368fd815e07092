// Checked positioned reads and writes on a database file's byte stream,
// and the syncs and locks that the stream itself does not offer.
#pragma once
#include <stdint.h>

#include <string>

class DataFile;

namespace qndb {

// Reads exactly n bytes at the position; false otherwise.
bool ReadAt(DataFile* stream, uint32_t position, void* bytes, int32_t n);
// Writes n bytes at the position; false when any of them did not go.
bool WriteAt(DataFile* stream, uint32_t position, const void* bytes, int32_t n);
// Hands the stream's buffered bytes to the system and has it put the
// file on the disk.
bool SyncFile(DataFile* stream);
// The same for the folder that holds path (for a file just made or
// removed there).
bool SyncFolderOf(const std::string& path);
// The errno of the stream's last failure, or of the last call.
int StreamErrno(DataFile* stream);

// Advisory locks on the stream's file: shared while a program has the file
// open, exclusive while it repairs it. True when the lock was taken, or
// when the file system does not lock at all; false only when another
// program holds a lock that conflicts.
bool LockFile(DataFile* stream, bool exclusive);
void UnlockFile(DataFile* stream);

}  // namespace qndb
