#include "files/media/FileMagic.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"

std::string FileFirstBytes(int fd, size_t count) {
  std::string bytes(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = pread(fd, &bytes[got], count - got, (off_t)got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += (size_t)n;
  }
  bytes.resize(got);
  return bytes;
}

std::string FileFirstBytes(const string& path, size_t count) {
  if (path.Length() == 0) return std::string();
  // Looked up once, no planted link followed; a pipe gives nothing rather
  // than holding the application until someone writes to it.
  int fd = OpenWithoutPlantedLinks(path.CString(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::string();
  struct stat info;
  std::string bytes;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) bytes = FileFirstBytes(fd, count);
  close(fd);
  return bytes;
}
