#include "database/store/TempRecordFile.h"

#include "support/streams/DataFile.h"

namespace {

DataFile* NewTemporary() {
  DataFile* file = NewDataFile();
  if (file && !file->CreateTemporary("")) {
    delete file;
    file = nullptr;
  }
  return file;
}

// Writes the record starts numbered but not yet in the index file.
bool WriteUnwritten(TempRecordFile* file) {
  if (file->unwritten.empty()) return true;
  file->appending = false;
  int32_t n = (int32_t)file->unwritten.size();
  bool ok = file->index->SetPosition(4 * (int64_t)(file->count - n)) &&
            file->index->Write(file->unwritten.data(), 4 * n);
  // Numbers that could not be written are given up.
  if (!ok) file->count -= n;
  file->unwritten.clear();
  return ok;
}

bool ReadOffset(TempRecordFile* file, int32_t i, int32_t* offset) {
  return WriteUnwritten(file) && file->index->SetPosition(4 * (int64_t)i) &&
         RandomAccessMechanismRead32(file->index, offset);
}

// The unwritten starts a write of the index gathers (16 KB of them).
const size_t kUnwrittenBlock = 4096;

}  // namespace

TempRecordFile* TempRecordFileCreate() {
  DataFile* index = NewTemporary();
  DataFile* data = index ? NewTemporary() : nullptr;
  if (!data) {
    delete index;
    return nullptr;
  }
  TempRecordFile* file = new TempRecordFile;
  file->index = index;
  file->data = data;
  return file;
}

DataFile* TempRecordFileNewRecord(TempRecordFile* file) {
  if (!file) return nullptr;
  if (!WriteUnwritten(file)) return nullptr;
  // The caller writes the record: its end is not known here.
  file->appending = false;
  // The index holds 32-bit offsets: the data stops short of 2 GiB.
  int64_t end = file->data->GetLength();
  if (end < 0 || end > INT32_MAX || !file->data->SetPosition(end)) return nullptr;
  int32_t offset = (int32_t)end;
  if (!file->index->SetPosition(4 * file->count) ||
      !RandomAccessMechanismWrite32(file->index, offset))
    return nullptr;
  file->count++;
  return file->data;
}

bool TempRecordFileAppend(TempRecordFile* file, const void* bytes, int32_t n) {
  if (!file || n < 0) return false;
  if (!file->appending) {
    if (!WriteUnwritten(file)) return false;
    int64_t end = file->data->GetLength();
    if (end < 0 || !file->data->SetPosition(end) || !file->index->SetPosition(4 * file->count))
      return false;
    file->dataEnd = end;
    file->appending = true;
  }
  // The index holds 32-bit offsets: the data stops short of 2 GiB.
  if (file->dataEnd > INT32_MAX || !RandomAccessMechanismWrite32(file->index, (int32_t)file->dataEnd) ||
      !file->data->Write(bytes, n)) {
    // Where the streams stand after a failed write is not known.
    file->appending = false;
    return false;
  }
  file->dataEnd += n;
  file->count++;
  return true;
}

int64_t TempRecordFileAppendBytes(TempRecordFile* file, const void* bytes, int32_t n) {
  if (!file || n < 0) return -1;
  file->appending = false;
  int64_t end = file->data->GetLength();
  if (end < 0 || end + n > INT32_MAX || !file->data->SetPosition(end) ||
      !file->data->Write(bytes, n))
    return -1;
  return end;
}

bool TempRecordFileAddRecord(TempRecordFile* file, int32_t offset) {
  if (!file || offset < 0) return false;
  // The index stream no longer stands at the next record's slot.
  file->appending = false;
  file->unwritten.push_back(offset);
  file->count++;
  return file->unwritten.size() < kUnwrittenBlock || WriteUnwritten(file);
}

bool TempRecordFileReadAt(TempRecordFile* file, int64_t offset, void* bytes, int32_t n) {
  if (!file || n < 0) return false;
  file->appending = false;
  int32_t actual = 0;
  return file->data->SetPosition(offset) && (n == 0 || (file->data->Read(bytes, n, &actual) &&
                                                        actual == n));
}

void TempRecordFileDiscardLast(TempRecordFile* file) {
  if (!file) return;
  if (!file->unwritten.empty()) file->unwritten.pop_back();
  if (file->count > 0) file->count--;
  file->appending = false;
}

DataFile* TempRecordFileSeek(TempRecordFile* file, int32_t i) {
  if (!file || i < 0 || i >= file->count) return nullptr;
  file->appending = false;
  int32_t offset = 0;
  if (!ReadOffset(file, i, &offset) || !file->data->SetPosition(offset)) return nullptr;
  return file->data;
}

int32_t TempRecordFileOffset(TempRecordFile* file, int32_t i) {
  if (!file || i < 0 || i >= file->count) return 0;
  file->appending = false;
  int32_t offset = 0;
  return ReadOffset(file, i, &offset) ? offset : 0;
}

int32_t TempRecordFileCount(const TempRecordFile* file) { return file ? file->count : 0; }

DataFile* TempRecordFileData(TempRecordFile* file) {
  // The caller may move the data stream.
  if (file) file->appending = false;
  return file ? file->data : nullptr;
}

void TempRecordFileDispose(TempRecordFile* file) {
  if (!file) return;
  delete file->index;
  delete file->data;
  delete file;
}
