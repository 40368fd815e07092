/* What the socket sample applications share: a line of output, the wait
 * for an event while the sockets are served, string records of their own,
 * string properties, and the lowest free descriptor (to see that every
 * descriptor the sockets opened was closed again). */
#ifndef QN_TESTS_APPS_QNSOCKETAPPS_H
#define QN_TESTS_APPS_QNSOCKETAPPS_H

#include "QNRuntime.h"

QN_LIBC(int, printf, (const char*, ...));
QN_LIBC(int, fflush, (void*));
QN_LIBC(void*, malloc, (unsigned));
QN_LIBC(int, dup, (int));
QN_LIBC(int, close, (int));

void RuntimeDoEvents(int32_t ignored, int32_t milliseconds);

/* The format with two numbers, and a new line, written out at once. */
static void Say(const char* format, int32_t a, int32_t b) {
  lib_printf(format, (int)a, (int)b);
  lib_printf("\n");
  lib_fflush(0);
}

/* Serves the sockets until *done is set; 0 when it never was. */
static int Wait(volatile int* done) {
  for (int i = 0; i < 60000 && !*done; ++i) RuntimeDoEvents(0, 1);
  return *done;
}

/* A string record of n bytes of the application's own, never freed. */
static QNString* NewText(int32_t n) {
  QNString* s = (QNString*)lib_malloc(sizeof(QNString) + (unsigned)n + 2);
  unsigned char* buffer = (unsigned char*)(s + 1);
  s->mRefCount = QN_CONSTANT_REFCOUNT;
  s->mBuffer = buffer;
  s->mAllocatedSize = n + 2;
  s->mLength = n;
  s->mEncoding = 0xFFFF;
  buffer[0] = (unsigned char)(n > 255 ? 255 : n);
  buffer[n + 1] = 0;
  return s;
}

static void SetStringProperty(void* object, const char* name, const QNString* value) {
  PropertyEntry* p = QNFindProperty(object, name);
  ((void (*)(void*, int32_t, const QNString*))p->setter)(object, p->parameter, value);
}

/* The lowest descriptor free. */
static int FreeDescriptor(void) {
  int fd = lib_dup(0);
  lib_close(fd);
  return fd;
}

#endif
