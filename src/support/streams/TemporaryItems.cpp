#include "support/streams/TemporaryItems.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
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

// Folders of application items this process made: removed at quit only
// when empty.
std::vector<std::string>& MadeItemFolders() {
  static std::vector<std::string>* folders = new std::vector<std::string>;  // lives until exit
  return *folders;
}

bool gTaskScheduled = false;
std::string gPrivateFolder;
std::string gItemsFolder;  // where the application's items are named now
pid_t gOwner = 0;          // the process that made the items

// A child that forked and exits without exec must not take its parent's
// files with it.
void RemoveAtExit() {
  if (getpid() == gOwner) RemoveTemporaryItems();
}

void ScheduleRemoval() {
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) {
    exitHookInstalled = true;
    gOwner = getpid();
    atexit(RemoveAtExit);
  }
  if (!gTaskScheduled) gTaskScheduled = RegisterShutdownWork(RemoveTemporaryItems);
}

void Add(const std::string& path, bool removeFolderItself) {
  ScheduleRemoval();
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

// The temporary folder, without a trailing "/".
std::string TemporaryRoot() {
  std::string root = g_get_tmp_dir();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string UserItemsFolder() { return TemporaryRoot() + "/qn-" + std::to_string(geteuid()); }

enum class FolderState { kOwn, kMissing, kOther };

// What is at path, the link itself when it is one: a folder of this user's
// that nobody else may write (one of the user's with other modes is closed
// to others now), nothing, or something else.
FolderState CheckOwnFolder(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FolderState::kMissing : FolderState::kOther;
  struct stat info;
  FolderState state = FolderState::kOther;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
      ((info.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0))
    state = FolderState::kOwn;
  int saved = errno;
  close(fd);
  errno = state == FolderState::kOther && saved == 0 ? EEXIST : saved;
  return state;
}

void MadeItemFolder(const std::string& path) {
  ScheduleRemoval();
  MadeItemFolders().push_back(path);
}

// Makes the user's folder of items when nothing is at its name; answers
// whether the user's folder is there now.
bool MakeUserItemsFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) {
    MadeItemFolder(path);
  } else if (errno != EEXIST) {
    return false;
  }
  // Made with the user's file-creation mask, or made by someone else in
  // the meantime: judged like any other.
  return CheckOwnFolder(path) == FolderState::kOwn;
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
        info.st_uid == geteuid())
      return gPrivateFolder;
    gPrivateFolder.clear();
  }
  std::string folder = TemporaryRoot() + "/qn_XXXXXX";
  if (!mkdtemp(&folder[0])) return std::string();
  gPrivateFolder = folder;
  Add(folder, true);
  return folder;
}

std::string ApplicationTemporaryFolder() {
  std::string user = UserItemsFolder();
  if (gItemsFolder.empty() || gItemsFolder == user) {
    switch (CheckOwnFolder(user)) {
      case FolderState::kOwn:
        gItemsFolder = user;
        return user;
      case FolderState::kMissing:
        if (MakeUserItemsFolder(user)) {
          gItemsFolder = user;
          return user;
        }
        break;
      case FolderState::kOther:
        break;
    }
  } else if (CheckOwnFolder(gItemsFolder) == FolderState::kOwn) {
    return gItemsFolder;
  }
  // Another user holds the name (or something else is there, which is
  // left alone): a folder of this process's own instead.
  std::string own = user + "-XXXXXX";
  if (!mkdtemp(&own[0])) return std::string();
  gItemsFolder = own;
  MadeItemFolder(own);
  return own;
}

void KeepApplicationTemporaryFolderFor(const std::string& path) {
  std::string user = UserItemsFolder() + "/";
  if (path.size() <= user.size() || path.compare(0, user.size(), user) != 0 ||
      path.find('/', user.size()) != std::string::npos)
    return;
  user.pop_back();
  int saved = errno;
  if (CheckOwnFolder(user) == FolderState::kMissing) MakeUserItemsFolder(user);
  errno = saved;
}

void RemoveTemporaryItems() {
  std::vector<TemporaryItem> items;
  items.swap(Items());
  gTaskScheduled = false;
  for (const TemporaryItem& item : items) {
    RemoveFromDisk(item.path, item.removeFolderItself);
    if (item.path == gPrivateFolder) gPrivateFolder.clear();
  }
  // What the application wrote stays; an empty folder it never used goes.
  std::vector<std::string> folders;
  folders.swap(MadeItemFolders());
  for (const std::string& folder : folders) rmdir(folder.c_str());
}
