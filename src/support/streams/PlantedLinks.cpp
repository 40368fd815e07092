#include "support/streams/PlantedLinks.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

// Whether the link at path (its folder the text before the last slash)
// may not be followed.
bool Planted(const std::string& path, const struct stat& link) {
  size_t slash = path.find_last_not_of('/') == std::string::npos
                     ? std::string::npos
                     : path.rfind('/', path.find_last_not_of('/'));
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat in;
  if (stat(folder.c_str(), &in) != 0) return false;
  bool shared = (in.st_mode & S_ISVTX) && (in.st_mode & S_IWOTH);
  return shared && link.st_uid != geteuid() && link.st_uid != in.st_uid;
}

}  // namespace

bool PathCrossesPlantedLink(const char* path) {
  if (!path || !*path) return false;
  std::string whole = path;
  // Each leading part of the path, up to a slash or the end, the whole
  // path last (a trailing slash follows a link as well).
  for (size_t at = 0; at < whole.size(); at++) {
    bool last = at + 1 == whole.size();
    if (whole[at] == '/' || last) {
      std::string part = whole.substr(0, whole[at] == '/' ? at : at + 1);
      if (part.empty() || part.back() == '/') continue;
      struct stat s;
      if (lstat(part.c_str(), &s) != 0) break;  // nothing further exists to be a link
      if (S_ISLNK(s.st_mode) && Planted(part, s)) return true;
    }
  }
  return false;
}

int OpenWithoutPlantedLinks(const char* path, int flags) {
  if (PathCrossesPlantedLink(path)) {
    errno = EACCES;
    return -1;
  }
  // A link put at the last name since the check is met by the open itself.
  int fd = open(path, flags | O_NOFOLLOW, 0666);
  if (fd >= 0 || errno != ELOOP) return fd;
  if (PathCrossesPlantedLink(path)) {
    errno = EACCES;
    return -1;
  }
  // A link that may be followed: in a shared folder it belongs to this
  // user or the folder's owner, and nobody else can put another there.
  return open(path, flags, 0666);
}
