/*
 * Fills one table with the C library's socket functions on first use and records whether the
 * required ones are there. SocketFunctions binds on demand, so callers need no set-up, but only
 * SocketBindLibrary tells them whether the table is complete.
 */
#include "net/core/SocketLibrary.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "support/streams/PlantedLinks.h"

namespace {

SocketLibrary gLibrary;
bool gBound = false;
bool gComplete = false;

// The table's unlink: the name is taken out of the folder reached without
// a planted link (support/streams/PlantedLinks.h), never by the path again.
int UnlinkReached(const char* path) {
  // The place stays in scope until unlinkat has used its folder.
  PlantedLinkFreePlace place;
  if (!ReachWithoutPlantedLinks(path, LastLink::kKeep, &place)) return -1;
  return unlinkat(place.folder, place.Name(), 0);
}

void Bind(SocketLibrary& l) {
  l.inet_addr = inet_addr;
  l.gethostbyname = gethostbyname;
  l.socket = socket;
  l.connect = connect;
  l.htons_ = htons;
  l.htonl_ = htonl;
  l.ntohs_ = ntohs;
  l.ntohl_ = ntohl;
  l.bind = bind;
  l.listen = listen;
  l.getpeername = getpeername;
  l.inet_ntoa = inet_ntoa;
  l.poll = poll;
  l.close = close;
  l.fcntl = fcntl;
  l.send = send;
  l.recv = recv;
  l.accept = accept;
  l.recvfrom = recvfrom;
  l.sendto = sendto;
  l.getsockname = getsockname;
  l.getsockopt = getsockopt;
  l.unlink = UnlinkReached;
  l.getifaddrs = getifaddrs;
  l.freeifaddrs = freeifaddrs;
  l.getaddrinfo = getaddrinfo;
  l.freeaddrinfo = freeaddrinfo;
  l.inet_ntop = inet_ntop;
  l.ioctl = ioctl;
  l.setsockopt = setsockopt;
}

}  // namespace

// The eight optional functions are left out of this test, so a table without getifaddrs still
// counts as complete.
bool SocketLibraryComplete(const SocketLibrary& l) {
  return l.inet_addr && l.gethostbyname && l.socket && l.connect && l.htons_ && l.htonl_ &&
         l.bind && l.listen && l.getpeername && l.inet_ntoa && l.poll && l.close && l.fcntl &&
         l.send && l.recv && l.accept && l.recvfrom && l.sendto && l.getsockname &&
         l.getsockopt && l.setsockopt && l.ioctl;
}

bool SocketBindLibrary() {
  // A failed result is kept too; the table is neither filled nor judged again, even if a member is
  // changed later.
  if (gBound) return gComplete;
  Bind(gLibrary);
  gBound = true;
  gComplete = SocketLibraryComplete(gLibrary);
  return gComplete;
}

// Hands out the table itself, not a copy: a pointer changed through it changes for every caller.
SocketLibrary& SocketFunctions() {
  SocketBindLibrary();
  return gLibrary;
}
