#include "runtime/plugins/PluginLibraryFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"
#include "support/streams/PrivateTemporaryFiles.h"

// Kernels that refuse to map memory files executable unless asked know
// this flag; older ones refuse the flag itself (EINVAL), and are asked
// again without it.
#ifndef MFD_EXEC
#define MFD_EXEC 0x0010U
#endif

namespace {

bool gFilesOnly = false;

// How often the development library's name is judged again when it changed
// between the look and the open.
constexpr int kOpenAttempts = 8;

string SystemReason(const std::string& what, int error) {
  return string(what.c_str()) + string(": ") + string(strerror(error));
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

void CloseKeepingErrno(int fd) {
  int saved = errno;
  if (fd >= 0) close(fd);
  errno = saved;
}

}  // namespace

void PluginLibraryImage::UseFilesOnly(bool filesOnly) { gFilesOnly = filesOnly; }

PluginLibraryImage::~PluginLibraryImage() {
  RemoveFile();
  if (mDescriptor >= 0) close(mDescriptor);
}

void PluginLibraryImage::Hold(int fd) {
  mDescriptor = fd;
  mLoadPath = string(DescriptorPath(fd).c_str());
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
  if (!WriteAll(fd, bytes, length) || !MayAccess(fd, R_OK)) {
    close(fd);
    return false;
  }
  Hold(fd);
  mInMemory = true;
  return true;
}

bool PluginLibraryImage::WriteToFile(const string& name, const uint8_t* bytes, uint32_t length,
                                     string* reason) {
  // A folder of its own (mode 0700) in the private temporary folder, made
  // and entered relative to it, and O_EXCL refuses any file that is already
  // there: the file made is the file written.
  std::string privatePath;
  int folder = OpenPrivateTemporaryFolder(&privatePath);
  std::string own = folder >= 0 ? CreateUniqueFolderAt(folder, "QNPlugin-", 0700) : "";
  if (own.empty()) {
    CloseKeepingErrno(folder);
    *reason = string("Failed to construct a temporary path.");
    return false;
  }
  mPrivateFolder = folder;
  mFolderName = own;
  std::string shown = privatePath + "/" + own + "/" + name.CString();
  mOwnFolder = openat(folder, own.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  int fd = mOwnFolder < 0 ? -1
                          : openat(mOwnFolder, name.CString(),
                                   O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd >= 0) {
    mFileName = name.CString();
    mFilePath = string(shown.c_str());
  }
  if (fd < 0 || !WriteAll(fd, bytes, length)) {
    int error = errno ? errno : EIO;
    CloseKeepingErrno(fd);
    *reason = SystemReason(shown, error);
    RemoveFile();
    return false;
  }
  // The descriptor stays: the bytes remain readable, and loadable, once the
  // file is gone.
  Hold(fd);
  return true;
}

PluginLibraryImage::Found PluginLibraryImage::OpenDevelopmentLibrary(const string& name,
                                                                     string* reason) {
  const char* folder = getenv("QNPLUGINDIR");
  if (!folder || !*folder) return Found::kNone;
  std::string path = std::string(folder) + "/" + name.CString();
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    // One look at the name: only a file is a library to open instead.
    PlantedLinkFreePlace place;
    if (!ReachWithoutPlantedLinks(path.c_str(), LastLink::kFollow, &place) || !place.Exists() ||
        !S_ISREG(place.status.st_mode))
      return Found::kNone;
    bool changed = false;
    int fd = OpenReached(place, path.c_str(), O_RDONLY | O_CLOEXEC, 0, &changed);
    if (changed) continue;
    if (fd < 0) {
      *reason = SystemReason(path, errno);
      return Found::kFailed;
    }
    Hold(fd);
    mDevelopmentPath = string(path.c_str());
    return Found::kOpened;
  }
  *reason = SystemReason(path, EAGAIN);
  return Found::kFailed;
}

void PluginLibraryImage::Loaded() { RemoveFile(); }

void PluginLibraryImage::RemoveFile() {
  if (mOwnFolder >= 0 && !mFileName.empty()) unlinkat(mOwnFolder, mFileName.c_str(), 0);
  if (mPrivateFolder >= 0 && !mFolderName.empty())
    unlinkat(mPrivateFolder, mFolderName.c_str(), AT_REMOVEDIR);
  if (mOwnFolder >= 0) close(mOwnFolder);
  if (mPrivateFolder >= 0) close(mPrivateFolder);
  mOwnFolder = mPrivateFolder = -1;
  mFolderName.clear();
  mFileName.clear();
  mFilePath = string();
}

string PluginLibraryImage::PathForPlugin() const {
  if (mDescriptor >= 0 && MayAccess(mDescriptor, R_OK))
    return string(DescriptorPath(mDescriptor).c_str());
  return mLoadPath;
}

int PluginLibraryImage::TakeDescriptor() {
  int fd = mDescriptor;
  mDescriptor = -1;
  return fd;
}
