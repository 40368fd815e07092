// The file of a Unix-domain socket, reached once through the folder that
// holds it. Another user may swap any name of a shared folder between two
// calls, so a path is walked once (support/streams/PlantedLinks.h: no link
// planted on the way is followed), and the bind, the connect and the later
// removal act on the folder reached and the file in it, never on the path
// again:
//
// - bind makes the file at "/proc/self/fd/<folder>/<name>" (the kernel
//   makes it there or fails: it never follows a link at the last name);
// - connect takes the descriptor the walk opened on the file (O_PATH, the
//   last name not followed), judges it a socket and connects to
//   "/proc/self/fd/<file>", so the socket judged is the socket reached;
// - the removal takes the name out of that folder (unlinkat) while the
//   name still holds the file bound or connected to.
#pragma once
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "support/strings/String.h"

class PlantedLinkFreePlace;

// bind(2) or connect(2), as the socket table binds them.
using LocalSocketCall = int (*)(int fd, const struct sockaddr* address, socklen_t length);

class LocalSocketFile {
 public:
  LocalSocketFile() = default;
  ~LocalSocketFile() { Forget(); }
  LocalSocketFile(const LocalSocketFile&) = delete;
  LocalSocketFile& operator=(const LocalSocketFile&) = delete;

  // Binds the socket at the path (its folder reached first) and holds the
  // file made. 0, or -1 with errno: ENAMETOOLONG for a path that a socket
  // address cannot hold, EACCES for a planted link on the way, ENOENT for
  // a missing folder, or bind's own.
  int Bind(int socket, const string& path, LocalSocketCall bind);
  // Connects the socket to the socket file at the path (a link at the last
  // name followed as the planted-link rule allows) and holds that file. 0,
  // or -1 with errno as connect answers (EAGAIN, a connection not made
  // yet, holds the file too): ENAMETOOLONG and EACCES as Bind, ENOENT
  // when nothing is there, ECONNREFUSED for a file that is no socket.
  // With an owner given, a socket file of another user is not connected
  // to (EPERM; ForeignOwner says whose it is).
  int Connect(int socket, const string& path, LocalSocketCall connect,
              uid_t owner = (uid_t)-1);
  uid_t ForeignOwner() const { return mForeignOwner; }
  // Removes the file held when its name still holds it, then forgets it.
  // Answers whether a file was held.
  bool Remove();
  void Forget();

 private:
  // Takes the place's folder and the file's identity.
  void Hold(PlantedLinkFreePlace* place, const struct stat& file);

  int mFolder = -1;
  std::string mName;
  dev_t mDevice = 0;
  ino_t mInode = 0;
  uid_t mForeignOwner = (uid_t)-1;
};
