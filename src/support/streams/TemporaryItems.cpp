#include "support/streams/TemporaryItems.h"

#include <errno.h>
#include <fcntl.h>
#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "support/platform/ShutdownWork.h"
#include "support/streams/FolderTrees.h"
#include "support/streams/PlantedLinks.h"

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
// when empty (and, for the user's folder, when no other run uses it).
std::vector<std::string>& MadeItemFolders() {
  static std::vector<std::string>* folders = new std::vector<std::string>;  // lives until exit
  return *folders;
}

bool gTaskScheduled = false;
std::string gPrivateFolder;
std::string gItemsFolder;  // where the application's items are named now
pid_t gOwner = 0;          // the process that made the items
// The user's folder of items, open and held with a shared lock while this
// run may name items in it: no other run removes it meanwhile.
int gUserFolderLock = -1;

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

// The temporary folder as named (TMPDIR, else /tmp), without a trailing "/".
std::string TemporaryRoot() {
  std::string root = g_get_tmp_dir();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// The temporary folder, reached without a planted link: a TMPDIR that
// leads through a link another user may have planted would put this user's
// folders where that user chose. -1 with errno (EACCES then, after a line
// that says so).
int OpenTemporaryRoot() {
  std::string root = TemporaryRoot();
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks((root + "/").c_str(), LastLink::kFollow, &place, true)) {
    if (place.refusedLink) {
      fprintf(stderr,
              "%s: not used as the temporary folder: the way there leads through a symbolic "
              "link of another user (set TMPDIR to a folder of this user's or root's)\n",
              root.c_str());
      fflush(stderr);
      errno = EACCES;
    }
    return -1;
  }
  if (!place.IsFolder()) {
    errno = ENOTDIR;
    return -1;
  }
  int fd = place.entry;
  place.entry = -1;
  return fd;
}

std::string UserItemsName() { return "qn-" + std::to_string(geteuid()); }

// Makes a folder of a new name (prefix and six random letters) in the
// folder, mode 0700, as mkdtemp does; its name, or empty with errno.
std::string MakeUniqueFolder(int in, const std::string& prefix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[g_random_int_range(0, sizeof kLetters - 1)];
    if (mkdirat(in, name.c_str(), 0700) == 0) return name;
    if (errno != EEXIST) return std::string();
  }
  errno = EEXIST;
  return std::string();
}

enum class FolderState { kOwn, kMissing, kOther };

// What is at the name in the folder, the link itself when it is one: a
// folder of this user's that nobody else may write (one of the user's with
// other modes is closed to others now), opened into *opened; nothing; or
// something else.
FolderState CheckOwnFolder(int in, const std::string& name, int* opened) {
  int fd = openat(in, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? FolderState::kMissing : FolderState::kOther;
  struct stat info;
  FolderState state = FolderState::kOther;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
      ((info.st_mode & 07777) == 0700 || fchmod(fd, 0700) == 0))
    state = FolderState::kOwn;
  int saved = errno;
  if (state == FolderState::kOwn && opened) {
    *opened = fd;
  } else {
    close(fd);
  }
  errno = state == FolderState::kOther && saved == 0 ? EEXIST : saved;
  return state;
}

void MadeItemFolder(const std::string& path) {
  ScheduleRemoval();
  MadeItemFolders().push_back(path);
}

