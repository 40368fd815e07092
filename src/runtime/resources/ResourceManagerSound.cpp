#include "runtime/resources/ResourceManagerSound.h"

#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "support/streams/TemporaryItems.h"

namespace {

bool WriteAll(int fd, const uint8_t* data, uint32_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= (uint32_t)n;
  }
  return true;
}

}  // namespace

std::string WriteResourceToTemporaryFile(const uint8_t* data, uint32_t size) {
  std::string folder = PrivateTemporaryFolder();
  if (folder.empty()) return std::string();
  std::string path = folder + "/WAVEXXXXXX";
  int fd = mkstemp(&path[0]);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, data, size);
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(path.c_str());
    return std::string();
  }
  AddTemporaryItem(path);
  return path;
}
