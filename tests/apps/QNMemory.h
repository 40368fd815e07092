/* How much memory the process has mapped, for sample applications that
 * check that something they repeat does not keep growing it. */
#ifndef QN_TESTS_APPS_QNMEMORY_H
#define QN_TESTS_APPS_QNMEMORY_H

#include "QNApp.h"

QN_LIBC(int, open, (const char*, int, ...));
QN_LIBC(int, read, (int, void*, unsigned));
QN_LIBC(int, close, (int));

/* The hexadecimal number at *p (lower case), *p moved behind it. */
static inline unsigned QNHexValue(const char** p) {
  unsigned value = 0;
  for (;; ++*p) {
    char c = **p;
    if (c >= '0' && c <= '9') value = value * 16 + (unsigned)(c - '0');
    else if (c >= 'a' && c <= 'f') value = value * 16 + (unsigned)(c - 'a' + 10);
    else return value;
  }
}

/* The sum of the process's mappings in KB, from /proc/self/maps read
 * through the caller's buffer of size bytes (under qemu-i386 that file
 * shows the emulated process, where statm shows the emulator); -1 when it
 * cannot be read. */
static inline int32_t QNVirtualKb(char* buffer, unsigned size) {
  int fd = lib_open("/proc/self/maps", 0);
  if (fd < 0) return -1;
  unsigned kb = 0;
  int kept = 0;
  for (;;) {
    int n = lib_read(fd, buffer + kept, size - 1 - (unsigned)kept);
    if (n <= 0) break;
    int end = kept + n, line = 0;
    buffer[end] = 0;
    for (int i = 0; i < end; ++i) {
      if (buffer[i] != '\n') continue;
      const char* p = buffer + line;
      unsigned start = QNHexValue(&p);
      ++p; /* '-' */
      kb += (QNHexValue(&p) - start) / 1024;
      line = i + 1;
    }
    kept = end - line;
    for (int i = 0; i < kept; ++i) buffer[i] = buffer[line + i];
  }
  lib_close(fd);
  return (int32_t)kb;
}

#endif
