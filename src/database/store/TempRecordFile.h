// A pair of temporary data files used as one append-only file of numbered
// variable-length records: the data file holds the records back to back,
// the index file record i's start in the data file as a 32-bit value at
// byte 4 * i (host byte order; nothing else reads it). A record's length is
// not stored: its own format says where it ends. The files are anonymous
// and vanish when the pair is disposed of (or the process ends).
//
// Records may also be written in blocks of bytes, unnumbered, and numbered
// afterwards in any order (a sort writes its runs, then numbers the
// records in their merged order): the numbering points into the data.
#pragma once
#include <stdint.h>

#include <vector>

class DataFile;

struct TempRecordFile {
  int32_t count = 0;
  DataFile* index = nullptr;  // owned
  DataFile* data = nullptr;   // owned
  // While records are only appended (TempRecordFileAppend), the data
  // stream stands at its end, dataEnd, and the index at record count's
  // slot, so appending needs no positioning; anything else clears it.
  bool appending = false;
  int64_t dataEnd = 0;
  // The starts of the newest records numbered by TempRecordFileAddRecord
  // that the index file does not hold yet: they go there in one write when
  // there are many, and before the index is used otherwise.
  std::vector<int32_t> unwritten;
};

// A new, empty pair; null when either file cannot be made (nothing is
// left behind then).
TempRecordFile* TempRecordFileCreate();
// Starts a new record at the end of the data file and answers the data
// stream, positioned there, for the caller to write the record's bytes;
// null (and the count unchanged) when positioning or the index write fails.
DataFile* TempRecordFileNewRecord(TempRecordFile* file);
// Appends a whole record of n bytes; false (and the count unchanged) when
// it cannot be written. Records appended one after another cost a write
// each, no positioning.
bool TempRecordFileAppend(TempRecordFile* file, const void* bytes, int32_t n);
// Appends n bytes to the data file without numbering a record; answers
// the offset of their first byte, or -1 when they cannot be written (the
// data stops short of 2 GiB).
int64_t TempRecordFileAppendBytes(TempRecordFile* file, const void* bytes, int32_t n);
// Numbers a new record that starts at offset in the data file; false when
// the index cannot be written.
bool TempRecordFileAddRecord(TempRecordFile* file, int32_t offset);
// Reads n bytes at offset of the data file; false unless all are read.
bool TempRecordFileReadAt(TempRecordFile* file, int64_t offset, void* bytes, int32_t n);
// Forgets the newest record (one that could not be written whole); its
// bytes stay in the data file, unreachable.
void TempRecordFileDiscardLast(TempRecordFile* file);
// The data stream positioned at record i (0 <= i < count), or null.
DataFile* TempRecordFileSeek(TempRecordFile* file, int32_t i);
// Record i's offset in the data file; 0 when out of range or unreadable.
int32_t TempRecordFileOffset(TempRecordFile* file, int32_t i);
int32_t TempRecordFileCount(const TempRecordFile* file);  // 0 for null
DataFile* TempRecordFileData(TempRecordFile* file);      // null for null
// Deletes both files and the pair; null is ignored.
void TempRecordFileDispose(TempRecordFile* file);
