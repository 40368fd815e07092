// What another user may have put in a folder they can write. Anyone who may
// write a folder (a sticky world-writable one such as /tmp, one open to a
// group or to everyone, or one another user owns) can put something at a
// name there before a program uses it, or swap the name for something else
// between any two calls of the program:
//
// - a symbolic link, and the program would then read, overwrite, chmod,
//   chown, list, delete or move the link's target with its own rights;
// - a file or a pipe of their own, and a program that creates its file
//   there would write into theirs instead (they read what was written), or
//   wait for good on the pipe;
// - a folder of their own at the name where the program puts a file, which
//   would then land inside their folder.
//
// The rule: in a shared folder (one that a user other than this process's
// user and root may write) an entry is trusted only when it belongs to this
// process's user, or to root where root owns the folder too. Another user's
// link there is not followed, another user's file or pipe is not opened by
// an open that creates, another user's pipe is not opened at all, and
// another user's folder is no target for a copy or a move. Links in the
// user's own folders and in root's are followed as ever. The rule holds
// whatever the machine's fs.protected_* settings.
//
// This file owns that rule and every lookup of a name for the file
// operations of the runtime. A name is looked up once: the walk opens each
// name with O_PATH | O_NOFOLLOW, judges what that one descriptor holds
// (fstat), reads a link's text from it (readlinkat), and goes on from the
// folder reached. What an operation then does, it does to what was judged:
// through the judged descriptor (a path of /proc/self/fd that leads to it,
// or AT_EMPTY_PATH), by an open that proves it reached the same file, or
// relative to the folder reached with a call that never follows the last
// name (unlinkat, renameat, mkdirat, an open with O_CREAT | O_EXCL). No link
// put in place after the check is ever followed.
//
// Where no name of the path is a link, the walk takes the folder of the
// last name in one lookup that follows no link (openat2 with
// RESOLVE_NO_SYMLINKS, or where the system lacks it an open checked by
// the name the system gives what it opened) and judges the last name as
// ever; with no link followed on the way, no folder on the way needs
// judging. A question that only reads a status, and the opening of a
// folder to list, take a path with no link at all in one lookup. Any link
// sends the lookup name by name, the general path.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

// Where a path leads: an open folder (O_PATH) and the last name in it,
// reached without following a planted link, and what that name held when
// it was looked up (the one lookup of it). The name is never a link that
// the walk decided to follow; it may be a link the operation acts on itself
// (LastLink::kKeep), or a name that does not exist yet.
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
  // What the last name held: an O_PATH | O_NOFOLLOW descriptor and its
  // status; -1 when the name was free (or is "." or "..", or a link of
  // /proc). The status of the folder beside it.
  int entry = -1;
  struct stat status = {};
  struct stat folderStatus = {};
  // The walk stopped at a link the rule does not follow (errno EACCES).
  bool refusedLink = false;

  bool Exists() const { return entry >= 0; }
  bool IsLink() const { return entry >= 0 && S_ISLNK(status.st_mode); }
  bool IsFolder() const { return entry >= 0 && S_ISDIR(status.st_mode); }
  // Whether a user other than this process's user and root may write the
  // folder that holds the name.
  bool InSharedFolder() const;
  // Whether what the name holds belongs to another user who may have put
  // it there (the rule above): a link not to follow, a file or pipe not to
  // open to create, a folder that is no target.
  bool HeldByAnotherUser() const;

  // The flags of *at calls and of openat that do not follow the last name
  // (except where only the system can follow it).
  int NoFollowAt() const;
  int NoFollowOpen() const;
  const char* Name() const { return name.c_str(); }
  // A path that leads a system call to what entry holds, looking no name
  // up again ("/proc/self/fd/N"); for calls that take no descriptor (chmod,
  // utimensat, faccessat, connect, dlopen).
  std::string EntryPath() const;
  // A path of the name in the folder reached ("/proc/self/fd/N/name"): for
  // calls that make the name and never follow it (bind, mkfifo).
  std::string NamePath() const;
  // The physical path of the place (through /proc); the path as given
  // where /proc is missing.
  std::string PhysicalPath(const char* given) const;
};

enum class LastLink {
  kFollow,  // the operation is on what the path names (open, chmod, chown)
  kKeep,    // the operation is on the last name itself (delete, rename)
};

