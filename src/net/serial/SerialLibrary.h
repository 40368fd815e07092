// The C library's terminal functions, bound once into one table. The serial
// layer calls every device function through it, and counts as available
// only when all fifteen are present. close, fcntl and ioctl are the socket
// table's own (net/core/SocketLibrary.h). Tests replace members (a fake
// ioctl stands in for modem lines that pseudo-terminals do not have).
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <sys/types.h>
#include <termios.h>

struct SerialLibrary {
  int (*open)(const char* path, int flags, ...);
  ssize_t (*write)(int fd, const void* bytes, size_t n);
  ssize_t (*read)(int fd, void* bytes, size_t n);
  int (*close)(int fd);
  int (*tcgetattr)(int fd, struct termios* settings);
  int (*tcsetattr)(int fd, int when, const struct termios* settings);
  int (*fflush)(FILE* stream);
  int (*tcdrain)(int fd);
  int (*tcsendbreak)(int fd, int duration);
  speed_t (*cfgetispeed)(const struct termios* settings);
  speed_t (*cfgetospeed)(const struct termios* settings);
  int (*cfsetispeed)(struct termios* settings, speed_t speed);
  int (*cfsetospeed)(struct termios* settings, speed_t speed);
  int (*fcntl)(int fd, int command, ...);
  int (*ioctl)(int fd, unsigned long request, ...);
};
static_assert(sizeof(SerialLibrary) == 15 * sizeof(void*), "fifteen functions, no padding");

// The bound table (bound on first use).
SerialLibrary& SerialFunctions();
// Whether every function was present when the table was bound; computed
// once.
bool SerialLayerAvailable();
