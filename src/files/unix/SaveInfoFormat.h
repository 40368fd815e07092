/* Save information: the bytes an application keeps to find a file again,
 * by its absolute path, by its path relative to a folder, or both.
 * Applications store them (in preferences and documents), so the layout is
 * fixed. C-compatible; the unit tests and the end-to-end driver (which reads
 * the #define lines) share it.
 *
 * Header (6 bytes):
 *   +0 magic 00 F1 D1 73   +4 u8 version 1   +5 u8 mode
 *   mode 0: both paths, 1: the relative path only, 2: the absolute only
 * Then records, each a head {u16 tag, LITTLE-endian; u32 length,
 * BIG-endian} and that many bytes of data:
 *   tag 2 the relative path (mode 0 and 1), then
 *   tag 1 the absolute path (mode 0 and 2),
 *   tag 3 length 1 byte 1, tag 4 length 1 byte 0 (every string carries
 *   them; readers pass over them and over any tag above 4),
 *   tag 0 length 0: the end.
 * Paths are their bytes without terminator. A relative path has "\" between
 * its components, whatever the platform, and ".." for a step up.
 *
 * A reader accepts only this magic, version 1 and modes 0 to 2, takes no
 * record whose length runs past the bytes left, and needs the end record. */
#ifndef QN_FILES_UNIX_SAVEINFOFORMAT_H
#define QN_FILES_UNIX_SAVEINFOFORMAT_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

/* The magic's four bytes as one big-endian value. */
#define QN_SAVEINFO_MAGIC 0x00F1D173
#define QN_SAVEINFO_MAGIC_LENGTH 4
#define QN_SAVEINFO_VERSION 1
#define QN_SAVEINFO_HEADER_LENGTH 6
#define QN_SAVEINFO_RECORD_HEAD_LENGTH 6

#define QN_SAVEINFO_MODE_BOTH 0
#define QN_SAVEINFO_MODE_RELATIVE 1
#define QN_SAVEINFO_MODE_ABSOLUTE 2

#define QN_SAVEINFO_TAG_END 0
#define QN_SAVEINFO_TAG_ABSOLUTE 1
#define QN_SAVEINFO_TAG_RELATIVE 2
#define QN_SAVEINFO_TAG_FIXED_A 3
#define QN_SAVEINFO_FIXED_A_VALUE 1
#define QN_SAVEINFO_TAG_FIXED_B 4
#define QN_SAVEINFO_FIXED_B_VALUE 0

/* The separator of relative paths and their step up. */
#define QN_SAVEINFO_SEPARATOR '\\'
#define QN_SAVEINFO_UP ".."

typedef struct SaveInfoHeader {
  uint8_t magic[4];
  uint8_t version;
  uint8_t mode;
} SaveInfoHeader;
QN_ASSERT_OFFSET(SaveInfoHeader, magic, 0);
QN_ASSERT_OFFSET(SaveInfoHeader, version, 4);
QN_ASSERT_OFFSET(SaveInfoHeader, mode, 5);
QN_ASSERT_SIZE(SaveInfoHeader, QN_SAVEINFO_HEADER_LENGTH);

typedef struct SaveInfoRecordHead {
  uint8_t tag[2];    /* little-endian */
  uint8_t length[4]; /* big-endian */
} SaveInfoRecordHead;
QN_ASSERT_OFFSET(SaveInfoRecordHead, tag, 0);
QN_ASSERT_OFFSET(SaveInfoRecordHead, length, 2);
QN_ASSERT_SIZE(SaveInfoRecordHead, QN_SAVEINFO_RECORD_HEAD_LENGTH);

#endif
