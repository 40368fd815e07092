/* The virtual volume file: a whole file system kept in one host file.
 * Applications keep their documents in these files, so every byte below is
 * fixed. C-compatible; the volume code, its tests and the sample
 * applications share it. The records are byte arrays, so their layout is
 * the file's.
 *
 * Host file (positions from its start):
 *   +0 u32 magic "VFSv"   +4 u32 version (1, 2 or 3; 3 is written)
 *   +8 blocks back to back up to the end of the host file
 *
 * Block (28-byte header, data, 4-byte trailer):
 *   +0 u32 "BlkS"  +4 u32 idnum of the owning file (0: free)
 *   +8 u32 sequence within the file (0, 1, 2, ... along the chain)
 *   +12 f64 length of the whole block, header and trailer included
 *   +20 f64 host position of the file's next block (0: the last block)
 *   +28 data, length - 32 bytes   +length-4 u32 "BlkE"
 * A block is readable only when it begins with "BlkS", is at least 32 bytes
 * long and ends inside the host file.
 *
 * Byte order: the host header, block headers and trailers are big-endian
 * u32. The two doubles of a block header are little-endian in version 1,
 * big-endian from version 2. Values stored inside files through the typed
 * operations (the item fields below) are little-endian in versions 1 and
 * 2, big-endian from version 3. The block map, the metadata counter and the
 * map length are always big-endian. File data is stored as it is.
 *
 * Idnums: 0 a free block, 1 the metadata file, 2 the root folder, then 3,
 * 4, ... from a counter that only grows.
 *
 * Metadata file (idnum 1; its first block is the first of the volume, at 8,
 * 40 bytes long in a new volume, so its data starts at host position 36):
 *   +0 u32 next idnum to hand out   +4 u32 byte length L of the map
 *   +8 the serialised block map, L bytes
 * Block map: u32 "BMap", u32 entry count N, then N entries of
 *   {u32 host position, u32 owning idnum (0: free), u32 sequence};
 *   L = 8 + 12 N, and N is bounded by L.
 *
 * Item file (one per folder or file; offsets inside the item's file):
 *   +0 f64 size: a file's data length; a folder's 4 + 4 x its child count
 *      as of the last addition
 *   +8 u32 type: "fold" for a folder, any other non-zero code for a file
 *   +12 u32 idnum of the parent folder (0 for the root)
 *   +16 f64 creation date   +24 f64 modification date (seconds since
 *      1 January 1904)
 *   +32 name: at most 223 bytes, then zero bytes to the end of the field
 *   +256 a folder: u32 child count, then that many u32 child idnums
 *   +256 a file: its data */
#ifndef QN_FILES_VOLUMES_VOLUMEFORMAT_H
#define QN_FILES_VOLUMES_VOLUMEFORMAT_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

/* Four-character codes as big-endian values. */
#define QN_VOLUME_MAGIC 0x56465376u       /* "VFSv" */
#define QN_VOLUME_BLOCK_MAGIC 0x426C6B53u /* "BlkS" */
#define QN_VOLUME_BLOCK_END 0x426C6B45u   /* "BlkE" */
#define QN_VOLUME_MAP_MAGIC 0x424D6170u   /* "BMap" */
#define QN_VOLUME_FOLDER_TYPE 0x666F6C64u /* "fold" */
/* A folder is first made as an item of this type, then turned into one. */
#define QN_VOLUME_NEW_FOLDER_TYPE 0x74656D70u /* "temp" */
/* The type of a file made without one. */
#define QN_VOLUME_UNKNOWN_TYPE 0x3F3F3F3Fu /* "????" */

/* Versions: 1 keeps little-endian header doubles; below 3 keeps the typed
 * values little-endian; the limit and above are refused. */
#define QN_VOLUME_VERSION_LITTLE_DOUBLES 1
#define QN_VOLUME_VERSION_BIG_VALUES 3
#define QN_VOLUME_VERSION_WRITTEN 3
#define QN_VOLUME_VERSION_LIMIT 4

#define QN_VOLUME_HEADER_LENGTH 8
#define QN_VOLUME_FIRST_BLOCK 8
#define QN_VOLUME_BLOCK_HEADER_LENGTH 28
#define QN_VOLUME_BLOCK_TRAILER_LENGTH 4
#define QN_VOLUME_BLOCK_OVERHEAD 32

#define QN_VOLUME_FREE_IDNUM 0
#define QN_VOLUME_METADATA_IDNUM 1
#define QN_VOLUME_ROOT_IDNUM 2

/* Block lengths: an appended block, a new volume's metadata block, and the
 * free blocks worth reusing (both bounds inclusive). */
#define QN_VOLUME_NEW_BLOCK_LENGTH 1024
#define QN_VOLUME_NEW_METADATA_BLOCK_LENGTH 40
#define QN_VOLUME_REUSE_MIN_LENGTH 256
#define QN_VOLUME_REUSE_MAX_LENGTH 16384
/* A new volume: the host header and the metadata block. */
#define QN_VOLUME_NEW_LENGTH (QN_VOLUME_FIRST_BLOCK + QN_VOLUME_NEW_METADATA_BLOCK_LENGTH)
/* Where the metadata file's data starts in every volume made here. */
#define QN_VOLUME_METADATA_DATA (QN_VOLUME_FIRST_BLOCK + QN_VOLUME_BLOCK_HEADER_LENGTH)

