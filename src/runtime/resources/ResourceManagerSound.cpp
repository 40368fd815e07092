/*
 * Copies a resource to a temporary file and hands back its path, registering the file for later
 * deletion once it is completely written.
 */
#include "runtime/resources/ResourceManagerSound.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "support/streams/PrivateTemporaryFiles.h"
#include "support/streams/TemporaryItems.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, uint32_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    // An interrupted write has consumed nothing, so it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= (uint32_t)n;
  }
  return true;
}

}  // namespace

std::string WriteResourceToTemporaryFile(const uint8_t* data, uint32_t size) {
  std::string path;
  int fd = CreatePrivateTemporaryFile("WAVE", &path);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, data, size);
  // A failed close counts as a failed write, since delayed write errors can surface there.
  if (close(fd) != 0) written = false;
  if (!written) {
    RemoveFromDisk(path, false);
    return std::string();
  }
  AddTemporaryItem(path);
  return path;
}
