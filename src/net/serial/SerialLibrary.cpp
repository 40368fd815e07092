/*
 * Fills the table of C library functions on the first call of SerialFunctions and notes whether
 * every entry is present. SerialLayerAvailable makes that call itself, so its answer does not
 * depend on who came first.
 */
#include "net/serial/SerialLibrary.h"

#include <fcntl.h>
#include <unistd.h>

#include "net/core/SocketLibrary.h"

namespace {

SerialLibrary gLibrary;
bool gBound = false;
bool gAvailable = false;

void Bind() {
  SocketLibrary& sockets = SocketFunctions();
  // Set before l.close copies it below; fcntl and ioctl are taken from the socket table as
  // SocketFunctions left them.
  sockets.close = close;
  SerialLibrary& l = gLibrary;
  l.open = open;
  l.write = write;
  l.read = read;
  l.close = sockets.close;
  l.tcgetattr = tcgetattr;
  l.tcsetattr = tcsetattr;
  l.fflush = fflush;
  l.tcdrain = tcdrain;
  l.tcsendbreak = tcsendbreak;
  l.cfgetispeed = cfgetispeed;
  l.cfgetospeed = cfgetospeed;
  l.cfsetispeed = cfsetispeed;
  l.cfsetospeed = cfsetospeed;
  l.fcntl = sockets.fcntl;
  l.ioctl = sockets.ioctl;
  gAvailable = l.open && l.write && l.read && l.close && l.tcgetattr && l.tcsetattr && l.fflush &&
               l.tcdrain && l.tcsendbreak && l.cfgetispeed && l.cfgetospeed && l.cfsetispeed &&
               l.cfsetospeed && l.fcntl && l.ioctl;
}

}  // namespace

SerialLibrary& SerialFunctions() {
  if (!gBound) {
    gBound = true;
    Bind();
  }
  return gLibrary;
}

bool SerialLayerAvailable() {
  SerialFunctions();
  return gAvailable;
}
