#include "support/streams/TemporaryItems.h"

#include <dirent.h>
#include <glib.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "support/platform/ShutdownWork.h"

namespace {

struct TemporaryItem {
  std::string path;
  bool removeFolderItself;
};

// The items of the temporary-file shutdown task, in the order added.
std::vector<TemporaryItem>& Items() {
  static std::vector<TemporaryItem>* items = new std::vector<TemporaryItem>;  // lives until exit
  return *items;
}

bool gTaskScheduled = false;
std::string gPrivateFolder;
pid_t gOwner = 0;  // the process that made the items

// A child that forked and exits without exec must not take its parent's
// files with it.
void RemoveAtExit() {
  if (getpid() == gOwner) RemoveTemporaryItems();
}

void Add(const std::string& path, bool removeFolderItself) {
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) {
    exitHookInstalled = true;
    gOwner = getpid();
    atexit(RemoveAtExit);
  }
  if (!gTaskScheduled) gTaskScheduled = RegisterShutdownWork(RemoveTemporaryItems);
  Items().push_back(TemporaryItem{path, removeFolderItself});
}

void EmptyFolder(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (struct dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  for (const std::string& name : names) RemoveFromDisk(folder + "/" + name, true);
}

}  // namespace

void RemoveFromDisk(const std::string& path, bool alsoFolder) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode)) {
    unlink(path.c_str());
    return;
  }
  EmptyFolder(path);
  if (alsoFolder) rmdir(path.c_str());
}

void AddTemporaryItem(const std::string& path) { Add(path, false); }

std::string PrivateTemporaryFolder() {
  if (!gPrivateFolder.empty()) {
    // Someone may have removed it (the shutdown task ran early): make a new one.
    struct stat info;
    if (lstat(gPrivateFolder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == getuid())
      return gPrivateFolder;
    gPrivateFolder.clear();
  }
  std::string folder = std::string(g_get_tmp_dir()) + "/qn_XXXXXX";
  if (!mkdtemp(&folder[0])) return std::string();
  gPrivateFolder = folder;
  Add(folder, true);
  return folder;
}

void RemoveTemporaryItems() {
  std::vector<TemporaryItem> items;
  items.swap(Items());
  gTaskScheduled = false;
  for (const TemporaryItem& item : items) {
    RemoveFromDisk(item.path, item.removeFolderItself);
    if (item.path == gPrivateFolder) gPrivateFolder.clear();
  }
}