// Holds the user's folder (open as fd, taken over) with a shared lock,
// when the name still holds it once locked: a run that removed it at its
// quit meanwhile took the lock first. False (fd closed) otherwise.
bool HoldUserFolder(int in, const std::string& name, int fd) {
  struct stat held, named;
  if (flock(fd, LOCK_SH) != 0 || fstat(fd, &held) != 0 ||
      fstatat(in, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      held.st_dev != named.st_dev || held.st_ino != named.st_ino) {
    close(fd);
    return false;
  }
  if (gUserFolderLock >= 0) close(gUserFolderLock);
  gUserFolderLock = fd;
  return true;
}

// The user's folder of items in the temporary folder (open as in): there
// and held by this run, made when missing. False when the name holds
// anything else.
bool UseUserItemsFolder(int in, const std::string& path) {
  std::string name = UserItemsName();
  for (int attempt = 0; attempt < 8; ++attempt) {
    int fd = -1;
    switch (CheckOwnFolder(in, name, &fd)) {
      case FolderState::kOwn:
        if (HoldUserFolder(in, name, fd)) return true;
        continue;  // removed or replaced meanwhile
      case FolderState::kMissing:
        if (mkdirat(in, name.c_str(), 0700) == 0) {
          MadeItemFolder(path);
        } else if (errno != EEXIST) {
          return false;
        }
        // Made with the user's file-creation mask, or made by someone
        // else in the meantime: judged like any other.
        continue;
      case FolderState::kOther:
        return false;
    }
  }
  return false;
}

// Removes the user's folder of items (the name in the folder open as in)
// when it is empty and no other run holds it.
void RemoveUserItemsFolder(int in) {
  std::string name = UserItemsName();
  if (gUserFolderLock >= 0) {
    close(gUserFolderLock);  // this run's hold ends
    gUserFolderLock = -1;
  }
  int fd = openat(in, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held, named;
  // Held with the exclusive lock while it goes: a run that opens it now
  // finds it gone once it has its own lock, and makes it again.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
      fstatat(in, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_uid == geteuid())
    unlinkat(in, name.c_str(), AT_REMOVEDIR);  // only when empty
  close(fd);
}

}  // namespace

void RemoveFromDisk(const std::string& path, bool alsoFolder) {
  int saved = errno;
  // The name itself: a link goes, never followed.
  PlantedLinkFreePlace place;
  if (ReachWithoutPlantedLinks(path.c_str(), LastLink::kKeep, &place, true) && place.Exists()) {
    if (!place.IsFolder()) unlinkat(place.folder, place.Name(), 0);
    else if (alsoFolder) RemoveTreeAt(place.folder, place.Name());
    else EmptyFolderAt(place.entry);
  }
  errno = saved;
}

void AddTemporaryItem(const std::string& path) { Add(path, false); }

std::string PrivateTemporaryFolder() {
  if (!gPrivateFolder.empty()) {
    // Someone may have removed it (the shutdown task ran early): make a new one.
    PlantedLinkFreePlace place;
    if (ReachWithoutPlantedLinks(gPrivateFolder.c_str(), LastLink::kKeep, &place, true) &&
        place.IsFolder() && place.status.st_uid == geteuid())
      return gPrivateFolder;
    gPrivateFolder.clear();
  }
  int root = OpenTemporaryRoot();
  if (root < 0) return std::string();
  std::string name = MakeUniqueFolder(root, "qn_");
  int saved = errno;
  close(root);
  errno = saved;
  if (name.empty()) return std::string();
  gPrivateFolder = TemporaryRoot() + "/" + name;
  Add(gPrivateFolder, true);
  return gPrivateFolder;
}

std::string ApplicationTemporaryFolder() {
  int root = OpenTemporaryRoot();
  if (root < 0) return std::string();
  std::string user = TemporaryRoot() + "/" + UserItemsName();
  std::string folder;
  if (gItemsFolder.empty() || gItemsFolder == user) {
    if (UseUserItemsFolder(root, user)) folder = user;
  } else {
    std::string own = gItemsFolder.substr(gItemsFolder.rfind('/') + 1);
    if (CheckOwnFolder(root, own, nullptr) == FolderState::kOwn) folder = gItemsFolder;
  }
  if (folder.empty()) {
    // Another user holds the name (or something else is there, which is
    // left alone): a folder of this process's own instead.
    std::string own = MakeUniqueFolder(root, UserItemsName() + "-");
    if (!own.empty()) {
      folder = TemporaryRoot() + "/" + own;
      MadeItemFolder(folder);
    }
  }
  int saved = errno;
  close(root);
  errno = saved;
  if (!folder.empty()) gItemsFolder = folder;
  return folder;
}

std::string NewApplicationTemporaryItemName() {
  std::string folder = ApplicationTemporaryFolder();
  if (folder.empty()) return folder;
  // A name free now, in a folder nobody else may write: it stays free.
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks((folder + "/").c_str(), LastLink::kFollow, &place, true) ||
      !place.IsFolder())
    return std::string();
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name;
    for (int i = 0; i < 7; ++i) name += kLetters[g_random_int_range(0, sizeof kLetters - 1)];
    struct stat taken;
    if (fstatat(place.entry, name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
      return folder + "/" + name;
  }
  errno = EEXIST;
  return std::string();
}

void KeepApplicationTemporaryFolderFor(const std::string& path) {
  std::string user = TemporaryRoot() + "/" + UserItemsName() + "/";
  if (path.size() <= user.size() || path.compare(0, user.size(), user) != 0 ||
      path.find('/', user.size()) != std::string::npos)
    return;
  user.pop_back();
  int saved = errno;
  int root = OpenTemporaryRoot();
  if (root >= 0) {
    UseUserItemsFolder(root, user);
    close(root);
  }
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
  // What the application wrote stays; an empty folder it never used goes,
  // the user's own only when no other run holds it.
  std::vector<std::string> folders;
  folders.swap(MadeItemFolders());
  int root = OpenTemporaryRoot();
  std::string user = TemporaryRoot() + "/" + UserItemsName();
  for (const std::string& folder : folders) {
    if (root < 0) break;
    if (folder == user) {
      RemoveUserItemsFolder(root);
    } else {
      std::string name = folder.substr(folder.rfind('/') + 1);
      unlinkat(root, name.c_str(), AT_REMOVEDIR);  // only when empty
    }
  }
  if (root >= 0) close(root);
  if (gUserFolderLock >= 0) {
    close(gUserFolderLock);
    gUserFolderLock = -1;
  }
}
