/* The database file of the built-in engine: a whole database in one file.
 * Files made by other programs of the dialect must open here and ours
 * there, so every byte below is fixed. C-compatible; the store, its tests
 * and tools share it. The records are byte arrays, so their layout is the
 * file's. Every multi-byte number is big-endian.
 *
 * File: the 64-byte header at 0, then blocks of 8192 bytes; block n starts
 * at 64 + n x 8192. The block count is (length - 64) / 8192 rounded down.
 * Blocks are only ever appended, never freed.
 *
 * Header:
 *   +0 u32 magic 0xFEEDDBDB   +4 u32 version 1
 *   +8 u32 the transaction number of the last transaction that changed
 *      the file   +12 u32 open-transaction flag (below)   +16 u32 next
 *      record id   +20 u32 root block of the table directory
 *   +24 16 bytes: the database's identity, random, made with the file (or
 *      by the first transaction of a file made without one: zeros there)
 *   +40 u32 the tag of the transaction the file's header last began,
 *      random: with the identity and the transaction number it binds a
 *      journal to the file and the state it was written for
 *   +44 u32 the file's block count as that transaction began: the count
 *      its journal must name
 *   +48 u32 the tag again: +44 and +52 are that transaction's (builds that
 *      wrote +8 to +43 only left them as they were)
 *   +52 u32 with flag 2, the CRC-32C that the transaction's journal carries
 *      at the end of its batches that blocks written into the file depend
 *      on: the journal that undoes the blocks, and no other
 *   +56 u32 with flag 2, how many batches those are (the check ends the
 *      last of them)
 *   +60 u32 the tag a third time: +52 and +56 are rewritten, and synced,
 *      before any block whose original a later batch holds is written, so
 *      that a journal missing a batch the file depends on is told from a
 *      whole one (builds that wrote +8 to +55 only left +56 and +60 as they
 *      were: their +52 binds the batches on the disk as the flag was set,
 *      and no count)
 * With no transaction open (flag 0), +44 is the block count the last
 * commit left, which the file's length must reach (builds before wrote it
 * only as a transaction began: a lower bound still).
 * Builds that knew only the first 24 bytes wrote zeros after them and never
 * read them, so files go both ways.
 *
 * Open-transaction flag: 0 no transaction is open; 1 one is, and its
 * changes are not in the blocks; 2 one is, and blocks of it may be in the
 * file: its journal is needed to undo them, and was on the disk before the
 * flag was. Builds that knew only 0 and 1 refuse a file left with 2 rather
 * than open it without its journal.
 *
 * The header lies in the file's first 512-byte sector, with the start of
 * block 0 (and in its first 4 KB page). No write of the header is left
 * unsynced when a block is written, nor a block when the header is: a
 * power cut keeps the header as one of its writes left it, never part of
 * one write and part of another.
 *
 * Block: an 18-byte head, then 8174 bytes of records packed from the start
 * and zero bytes after them.
 *   +0 u32 tag (below)   +4 u32 owner: the block's own number for the
 *   first block of a tree or a new root, else the owner of the block it was
 *   split from   +8 u32 stamp: the transaction that last dirtied the block
 *   +12 u32 the block that headed the dirtied-block chain when this one
 *   joined it   +16 u16 used bytes of the data area   +18 the records
 *
 * Record head (every record of every block):
 *   +0 u16 record length, head included   +2 u8 status 'A' live, 'D'
 *   deleted   +3 the low 24 bits of the transaction that inserted or
 *   deleted the record
 *
 * Directory record (directory leaves): head; +6 u32 record id; +10 u32 root
 *   block of the table's tree; +14 u32 name length; +18 the name. The name
 *   is the decimal table id of a user table, or a system table's own name.
 * Row record (row leaves): head; +6 u32 record id; +10 column entries to the
 *   record's end, each u8 column id, u8 type code, then the value (widths
 *   below; texts and byte strings are a u32 length and the bytes). A column
 *   without an entry is null.
 * Index record (index blocks): head; +6 u16 number of records below (set
 *   when made, then left); +8 u32 child block; +12 the lowest key of the
 *   child. A new root's first record has an empty key.
 * BLOB record (rows of "sys$blob", ordered by record id, which is the BLOB
 *   id): head; +6 u32 id; +10 u8 column 1; +11 u8 type 14; +12 u32 value
 *   length (n + 4 for data, n for a list); +16 u32 kind (0 data, 1 list);
 *   +20 n bytes: the data, or pairs of u32 (piece BLOB id, piece length). A
 *   list that outgrows 500 pairs goes on in a new list whose first pair
 *   names the full one. */
