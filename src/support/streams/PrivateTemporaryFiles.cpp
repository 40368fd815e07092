/*
 * Draws random names and lets the creating call itself claim them, so a taken name costs only
 * another draw. The private-folder functions look the folder's path up and open it once; the new
 * file is then made relative to that descriptor, which is closed again before the file's own
 * descriptor is returned.
 */
#include "support/streams/PrivateTemporaryFiles.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"
#include "support/streams/TemporaryItems.h"

namespace {

// As many names as mkstemp tries before it gives up.
constexpr int kNameAttempts = 100;

std::string UniqueName(const std::string& prefix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = prefix;
  // The upper bound is exclusive and sizeof counts the closing NUL, so 63 - 1 = 62 gives indexes 0
  // to 61.
  for (int i = 0; i < 6; ++i) name += kLetters[g_random_int_range(0, sizeof kLetters - 1)];
  return name;
}

}  // namespace

int CreateUniqueFileAt(int folder, const std::string& prefix, mode_t mode, std::string* name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = UniqueName(prefix);
    int fd = openat(folder, candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    mode);
    if (fd >= 0) {
      *name = candidate;
      return fd;
    }
    // Only a taken name is worth another draw; other errors go to the caller at once.
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

std::string CreateUniqueFolderAt(int folder, const std::string& prefix, mode_t mode) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = UniqueName(prefix);
    if (mkdirat(folder, candidate.c_str(), mode) == 0) return candidate;
    if (errno != EEXIST) return std::string();
  }
  errno = EEXIST;
  return std::string();
}

int OpenPrivateTemporaryFolder(std::string* path) {
  std::string folder = PrivateTemporaryFolder();
  if (folder.empty()) return -1;
  int fd = OpenFolderWithoutPlantedLinks(folder.c_str());
  if (fd >= 0 && path) *path = folder;
  return fd;
}

int CreatePrivateTemporaryFile(const std::string& prefix, std::string* path) {
  std::string folderPath;
  int folder = OpenPrivateTemporaryFolder(&folderPath);
  if (folder < 0) return -1;
  std::string name;
  int fd = CreateUniqueFileAt(folder, prefix, 0600, &name);
  // close may change errno, and the caller needs the one from making the file.
  int saved = errno;
  close(folder);
  errno = saved;
  if (fd >= 0) *path = folderPath + "/" + name;
  return fd;
}
