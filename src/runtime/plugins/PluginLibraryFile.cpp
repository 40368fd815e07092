#include "runtime/plugins/PluginLibraryFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

}  // namespace

bool WritePluginLibrary(const string& name, const uint8_t* bytes, uint32_t length,
                        string* path, string* folder, string* reason) {
  // mkdtemp makes the folder with mode 0700, and O_EXCL refuses any file
  // that is already there: the path opened is the file written.
  char folderName[] = "/tmp/QNPlugin-XXXXXX";
  if (!mkdtemp(folderName)) {
    *reason = string("Failed to construct a temporary path.");
    return false;
  }
  string filePath = string(folderName) + string("/") + name;
  int fd = open(filePath.CString(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  if (fd < 0) {
    *reason = SystemReason(filePath.CString());
    rmdir(folderName);
    return false;
  }
  bool written = WriteAll(fd, bytes, length);
  if (!written) *reason = SystemReason(filePath.CString());
  if (close(fd) != 0 && written) {
    written = false;
    *reason = SystemReason(filePath.CString());
  }
  if (!written) {
    RemovePluginLibrary(filePath, string(folderName));
    return false;
  }
  *path = filePath;
  *folder = string(folderName);
  return true;
}

void RemovePluginLibrary(const string& path, const string& folder) {
  if (!path.IsEmpty()) remove(path.CString());
  if (!folder.IsEmpty()) rmdir(folder.CString());
}

string PluginDevelopmentOverride(const string& name) {
  const char* folder = getenv("QNPLUGINDIR");
  if (!folder || !*folder) return string();
  string candidate = string(folder) + string("/") + name;
  struct stat info;
  if (stat(candidate.CString(), &info) != 0 || !S_ISREG(info.st_mode)) return string();
  return candidate;
}
