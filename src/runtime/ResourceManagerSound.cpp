/*
 * Turns sound bytes held in memory into a file with a path, and removes that file at shutdown. The
 * new path is recorded with one shared shutdown task, made on the first success, whose destructor
 * unlinks what it has collected. A write that fails leaves no file behind and gives an empty path.
 */
#include "runtime/ResourceManagerSound.h"

#include <errno.h>
#include <glib.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

#include "runtime/ShutdownTask.h"

namespace {

// Deletes the resource files at shutdown.
class TemporaryResourceFiles;
TemporaryResourceFiles* gTemporaryFiles = nullptr;

class TemporaryResourceFiles : public runShutdownTask {
 public:
  ~TemporaryResourceFiles() override {
    for (const std::string& path : mPaths) unlink(path.c_str());
    // Cleared so that a file written by a later shutdown task gets a new, registered owner instead
    // of a deleted one.
    gTemporaryFiles = nullptr;
  }
  void Add(const std::string& path) { mPaths.push_back(path); }

 private:
  std::vector<std::string> mPaths;
};

// Loops because write may take only part of the data: with size 10 and a first result of 4, the
// next call passes data + 4 and 6. A size of zero succeeds without a write.
bool WriteAll(int fd, const uint8_t* data, uint32_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A result of zero counts as failure, since retrying it could loop for ever.
    if (n <= 0) return false;
    data += n;
    size -= (uint32_t)n;
  }
  return true;
}

}  // namespace

std::string WriteResourceToTemporaryFile(const uint8_t* data, uint32_t size) {
  // mkstemp replaces the six X characters in place, so path holds the real name afterwards.
  std::string path = std::string(g_get_tmp_dir()) + "/WAVEXXXXXX";
  int fd = mkstemp(&path[0]);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, data, size);
  // Some write errors are only reported on close, so its result counts too.
  if (close(fd) != 0) written = false;
  if (!written) {
    unlink(path.c_str());
    return std::string();
  }
  if (!gTemporaryFiles) gTemporaryFiles = new TemporaryResourceFiles;
  gTemporaryFiles->Add(path);
  return path;
}