#ifndef QN_DATABASE_STORE_DATABASEFILEFORMAT_H
#define QN_DATABASE_STORE_DATABASEFILEFORMAT_H

#include <stdint.h>

#include "support/records/RecordLayout.h"

#define QN_DB_MAGIC 0xFEEDDBDBu
#define QN_DB_VERSION 1

#define QN_DB_HEADER_LENGTH 64
#define QN_DB_BLOCK_SIZE 8192
#define QN_DB_BLOCK_HEAD_LENGTH 18
#define QN_DB_BLOCK_DATA_LENGTH 8174

/* Block tags. */
#define QN_DB_TAG_DIRECTORY 0xBEEF0002u
#define QN_DB_TAG_ROWS 0xBEEF0003u
#define QN_DB_TAG_INDEX 0x0001BEEFu

/* Record statuses. */
#define QN_DB_LIVE 'A'
#define QN_DB_DELETED 'D'
#define QN_DB_STAMP_MASK 0xFFFFFFu

#define QN_DB_RECORD_HEAD_LENGTH 6
#define QN_DB_DIRECTORY_RECORD_LENGTH 18 /* plus the name */
#define QN_DB_ROW_RECORD_LENGTH 10       /* plus the column entries */
#define QN_DB_INDEX_RECORD_LENGTH 12     /* plus the key */
#define QN_DB_COLUMN_ENTRY_HEAD 2        /* column id and type, then the value */

/* Column type codes of row entries. */
#define QN_DB_TYPE_SMALLINT 2
#define QN_DB_TYPE_INTEGER 3
#define QN_DB_TYPE_TEXT 5
#define QN_DB_TYPE_FLOAT 6
#define QN_DB_TYPE_DOUBLE 7
#define QN_DB_TYPE_DATE 8
#define QN_DB_TYPE_TIME 9
#define QN_DB_TYPE_BOOLEAN 12
#define QN_DB_TYPE_BINARY 14
#define QN_DB_TYPE_BLOB 15
#define QN_DB_TYPE_LONG_BINARY 16

/* BLOB records: the value starts after the kind word. */
#define QN_DB_BLOB_RECORD_LENGTH 20
#define QN_DB_BLOB_COLUMN 1
#define QN_DB_BLOB_DATA 0
#define QN_DB_BLOB_LIST 1
#define QN_DB_BLOB_PIECE 4000
#define QN_DB_BLOB_LIST_PAIRS 500

/* The most blocks a file can hold: every position fits a signed 32-bit
 * stream position. */
#define QN_DB_MAX_BLOCKS ((0x7FFFFFFF - QN_DB_HEADER_LENGTH) / QN_DB_BLOCK_SIZE)

/* Values of the open-transaction flag. */
#define QN_DB_NO_TRANSACTION 0
#define QN_DB_TRANSACTION_OPEN 1
#define QN_DB_TRANSACTION_WRITTEN 2

#define QN_DB_IDENTITY_LENGTH 16

typedef struct DatabaseFileHeader {
  uint8_t magic[4];
  uint8_t version[4];
  uint8_t transaction[4];
  uint8_t openTransaction[4];
  uint8_t nextRecordId[4];
  uint8_t directoryRoot[4];
  uint8_t identity[QN_DB_IDENTITY_LENGTH];
  uint8_t transactionTag[4];
  uint8_t blockCountBefore[4];
  uint8_t tagAgain[4];
  uint8_t journalCheck[4];
  uint8_t journalBatches[4];
  uint8_t tagThird[4];
} DatabaseFileHeader;
QN_ASSERT_OFFSET(DatabaseFileHeader, magic, 0);
QN_ASSERT_OFFSET(DatabaseFileHeader, version, 4);
QN_ASSERT_OFFSET(DatabaseFileHeader, transaction, 8);
QN_ASSERT_OFFSET(DatabaseFileHeader, openTransaction, 12);
QN_ASSERT_OFFSET(DatabaseFileHeader, nextRecordId, 16);
QN_ASSERT_OFFSET(DatabaseFileHeader, directoryRoot, 20);
QN_ASSERT_OFFSET(DatabaseFileHeader, identity, 24);
QN_ASSERT_OFFSET(DatabaseFileHeader, transactionTag, 40);
QN_ASSERT_OFFSET(DatabaseFileHeader, blockCountBefore, 44);
QN_ASSERT_OFFSET(DatabaseFileHeader, tagAgain, 48);
QN_ASSERT_OFFSET(DatabaseFileHeader, journalCheck, 52);
QN_ASSERT_OFFSET(DatabaseFileHeader, journalBatches, 56);
QN_ASSERT_OFFSET(DatabaseFileHeader, tagThird, 60);
QN_ASSERT_SIZE(DatabaseFileHeader, QN_DB_HEADER_LENGTH);

