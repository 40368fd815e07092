// What another user may have put in a shared folder. In a folder that
// everyone may write and whose entries only their owners may remove
// (sticky and world-writable, as /tmp), anyone can put something at a name
// before a program uses it:
//
// - a symbolic link, and the program would then read, overwrite, chmod,
//   chown or move the link's target with its own rights. Such a link is
//   followed only when it belongs to this process's user or to the
//   folder's owner, as the kernel does when fs.protected_symlinks is set;
// - a file (or a pipe) of their own, open to everyone, and a program that
//   creates its file there would write into theirs instead: the file stays
//   theirs and they read what was written. Such a file is not opened by an
//   open that creates (O_CREAT), as the kernel refuses it when
//   fs.protected_regular and fs.protected_fifos are set.
//
// Both hold whatever the machine's settings; links and files anywhere else
// are followed and opened as ever.
//
// This file owns both rules for every file operation of the runtime: the
// path is walked one name at a time from an open folder, each link judged
// where it lies and followed by its text, so that no link put in place
// after the check is ever followed. What the operation then does, it does
// relative to the folder reached (openat, fchmodat, fchownat, utimensat,
// mkdirat, unlinkat, renameat) and without following the last name.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Where a path leads: an open folder (O_PATH) and the last name in it,
// reached without following a planted link. The name is never a link that
// the walk decided to follow; it may be a link the operation acts on
// itself (LastLink::kKeep), or a name that does not exist yet.
class PlantedLinkFreePlace {
 public:
  PlantedLinkFreePlace() = default;
  ~PlantedLinkFreePlace();
  PlantedLinkFreePlace(const PlantedLinkFreePlace&) = delete;
  PlantedLinkFreePlace& operator=(const PlantedLinkFreePlace&) = delete;

  int folder = -1;
  std::string name;
  // The last name is a link of /proc (a descriptor, a working folder)
  // that has no text to follow: the system call follows it itself. Such
  // folders hold nothing another user could plant.
  bool systemFollowsLast = false;

  // The flags of *at calls and of openat that do not follow the last name
  // (except where only the system can follow it).
  int NoFollowAt() const;
  int NoFollowOpen() const;
  const char* Name() const { return name.c_str(); }
  // The physical path of the place (through /proc); the path as given
  // where /proc is missing.
  std::string PhysicalPath(const char* given) const;
};

enum class LastLink {
  kFollow,  // the operation is on what the path names (open, chmod, chown)
  kKeep,    // the operation is on the last name itself (delete, rename)
};

// Walks the path (relative ones from the working folder). A path ending in
// "/" follows its last link whatever last says. False with errno set when
// the walk fails: EACCES for a planted link (after a line on standard
// error that says which and why), ENOENT for a missing folder on the way,
// ELOOP for too many links.
bool ReachWithoutPlantedLinks(const char* path, LastLink last, PlantedLinkFreePlace* place);

// Whether following the path would follow a planted link, at any name on
// the way or inside the text of a link followed on the way.
bool PathCrossesPlantedLink(const char* path);

// open(2) of the path with the flags (and mode, for a new file) that
// follows no planted link, not even one planted between the walk and the
// open, and that, asked to create (O_CREAT without O_EXCL), opens no file
// another user left in a shared folder, not even one left there between a
// look at the name and the open: -1 with errno EACCES for either, as the
// kernel answers, after a line on standard error that says why. Nothing is
// emptied (O_TRUNC) before it is judged.
int OpenWithoutPlantedLinks(const char* path, int flags, mode_t mode = 0666);

// Whether the entry (its status, the link itself for a link) is a file or
// pipe that another user left in the folder (its status): one owned by
// neither this process's user nor the folder's owner, in a shared folder.
bool LeftByAnotherUser(const struct stat& folder, const struct stat& entry);

// Whether the file open as fd, which the path names, is one that another
// user left in a shared folder (LeftByAnotherUser), judged in the folder
// that holds the path's last name (its links followed, none planted). True
// too when that folder cannot be found or its name no longer holds the
// file: a file whose folder cannot be judged is not trusted.
bool PlantedByAnotherUser(int fd, const char* path);
