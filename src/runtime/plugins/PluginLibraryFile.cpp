#include "runtime/plugins/PluginLibraryFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Kernels that refuse to map memory files executable unless asked know
// this flag; older ones refuse the flag itself (EINVAL), and are asked
// again without it.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace {

bool gFilesOnly = false;

string SystemReason(const char* what) {
  return string(what) + string(": ") + string(strerror(errno));
}

bool WriteAll(int fd, const uint8_t* bytes, uint32_t length) {
  while (length > 0) {
    ssize_t n = write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    length -= (uint32_t)n;
  }
  return true;
}

string DescriptorPath(int fd) {
  char path[32];
  snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  return string(path);
}

}  // namespace

void PluginLibraryImage::UseFilesOnly(bool filesOnly) { gFilesOnly = filesOnly; }

PluginLibraryImage::~PluginLibraryImage() {
  RemoveFile();
  if (mDescriptor >= 0) close(mDescriptor);
}

bool PluginLibraryImage::Write(const string& name, const uint8_t* bytes, uint32_t length,
                               string* reason) {
  if (!gFilesOnly && WriteToMemory(name, bytes, length)) return true;
  return WriteToFile(name, bytes, length, reason);
}

bool PluginLibraryImage::WriteToMemory(const string& name, const uint8_t* bytes,
                                       uint32_t length) {
  int fd = memfd_create(name.CString(), MFD_CLOEXEC | MFD_EXEC);
  if (fd < 0 && errno == EINVAL) fd = memfd_create(name.CString(), MFD_CLOEXEC);
  if (fd < 0) return false;
  // The dynamic loader opens the file by its /proc entry: without /proc
  // mounted there is no such path, and a file is written instead.
  string path = DescriptorPath(fd);
  if (!WriteAll(fd, bytes, length) || access(path.CString(), R_OK) != 0) {
    close(fd);
    return false;
  }
  mDescriptor = fd;
  mInMemory = true;
  mLoadPath = path;
  return true;
}

bool PluginLibraryImage::WriteToFile(const string& name, const uint8_t* bytes, uint32_t length,
                                     string* reason) {
  // mkdtemp makes the folder with mode 0700, and O_EXCL refuses any file
  // that is already there: the path opened is the file written.
  char folderName[] = "/tmp/QNPlugin-XXXXXX";
  if (!mkdtemp(folderName)) {
    *reason = string("Failed to construct a temporary path.");
    return false;
  }
  mFolder = string(folderName);
  mFile = mFolder + string("/") + name;
  int fd = open(mFile.CString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) {
    *reason = SystemReason(mFile.CString());
    RemoveFile();
    return false;
  }
  bool written = WriteAll(fd, bytes, length);
  if (close(fd) != 0) written = false;
  // A descriptor for reading stays: the bytes remain readable once the
  // file is gone.
  if (written) fd = open(mFile.CString(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (!written || fd < 0) {
    *reason = SystemReason(mFile.CString());
    RemoveFile();
    return false;
  }
  mDescriptor = fd;
  mLoadPath = mFile;
  return true;
}

void PluginLibraryImage::Loaded() { RemoveFile(); }

void PluginLibraryImage::RemoveFile() {
  if (!mFile.IsEmpty()) remove(mFile.CString());
  if (!mFolder.IsEmpty()) rmdir(mFolder.CString());
  mFile = string();
  mFolder = string();
}

string PluginLibraryImage::PathForPlugin() const {
  if (mDescriptor >= 0) {
    string path = DescriptorPath(mDescriptor);
    if (access(path.CString(), R_OK) == 0) return path;
  }
  return mLoadPath;
}

int PluginLibraryImage::TakeDescriptor() {
  int fd = mDescriptor;
  mDescriptor = -1;
  return fd;
}

string PluginDevelopmentOverride(const string& name) {
  const char* folder = getenv("QNPLUGINDIR");
  if (!folder || !*folder) return string();
  string candidate = string(folder) + string("/") + name;
  struct stat info;
  if (stat(candidate.CString(), &info) != 0 || !S_ISREG(info.st_mode)) return string();
  return candidate;
}
