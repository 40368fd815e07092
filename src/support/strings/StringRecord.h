/* The text record `stringStorage` as compiled code and plug-ins (there as
 * QUILstringStruct) read and write it: five 32-bit fields on i386.
 *
 *   +0   mRefCount      number of holders; 1 when made
 *   +4   mBuffer        [length byte = min(length, 255)][text][0]
 *                       (UTF-16 texts end with one more 0)
 *   +8   mAllocatedSize bytes in mBuffer
 *   +12  mLength        text length in bytes
 *   +16  mEncoding      encoding value; 0xFFFF when not known
 *
 * A constant record of an application image lies in its data block with its
 * buffer right behind it (QN_STRING_RECORD_SIZE bytes after the record's
 * start); the string-constant link record sets mBuffer when it is 0. Compiled
 * code gives constant records a count of QN_STRING_CONSTANT_REFCOUNT, so that
 * the runtime never frees a record it did not allocate: a release of a record
 * at that count does nothing, and neither does one that takes a record inside
 * the image to 0. A record the runtime makes holds its buffer the same way,
 * in one allocation with it, unless it took over a buffer made elsewhere (a
 * received chunk, say). The null record is the empty string. C-compatible. */
#ifndef QN_SUPPORT_STRINGRECORD_H
#define QN_SUPPORT_STRINGRECORD_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

#define QN_STRING_CONSTANT_REFCOUNT 0x40000000

typedef struct stringStorage stringStorage;

struct stringStorage {
  int32_t mRefCount;
  unsigned char* mBuffer;
  int32_t mAllocatedSize;
  int32_t mLength;
  uint32_t mEncoding;

#ifdef __cplusplus
  /* Null-safe record operations (static, because the empty string is the
   * null record); they add no field. */
  /* Null: nothing. Else one reference less; at 0 frees the record and its
   * buffer (one block when the buffer lies right behind the record).
   * Inline: a text is released wherever a string ends, and only the last
   * release calls out (Free). Counts at the floor of constant records
   * (QN_STRING_CONSTANT_REFCOUNT) and saturated ones stay; one of 0 or
   * below was released once too often, or never was a count: left alone. */
  static void RemoveReference(stringStorage* s) {
    if (!s) return;
    int32_t count = s->mRefCount;
    if (count == 1) {
      s->mRefCount = 0;
      Free(s);
    } else if (count > 1 && count != QN_STRING_CONSTANT_REFCOUNT && count != INT32_MAX) {
      s->mRefCount = count - 1;
    }
  }
  /* Frees a record whose count just reached 0, unless it lies inside an
   * application image (whose bytes are not the allocator's). */
  static void Free(stringStorage* s);
  /* mLength; 0 for null and for a record without text (length 0 or
   * below, or no buffer), which is the empty string everywhere. */
  static int32_t Length(const stringStorage* s);
  /* The C view (byte 1 on); "" for null or a record without text. */
  static char* CString(const stringStorage* s);
  /* The Pascal view (the buffer itself); a static empty Pascal string for
   * null or a record without text. */
  static unsigned char* PString(const stringStorage* s);
#endif
};

typedef stringStorage QUILstringStruct;

#define QN_STRING_RECORD_SIZE 20

QN_STATIC_ASSERT(sizeof(void*) == 4, "string records are 32-bit");
QN_ASSERT_OFFSET(stringStorage, mRefCount, 0);
QN_ASSERT_OFFSET(stringStorage, mBuffer, 4);
QN_ASSERT_OFFSET(stringStorage, mAllocatedSize, 8);
QN_ASSERT_OFFSET(stringStorage, mLength, 12);
QN_ASSERT_OFFSET(stringStorage, mEncoding, 16);
QN_ASSERT_SIZE(stringStorage, QN_STRING_RECORD_SIZE);

#endif
