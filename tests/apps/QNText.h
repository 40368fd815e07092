/* String records that a sample application makes at run time (texts it
 * builds, bytes it generates), in memory of its own that is never freed:
 * the record carries the constant reference count, so nothing releases it. */
#ifndef QN_TESTS_APPS_QNTEXT_H
#define QN_TESTS_APPS_QNTEXT_H

#include "QNApp.h"

QN_LIBC(void*, malloc, (unsigned));
QN_LIBC(void*, memcpy, (void*, const void*, unsigned));

/* A record of n bytes, copied from bytes unless that is null (the caller
 * fills the buffer behind the length byte, mBuffer + 1). */
static inline QNString* QNNewText(const char* bytes, int32_t n) {
  QNString* s = (QNString*)lib_malloc(sizeof(QNString) + (unsigned)n + 2);
  unsigned char* buffer = (unsigned char*)(s + 1);
  s->mRefCount = QN_CONSTANT_REFCOUNT;
  s->mBuffer = buffer;
  s->mAllocatedSize = n + 2;
  s->mLength = n;
  s->mEncoding = 0xFFFF;
  buffer[0] = (unsigned char)(n > 255 ? 255 : n);
  if (bytes) lib_memcpy(buffer + 1, bytes, (unsigned)n);
  buffer[n + 1] = 0;
  return s;
}

#endif