// Walks the path (relative ones from the working folder) and looks its last
// name up. A path ending in "/" follows its last link whatever last says.
// False with errno set when the walk fails: EACCES for a planted link
// (after a line on standard error that says which and why, unless quietly),
// ENOENT for a missing folder on the way, ELOOP for too many links.
bool ReachWithoutPlantedLinks(const char* path, LastLink last, PlantedLinkFreePlace* place,
                              bool quietly = false);

// The place of the name in the open folder (any descriptor of it, O_PATH
// included), the name looked up once and not followed: as the walk's
// LastLink::kKeep place of that name. False with errno when the folder
// cannot be used; a free name is no failure.
bool ReachEntry(int folder, const char* name, PlantedLinkFreePlace* place);

// The status of what the path names, as ReachWithoutPlantedLinks finds it
// (quietly), for questions that only read it: in one lookup where no name
// of the path is a link, else by the walk. False with errno (ENOENT for a
// free name, EACCES for a planted link).
bool StatusWithoutPlantedLinks(const char* path, LastLink last, struct stat* status);

// The folder the path names, opened to list it (O_PATH; its status in
// *status): in one lookup where no name of the path is a link, else by the
// walk (links followed as the rule allows, a refusal said on standard
// error). -1 with errno (ENOTDIR for anything else).
int OpenFolderToList(const char* path, struct stat* status);

// Whether following the path would follow a planted link, at any name on
// the way or inside the text of a link followed on the way.
bool PathCrossesPlantedLink(const char* path);

// The text of the link the place holds (readlinkat on its descriptor, so
// the link judged, not whatever has its name since); false with errno
// (EINVAL when it holds no link).
bool ReadReachedLink(const PlantedLinkFreePlace& place, std::string* text);

// Opens what the place holds, as open(2) of its path with the flags (and
// mode, for a new file) would, but only what was judged: a name that was
// free is made with O_EXCL, so that nothing put there since is taken for the
// new file; an entry that was there is opened only when the open reaches
// that very file, and emptied (O_TRUNC) only then. A creating open
// (O_CREAT without O_EXCL) refuses a file or pipe another user left in a
// shared folder, and every open refuses another user's pipe there (EACCES,
// after a line on standard error); a folder another user left there is no
// file to make (EISDIR). No open waits for the other end of a pipe: it is
// opened with O_NONBLOCK, which is cleared again unless the flags ask for
// it. -1 with errno, and *changed set when the name no longer holds what
// was judged (walk again).
int OpenReached(const PlantedLinkFreePlace& place, const char* path, int flags, mode_t mode,
                bool* changed);

// open(2) of the path through the walk and OpenReached, walked again (a few
// times) where the name changed in between: -1 with errno, EACCES for what
// the rule refuses.
int OpenWithoutPlantedLinks(const char* path, int flags, mode_t mode = 0666);

// Opens the folder the path names for reading its entries (fdopendir):
// the folder judged, -1 with errno (ENOTDIR for anything else).
int OpenFolderWithoutPlantedLinks(const char* path);

// Whether the entry (its status, the link itself for a link) is a file or
// pipe that another user may have left in the folder (its status).
bool LeftByAnotherUser(const struct stat& folder, const struct stat& entry);

// Whether the file open as fd, which the path names, is one that another
// user left in a shared folder (LeftByAnotherUser), judged in the folder
// that holds the path's last name (its links followed, none planted). True
// too when that folder cannot be found or its name no longer holds the
// file: a file whose folder cannot be judged is not trusted.
bool PlantedByAnotherUser(int fd, const char* path);

// "/proc/self/fd/N": the path of what the descriptor holds.
std::string DescriptorPath(int fd);

// What the calls that take no descriptor do, done to what the descriptor
// holds (any descriptor, O_PATH included; of a place, its entry): chmod,
// utimensat (times as utimensat takes them), and faccessat with the
// effective ids (AT_EACCESS). False with errno.
bool ChangeModeOf(int fd, mode_t mode);
bool SetTimesOf(int fd, const struct timespec times[2]);
bool MayAccess(int fd, int mode);

// The text of the link the path names (its last name kept, the way there
// judged): readlink(2) without a planted link on the way. False with errno.
bool ReadLinkWithoutPlantedLinks(const char* path, std::string* text);

// The path without links, "." or ".." (realpath(3)), reached without a
// planted link; empty with errno when it cannot be reached or names nothing.
std::string CanonicalPathWithoutPlantedLinks(const char* path);
