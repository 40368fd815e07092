#include "support/streams/DataFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/report/FailureReport.h"
#include "support/platform/ShutdownWork.h"
#include "support/streams/TemporaryItems.h"

DataFile* NewDataFile() { return new UnixDataFile; }

UnixDataFile::~UnixDataFile() {
  // An owner that forgot to close must not leak the descriptor.
  if (file || cleaner) Close();
}

bool UnixDataFile::Failed() {
  if (errno) errorCode = errno;
  return true;
}

void UnixDataFile::Turn(LastAccess next) {
  if (mLast != kNone && mLast != next) fseek(file, 0, SEEK_CUR);
  mLast = next;
}

bool UnixDataFile::Read(void* buffer, int32_t count, int32_t* actual) {
  if (actual) *actual = 0;
  if (count == 0) return true;
  if (!buffer) {
    QNReportAssertion(__FILE__, __LINE__, "data");
    return false;
  }
  if (!file || count < 0) return false;
  Turn(kReading);
  errno = 0;
  size_t n = fread(buffer, 1, (size_t)count, file);
  if (actual) *actual = (int32_t)n;
  if (ferror_unlocked(file) && errno) {
    Failed();
    clearerr(file);
    return false;
  }
  UnscrambleIncoming((uint8_t*)buffer, (int32_t)n);
  return n > 0;
}

bool UnixDataFile::Write(const void* buffer, int32_t count) {
  if (!file || count < 0 || (count > 0 && !buffer)) return false;
  if (count == 0) return true;
  Turn(kWriting);
  const uint8_t* bytes = (const uint8_t*)buffer;
  std::string scrambled;
  if (scramble) {
    scrambled.assign((const char*)buffer, (size_t)count);
    ScrambleOutgoing((uint8_t*)&scrambled[0], count);
    bytes = (const uint8_t*)scrambled.data();
  }
  errno = 0;
  size_t n = fwrite(bytes, 1, (size_t)count, file);
  if (ferror_unlocked(file) && errno) {
    Failed();
    clearerr(file);
    return false;
  }
  return n == (size_t)count;
}

bool UnixDataFile::Close() {
  if (cleaner) {
    delete cleaner;  // detaches itself and closes the file through here
    return true;
  }
  if (!file) return false;
  // The bytes still buffered go out here: a close that cannot write them
  // has failed, whatever fclose answers afterwards.
  errno = 0;
  bool flushed = fflush(file) == 0;
  if (!flushed) Failed();
  errno = 0;
  bool closed = fclose(file) == 0;
  if (!closed) Failed();
  file = nullptr;
  mLast = kNone;
  return flushed && closed;
}

bool UnixDataFile::SetPosition(int32_t position) {
  if (!file) return false;
  errno = 0;
  if (fseek(file, position, SEEK_SET) != 0) return !Failed();
  mLast = kNone;
  return true;
}

int32_t UnixDataFile::GetLength() {
  if (!file) return -1;
  errno = 0;
  long at = ftell(file);
  if (at < 0 || fseek(file, 0, SEEK_END) != 0) return Failed(), -1;
  long length = ftell(file);
  if (fseek(file, at, SEEK_SET) != 0 || length < 0) return Failed(), -1;
  mLast = kNone;
  return (int32_t)length;
}

bool UnixDataFile::SetLength(int32_t length) {
  if (!file || length < 0) return false;
  errno = 0;
  // Buffered bytes written later would lengthen the file again.
  fflush(file);
  if (ftruncate(fileno(file), length) != 0) return !Failed();
  return true;
}

int32_t UnixDataFile::GetPosition() {
  if (!file) return 0;
  errno = 0;
  long at = ftell(file);
  if (at < 0) return Failed(), 0;
  return (int32_t)at;
}

void UnixDataFile::Flush() {
  if (!file) return;
  errno = 0;
  if (fflush(file) != 0) Failed();
}

bool UnixDataFile::Adopt(FILE* f) {
  if (!f) return !Failed();
  if (file) CloseFile();
  file = f;
  mLast = kNone;
  return true;
}

bool UnixDataFile::Create(const char* path) {
  errno = 0;
  return Adopt(path ? fopen(path, "w+") : nullptr);
}

bool UnixDataFile::Open(const char* path, int32_t permission) {
  const char* mode = permission == kDataFileReadPermission        ? "r"
                     : permission == kDataFileReadWritePermission ? "r+"
                                                                  : nullptr;
  if (!mode) {
    QNReportAssertion(__FILE__, __LINE__, "0", "Invalid permissions passed in to UnixDataFile::Open");
    return false;
  }
  errno = 0;
  FILE* f = path ? fopen(path, mode) : nullptr;
  // A folder opens for reading like a file; its reads would only fail.
  struct stat info;
  if (f && fstat(fileno(f), &info) == 0 && S_ISDIR(info.st_mode)) {
    fclose(f);
    f = nullptr;
    errno = EISDIR;
  }
  return Adopt(f);
}

bool UnixDataFile::CreateTemporary(const char* name) {
  errno = 0;
  if (!name || !*name) return Adopt(tmpfile());
  // The name stays inside the private folder: no folder parts.
  if (strchr(name, '/') || !strcmp(name, ".") || !strcmp(name, "..")) {
    errno = EINVAL;
    return !Failed();
  }
  std::string folder = PrivateTemporaryFolder();
  if (folder.empty()) return !Failed();
  std::string path = folder + "/" + name;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return !Failed();
  FILE* f = fdopen(fd, "w+");
  if (!f) {
    int saved = errno;
    close(fd);
    errno = saved;
  }
  return Adopt(f);
}

void UnixDataFile::CloseFile() {
  if (!file) return;
  errno = 0;
  if (fclose(file) != 0) Failed();
  file = nullptr;
  mLast = kNone;
}

namespace {

// The cleaners alive, oldest first.
std::vector<DataFileCleaner*>& Cleaners() {
  static auto* cleaners = new std::vector<DataFileCleaner*>;  // lives until exit
  return *cleaners;
}
bool gCleanersScheduled = false;

void CloseCleanersAtExit() { CloseCleanedDataFiles(); }

}  // namespace

DataFileCleaner::DataFileCleaner(DataFile* f) : file(f) {
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) {
    exitHookInstalled = true;
    atexit(CloseCleanersAtExit);
  }
  if (!gCleanersScheduled) gCleanersScheduled = RegisterShutdownWork(CloseCleanedDataFiles);
  Cleaners().push_back(this);
  if (file) file->cleaner = this;
}

DataFileCleaner::~DataFileCleaner() {
  std::vector<DataFileCleaner*>& cleaners = Cleaners();
  cleaners.erase(std::remove(cleaners.begin(), cleaners.end(), this), cleaners.end());
  if (file) {
    file->cleaner = nullptr;
    file->Close();
  }
}

void CloseCleanedDataFiles() {
  gCleanersScheduled = false;
  // Newest first; each cleaner takes itself off the list.
  while (!Cleaners().empty()) delete Cleaners().back();
}