typedef struct DatabaseBlockHead {
  uint8_t tag[4];
  uint8_t owner[4];
  uint8_t stamp[4];
  uint8_t previousDirtied[4];
  uint8_t used[2];
} DatabaseBlockHead;
QN_ASSERT_OFFSET(DatabaseBlockHead, tag, 0);
QN_ASSERT_OFFSET(DatabaseBlockHead, owner, 4);
QN_ASSERT_OFFSET(DatabaseBlockHead, stamp, 8);
QN_ASSERT_OFFSET(DatabaseBlockHead, previousDirtied, 12);
QN_ASSERT_OFFSET(DatabaseBlockHead, used, 16);
QN_ASSERT_SIZE(DatabaseBlockHead, QN_DB_BLOCK_HEAD_LENGTH);
QN_STATIC_ASSERT(QN_DB_BLOCK_HEAD_LENGTH + QN_DB_BLOCK_DATA_LENGTH == QN_DB_BLOCK_SIZE,
                 "block head and data fill the block");

typedef struct DatabaseRecordHead {
  uint8_t length[2];
  uint8_t status;
  uint8_t stamp[3];
} DatabaseRecordHead;
QN_ASSERT_OFFSET(DatabaseRecordHead, length, 0);
QN_ASSERT_OFFSET(DatabaseRecordHead, status, 2);
QN_ASSERT_OFFSET(DatabaseRecordHead, stamp, 3);
QN_ASSERT_SIZE(DatabaseRecordHead, QN_DB_RECORD_HEAD_LENGTH);

typedef struct DatabaseDirectoryRecord {
  DatabaseRecordHead head;
  uint8_t recordId[4];
  uint8_t root[4];
  uint8_t nameLength[4];
} DatabaseDirectoryRecord;
QN_ASSERT_OFFSET(DatabaseDirectoryRecord, recordId, 6);
QN_ASSERT_OFFSET(DatabaseDirectoryRecord, root, 10);
QN_ASSERT_OFFSET(DatabaseDirectoryRecord, nameLength, 14);
QN_ASSERT_SIZE(DatabaseDirectoryRecord, QN_DB_DIRECTORY_RECORD_LENGTH);

typedef struct DatabaseRowRecord {
  DatabaseRecordHead head;
  uint8_t recordId[4];
} DatabaseRowRecord;
QN_ASSERT_OFFSET(DatabaseRowRecord, recordId, 6);
QN_ASSERT_SIZE(DatabaseRowRecord, QN_DB_ROW_RECORD_LENGTH);

typedef struct DatabaseIndexRecord {
  DatabaseRecordHead head;
  uint8_t count[2];
  uint8_t child[4];
} DatabaseIndexRecord;
QN_ASSERT_OFFSET(DatabaseIndexRecord, count, 6);
QN_ASSERT_OFFSET(DatabaseIndexRecord, child, 8);
QN_ASSERT_SIZE(DatabaseIndexRecord, QN_DB_INDEX_RECORD_LENGTH);

typedef struct DatabaseBlobRecord {
  DatabaseRecordHead head;
  uint8_t recordId[4];
  uint8_t column;
  uint8_t type;
  uint8_t valueLength[4];
  uint8_t kind[4];
} DatabaseBlobRecord;
QN_ASSERT_OFFSET(DatabaseBlobRecord, recordId, 6);
QN_ASSERT_OFFSET(DatabaseBlobRecord, column, 10);
QN_ASSERT_OFFSET(DatabaseBlobRecord, type, 11);
QN_ASSERT_OFFSET(DatabaseBlobRecord, valueLength, 12);
QN_ASSERT_OFFSET(DatabaseBlobRecord, kind, 16);
QN_ASSERT_SIZE(DatabaseBlobRecord, QN_DB_BLOB_RECORD_LENGTH);

#endif