#define QN_VOLUME_ITEM_NAME_FIELD 224
#define QN_VOLUME_ITEM_NAME_MAX 223
#define QN_VOLUME_ITEM_HEAD_LENGTH 256
#define QN_VOLUME_ROOT_NAME "/"

typedef struct VolumeFileHeader {
  uint8_t magic[4];
  uint8_t version[4];
} VolumeFileHeader;
QN_ASSERT_OFFSET(VolumeFileHeader, magic, 0);
QN_ASSERT_OFFSET(VolumeFileHeader, version, 4);
QN_ASSERT_SIZE(VolumeFileHeader, QN_VOLUME_HEADER_LENGTH);

typedef struct VolumeBlockHeader {
  uint8_t magic[4];
  uint8_t idnum[4];
  uint8_t sequence[4];
  uint8_t length[8];
  uint8_t next[8];
} VolumeBlockHeader;
QN_ASSERT_OFFSET(VolumeBlockHeader, magic, 0);
QN_ASSERT_OFFSET(VolumeBlockHeader, idnum, 4);
QN_ASSERT_OFFSET(VolumeBlockHeader, sequence, 8);
QN_ASSERT_OFFSET(VolumeBlockHeader, length, 12);
QN_ASSERT_OFFSET(VolumeBlockHeader, next, 20);
QN_ASSERT_SIZE(VolumeBlockHeader, QN_VOLUME_BLOCK_HEADER_LENGTH);

typedef struct VolumeBlockTrailer {
  uint8_t magic[4];
} VolumeBlockTrailer;
QN_ASSERT_SIZE(VolumeBlockTrailer, QN_VOLUME_BLOCK_TRAILER_LENGTH);
QN_STATIC_ASSERT(QN_VOLUME_BLOCK_HEADER_LENGTH + QN_VOLUME_BLOCK_TRAILER_LENGTH ==
                     QN_VOLUME_BLOCK_OVERHEAD,
                 "block overhead");

/* The start of the metadata file's data. */
typedef struct VolumeMetadataHead {
  uint8_t nextIdnum[4];
  uint8_t mapLength[4];
} VolumeMetadataHead;
QN_ASSERT_OFFSET(VolumeMetadataHead, nextIdnum, 0);
QN_ASSERT_OFFSET(VolumeMetadataHead, mapLength, 4);
QN_ASSERT_SIZE(VolumeMetadataHead, 8);
/* A new volume's metadata block holds exactly this head. */
QN_STATIC_ASSERT(QN_VOLUME_NEW_METADATA_BLOCK_LENGTH ==
                     QN_VOLUME_BLOCK_OVERHEAD + sizeof(VolumeMetadataHead),
                 "new metadata block");
#define QN_VOLUME_METADATA_MAP_LENGTH 4
#define QN_VOLUME_METADATA_MAP 8

typedef struct VolumeMapHead {
  uint8_t magic[4];
  uint8_t count[4];
} VolumeMapHead;
QN_ASSERT_OFFSET(VolumeMapHead, magic, 0);
QN_ASSERT_OFFSET(VolumeMapHead, count, 4);
QN_ASSERT_SIZE(VolumeMapHead, 8);

typedef struct VolumeMapEntry {
  uint8_t position[4];
  uint8_t idnum[4];
  uint8_t sequence[4];
} VolumeMapEntry;
QN_ASSERT_OFFSET(VolumeMapEntry, position, 0);
QN_ASSERT_OFFSET(VolumeMapEntry, idnum, 4);
QN_ASSERT_OFFSET(VolumeMapEntry, sequence, 8);
QN_ASSERT_SIZE(VolumeMapEntry, 12);

typedef struct VolumeItemHead {
  uint8_t size[8];
  uint8_t type[4];
  uint8_t parent[4];
  uint8_t created[8];
  uint8_t modified[8];
  uint8_t name[QN_VOLUME_ITEM_NAME_FIELD];
} VolumeItemHead;
QN_ASSERT_OFFSET(VolumeItemHead, size, 0);
QN_ASSERT_OFFSET(VolumeItemHead, type, 8);
QN_ASSERT_OFFSET(VolumeItemHead, parent, 12);
QN_ASSERT_OFFSET(VolumeItemHead, created, 16);
QN_ASSERT_OFFSET(VolumeItemHead, modified, 24);
QN_ASSERT_OFFSET(VolumeItemHead, name, 32);
QN_ASSERT_SIZE(VolumeItemHead, QN_VOLUME_ITEM_HEAD_LENGTH);

/* A folder's list after the head: the count, then the child idnums. */
#define QN_VOLUME_FOLDER_COUNT QN_VOLUME_ITEM_HEAD_LENGTH
#define QN_VOLUME_FOLDER_CHILDREN (QN_VOLUME_FOLDER_COUNT + 4)
/* A file's data after the head. */
#define QN_VOLUME_FILE_DATA QN_VOLUME_ITEM_HEAD_LENGTH

#endif
