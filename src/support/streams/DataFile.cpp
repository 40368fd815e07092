#include "support/streams/DataFile.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <stdio_ext.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/report/FailureReport.h"
#include "support/platform/ShutdownWork.h"
#include "support/streams/PlantedLinks.h"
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
  if (mLast != kNone && mLast != next) fseeko(file, 0, SEEK_CUR);
  mLast = next;
}

size_t UnixDataFile::TakeReadAhead(void* buffer, size_t count) {
#ifdef __GLIBC__
  // The C library's own copy out of its buffer moves 4 bytes a step; a
  // read that its buffer holds whole is copied here, as fast as memcpy
  // goes. Its read pointers are those of the public FILE structure.
  size_t ahead = (size_t)(file->_IO_read_end - file->_IO_read_ptr);
  if (file->_IO_read_ptr && ahead >= count) {
    memcpy(buffer, file->_IO_read_ptr, count);
    file->_IO_read_ptr += count;
    return count;
  }
#else
  (void)buffer, (void)count;
#endif
  return 0;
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
  size_t n = TakeReadAhead(buffer, (size_t)count);
  if (n == 0) n = fread(buffer, 1, (size_t)count, file);
  if (actual) *actual = (int32_t)n;
  mPassed += (int64_t)n;
  if (ferror_unlocked(file) && errno) {
    Failed();
    clearerr(file);
    return false;
  }
  UnscrambleIncoming((uint8_t*)buffer, (int32_t)n);
  return n > 0;
}

void UnixDataFile::SendLargeWriteWhole(size_t count) {
#ifdef __GLIBC__
  // The C library first tops up a buffer that has room, so a large write
  // into an empty buffer becomes two system calls (the buffer's worth,
  // then the rest) and a copy. With nothing waiting, its put area is shown
  // as full: it then writes the whole blocks straight from the caller's
  // bytes in one call, as a plain write would, and keeps its own account
  // of the position (its flush of an empty area writes nothing and sets
  // the area up again).
  char* at = file->_IO_write_ptr;
  if (at && at == file->_IO_write_base && file->_IO_write_end > at && !__flbf(file) &&
      count >= __fbufsize(file))
    file->_IO_write_end = at;
#else
  (void)count;
#endif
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
  SendLargeWriteWhole((size_t)count);
  size_t n = fwrite(bytes, 1, (size_t)count, file);
  mPassed += (int64_t)n;
  if (ferror_unlocked(file) && errno) {
    Failed();
    clearerr(file);
    return false;
  }
  return n == (size_t)count;
}

UnixDataFile* PlainUnixDataFile(RandomAccessMechanism* stream) {
  static const UnixDataFile* sample = new UnixDataFile;  // lives until exit
  if (!stream) return nullptr;
  void* slots;
  void* plain;
  memcpy(&slots, (const void*)stream, sizeof slots);
  memcpy(&plain, (const void*)sample, sizeof plain);
  return slots == plain ? static_cast<UnixDataFile*>(stream) : nullptr;
}

