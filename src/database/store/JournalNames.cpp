/*
 * Works out the names a database file's journal may have. The path is resolved first and its
 * journal name heads the list; the name made from the path as given follows when the two differ.
 * An open descriptor then gives the file's device and inode, and the folders of both paths are
 * searched for journals whose database name is another hard link to that file.
 */
#include "database/store/JournalNames.h"

#include <dirent.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "database/store/Journal.h"
#include "support/streams/PathStatus.h"
#include "support/streams/PlantedLinks.h"

namespace qndb {

namespace {

// A folder of more entries than this is not read to its end.
const int kMostEntries = 100000;
const char kSuffix[] = "-journal";
const size_t kSuffixLength = sizeof kSuffix - 1;

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  // "x.db" gives ".", "/x.db" gives "/" and "/a/x.db" gives "/a".
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The journals in the folder beside other names of the file.
void AddLinkedNames(const std::string& folder, const struct stat& file,
                    std::vector<std::string>* names) {
  int fd = OpenFolderWithoutPlantedLinks(folder.c_str());
  DIR* d = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!d) {
    // Once fdopendir succeeds the directory stream owns fd, and closedir ends both; only its
    // failure leaves fd to close here.
    if (fd >= 0) close(fd);
    return;
  }
  int entries = 0;
  while (dirent* e = readdir(d)) {
    if (++entries > kMostEntries) break;
    size_t length = strlen(e->d_name);
    // The name must be longer than the suffix, so that a database name is left: "a.db-journal" has
    // 12 characters, 8 of them suffix, which leaves "a.db".
    if (length <= kSuffixLength || strcmp(e->d_name + length - kSuffixLength, kSuffix) != 0)
      continue;
    std::string base = folder + "/" + std::string(e->d_name, length - kSuffixLength);
    struct stat s;
    // Looked up in the folder read, not again by its path.
    std::string there = DescriptorPath(fd) + "/" + std::string(e->d_name, length - kSuffixLength);
    if (!StatWithoutPlantedLinks(there.c_str(), &s) || s.st_dev != file.st_dev ||
        s.st_ino != file.st_ino)
      continue;
    std::string name = JournalPath(base);
    if (std::find(names->begin(), names->end(), name) == names->end()) names->push_back(name);
  }
  closedir(d);
}

}  // namespace

namespace {

std::string Resolved(const std::string& path) {
  return CanonicalPathWithoutPlantedLinks(path.c_str());
}

}  // namespace

std::string JournalPathOfFile(const std::string& path) {
  std::string resolved = Resolved(path);
  return JournalPath(resolved.empty() ? path : resolved);
}

std::vector<std::string> JournalCandidates(const std::string& path, int fd) {
  std::string resolved = Resolved(path);
  std::vector<std::string> names = {JournalPath(resolved.empty() ? path : resolved)};
  if (!resolved.empty() && resolved != path) names.push_back(JournalPath(path));
  struct stat file;
  // Without a device and inode to compare, only the names made from the path can be given.
  if (fd < 0 || fstat(fd, &file) != 0) return names;
  AddLinkedNames(FolderOf(path), file, &names);
  if (!resolved.empty() && FolderOf(resolved) != FolderOf(path))
    AddLinkedNames(FolderOf(resolved), file, &names);
  return names;
}

}  // namespace qndb