bool UnixDataFile::WriteLine(const void* text, int32_t n, const void* ending, int32_t m) {
  if (scramble || !file || n < 0 || m < 0 || (n > 0 && !text) || (m > 0 && !ending))
    return WriteLineJoined(this, text, n, ending, m);
  Turn(kWriting);
  // Where the stdio buffer has room, the line is copied into it the way
  // putc_unlocked puts a byte (glibc's putc_unlocked macro reads and moves
  // the same two pointers in every program built with it, so they are
  // fixed). A buffer that must go out first, a line-buffered stream and one
  // not yet writing have no room here: fwrite does those.
  char* at = file->_IO_write_ptr;
  if (file->_IO_write_end - at >= (ptrdiff_t)n + m && at) {
    if (n) memcpy(at, text, (size_t)n);
    if (m == 1) at[n] = *(const char*)ending;
    else if (m) memcpy(at + n, ending, (size_t)m);
    file->_IO_write_ptr = at + n + m;
    mPassed += n + m;
    return true;
  }
  errno = 0;
  size_t wrote = n ? fwrite_unlocked(text, 1, (size_t)n, file) : 0;
  size_t ended = m == 1 ? putc_unlocked(*(const char*)ending, file) != EOF
                        : m ? fwrite_unlocked(ending, 1, (size_t)m, file) : 0;
  mPassed += (int64_t)(wrote + ended);
  if (ferror_unlocked(file) && errno) {
    Failed();
    clearerr(file);
    return false;
  }
  return wrote == (size_t)n && ended == (size_t)m;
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

bool UnixDataFile::SetPosition(int64_t position) {
  if (!file) return false;
  errno = 0;
  if (position < 0) {
    errno = EINVAL;
    return !Failed();
  }
  if (fseeko(file, (off_t)position, SEEK_SET) != 0) return !Failed();
  mLast = kNone;
  return true;
}

int64_t UnixDataFile::GetLength() {
  if (!file || !mHasLength) return -1;
  errno = 0;
  // Bytes written into the C library's buffer count: out with them first.
  // Then the file's size says it (no seek to its end and back).
  if (mLast == kWriting && fflush(file) != 0) return Failed(), -1;
  struct stat info;
  if (fstat(fileno(file), &info) != 0) return Failed(), -1;
  return (int64_t)info.st_size;
}

bool UnixDataFile::SetLength(int64_t length) {
  if (!file || length < 0) return false;
  errno = 0;
  // Buffered bytes written later would lengthen the file again.
  fflush(file);
  if (ftruncate(fileno(file), (off_t)length) != 0) return !Failed();
  return true;
}

int64_t UnixDataFile::GetPosition() {
  if (!file) return 0;
  errno = 0;
  off_t at = ftello(file);
  // A pipe has no position of its own: the bytes that went through.
  if (at < 0 && errno == ESPIPE) return mPassed;
  if (at < 0) return Failed(), 0;
  return (int64_t)at;
}

bool UnixDataFile::AtEnd() {
  if (!file) return true;
  if (mHasLength) {
    int64_t length = GetLength();
    if (length >= 0) return GetPosition() >= length;
  }
  // Only a read tells: one byte, handed back to the stream for the next.
  Turn(kReading);
  errno = 0;
  int c = getc(file);
  if (c == EOF) {
    if (ferror(file) && errno) Failed();
    clearerr(file);  // a pipe may get a new writer; later reads try again
    return true;
  }
  ungetc(c, file);
  return false;
}

void UnixDataFile::Flush() {
  if (!file) return;
  errno = 0;
  if (fflush(file) != 0) Failed();
}

// Whether the file's size says where its bytes end: true for regular files
// and block devices, false for pipes, terminals and sockets, and for the
// regular-looking files of /proc and /sys (empty, or a page, whatever
// they hold).
static bool HasLength(int fd, const struct stat& info) {
  if (!(S_ISREG(info.st_mode) || S_ISBLK(info.st_mode))) return false;
  struct statfs volume;
  if (fstatfs(fd, &volume) == 0 &&
      (volume.f_type == PROC_SUPER_MAGIC || volume.f_type == SYSFS_MAGIC))
    return false;
  return true;
}

bool UnixDataFile::Adopt(FILE* f, const struct stat* known) {
  if (!f) return !Failed();
  if (file) CloseFile();
  file = f;
  mLast = kNone;
  mPassed = 0;
  int saved = errno;
  struct stat info;
  if (known) info = *known;
  mHasLength = (known || fstat(fileno(f), &info) == 0) && HasLength(fileno(f), info);
  errno = saved;
  return true;
}

namespace {

// fopen of the mode over a descriptor that followed no planted link
// (PlantedLinks.h), and that waited for no other end of a pipe.
FILE* OpenFile(const char* path, int flags, const char* mode) {
  int fd = path ? OpenWithoutPlantedLinks(path, flags) : -1;
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, mode);
  if (!f) {
    int saved = errno;
    close(fd);
    errno = saved;
  }
  return f;
}

}  // namespace

bool UnixDataFile::Create(const char* path) {
  errno = 0;
  return Adopt(OpenFile(path, O_RDWR | O_CREAT | O_TRUNC, "w+"));
}

bool UnixDataFile::OpenToAppend(const char* path) {
  errno = 0;
  return Adopt(OpenFile(path, O_RDWR | O_CREAT | O_APPEND, "a+"));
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
  FILE* f = OpenFile(path, permission == kDataFileReadPermission ? O_RDONLY : O_RDWR, mode);
  // A folder opens for reading like a file; its reads would only fail.
  struct stat info;
  bool known = f && fstat(fileno(f), &info) == 0;
  if (known && S_ISDIR(info.st_mode)) {
    fclose(f);
    f = nullptr;
    errno = EISDIR;
  }
  return Adopt(f, known ? &info : nullptr);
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
  int fd = OpenWithoutPlantedLinks(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                                   0600);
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
