#include "database/sql/SqlSorted.h"

#include <string.h>

#include <algorithm>

#include "builtins/text/NumberText.h"
#include "database/sql/SqlRowRecord.h"
#include "support/streams/DataFile.h"

namespace {

// The sort weight of each byte value.
const uint8_t kWeights[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
    0x20, 0x22, 0x23, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2f, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46,
    0x47, 0x48, 0x58, 0x5a, 0x5e, 0x60, 0x6a, 0x6e, 0x70, 0x72, 0x7d, 0x7f, 0x81, 0x83, 0x85, 0x89,
    0x99, 0x9b, 0x9d, 0x9f, 0xa2, 0xa4, 0xae, 0xb0, 0xb2, 0xb4, 0xb8, 0xba, 0xbb, 0xbc, 0xbd, 0xbe,
    0xbf, 0x4f, 0x59, 0x5c, 0x5f, 0x65, 0x6b, 0x6f, 0x71, 0x77, 0x7e, 0x80, 0x82, 0x84, 0x87, 0x90,
    0x9a, 0x9c, 0x9e, 0xa0, 0xa3, 0xa9, 0xaf, 0xb1, 0xb3, 0xb5, 0xb9, 0xc0, 0xc1, 0xc2, 0xc3, 0xc4,
    0x4c, 0x4e, 0x5b, 0x61, 0x86, 0x8d, 0xa8, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x5d, 0x66, 0x67,
    0x68, 0x69, 0x79, 0x7a, 0x7b, 0x7c, 0x88, 0x91, 0x92, 0x93, 0x94, 0x95, 0xaa, 0xab, 0xac, 0xad,
    0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xcb, 0xa1, 0xcc, 0xcd, 0xce, 0xcf, 0xd0, 0xd1, 0x56, 0x8f,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf, 0x57, 0x96,
    0xe0, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0x24, 0x25, 0xe7, 0x21, 0x4a, 0x4d, 0x8e, 0x97, 0x98,
    0xe8, 0xe9, 0x26, 0x27, 0x2d, 0x2e, 0xea, 0xeb, 0xb6, 0xb7, 0xec, 0xed, 0xee, 0xef, 0x6c, 0x6d,
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0x4b, 0x63, 0x49, 0x64, 0x62, 0x73, 0x75, 0x76, 0x74, 0x8a, 0x8c,
    0xf5, 0x8b, 0xa5, 0xa7, 0xa6, 0x78, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};

// 0 no value, 1 numbers, 2 texts, 3 the rest (a sort calls this for every
// comparison: a switch, not the value functions).
int Rank(const SqlValue& v) {
  switch (v.type) {
    case kDbTypeNull: return 0;
    case kDbTypeSmallInt:
    case kDbTypeInteger:
    case kDbTypeFloat:
    case kDbTypeDouble: return 1;
    case kDbTypeBytes:
    case kDbTypeText:
    case kDbTypeBlob:
    case kDbTypeLongVarChar:
    case kDbTypeLongVarBinary: return 2;
    default: return 3;
  }
}

double Number(const SqlValue& v) {
  const char* p = v.bytes.data();
  switch (v.type) {
    case kDbTypeSmallInt: {
      int16_t n;
      memcpy(&n, p, 2);
      return n;
    }
    case kDbTypeInteger: {
      int32_t n;
      memcpy(&n, p, 4);
      return n;
    }
    case kDbTypeFloat: {
      float f;
      memcpy(&f, p, 4);
      return f;
    }
    default: {
      double d;
      memcpy(&d, p, 8);
      return d;
    }
  }
}

int Sign(int n) { return n < 0 ? -1 : n > 0 ? 1 : 0; }

int32_t gBudget = kSqlSortBudget;

size_t Bytes(const SqlRow& row) {
  size_t n = 0;
  for (const SqlValue& v : row) n += v.bytes.size();
  return n;
}

class SortedSource : public SqlRowSource {
 public:
  SortedSource(SqlRowSource* source, const std::vector<SqlSortKey>& keys)
      : keys_(keys), budget_((size_t)gBudget) {
    int32_t n = source->ColumnCount();
    for (int32_t i = 0; i < n; i++) names_.push_back(source->ColumnName(i));
  }
  ~SortedSource() override { TempRecordFileDispose(runs_); }

  // Reads every row of the source; false when the run file failed.
  bool Read(SqlRowSource* source) {
    int32_t n = ColumnCount();
    for (bool ok = source->First(); ok; ok = source->Next()) {
      SqlRow row((size_t)n);
      for (int32_t i = 0; i < n; i++) row[i] = source->Value(i);
      size_t bytes = Bytes(row);
      if (!rows_.empty() && held_ + bytes > budget_ && !Merge()) return false;
      held_ += bytes;
      rows_.push_back(std::move(row));
      // Timers, background work and other threads go on during a long read.
      RuntimeBackgroundTask();
    }
    if (runs_ && !rows_.empty() && !Merge()) return false;
    if (!runs_) SortHeld();
    return true;
  }
  int32_t Merges() const { return merges_; }

  bool First() override { return Seek(0); }
  bool Next() override { return Seek(current_ + 1); }
  bool Seek(int32_t n) override {
    current_ = n;
    if (!runs_) return n >= 0 && n < (int32_t)rows_.size();
    if (n < 0 || n >= TempRecordFileCount(runs_)) return false;
    // Reading on from the record before needs no positioning.
    DataFile* in = n == streamAt_ ? runs_->data : TempRecordFileSeek(runs_, n);
    streamAt_ = -1;
    if (!in || !SqlReadRowRecord(in, ColumnCount(), &row_)) {
      row_.clear();
      return false;
    }
    streamAt_ = n + 1;
    return true;
  }
  int32_t ColumnCount() override { return (int32_t)names_.size(); }
  std::string ColumnName(int32_t i) override {
    return i >= 0 && i < ColumnCount() ? names_[i] : std::string();
  }
  SqlValue Value(int32_t i) override {
    const SqlRow* row = runs_ ? &row_ : current_ >= 0 && current_ < (int32_t)rows_.size()
                                            ? &rows_[current_] : nullptr;
    if (!row || i < 0 || i >= (int32_t)row->size()) return SqlValue();
    return (*row)[i];
  }

 private:
  void SortHeld() {
    std::stable_sort(rows_.begin(), rows_.end(), [this](const SqlRow& a, const SqlRow& b) {
      return SqlCompareRows(a, b, keys_) < 0;
    });
  }
  // Sorts the rows held and merges them with the run file into a new one,
  // which replaces it; the rows held are given up. On equal rows the run
  // file's, read earlier, go first.
  bool Merge() {
    SortHeld();
    TempRecordFile* out = TempRecordFileCreate();
    if (!out) return false;
    int32_t left = TempRecordFileCount(runs_);
    DataFile* in = left ? TempRecordFileSeek(runs_, 0) : nullptr;
    SqlRow old;
    bool ok = !left || (in && SqlReadRowRecord(in, ColumnCount(), &old));
    size_t r = 0;
    while (ok && (r < rows_.size() || left > 0)) {
      if (r < rows_.size() && (left == 0 || SqlCompareRows(rows_[r], old, keys_) < 0)) {
        ok = SqlWriteRow(out, rows_[r]);
        SqlRow().swap(rows_[r++]);
      } else {
        ok = SqlWriteRow(out, old) && (--left == 0 || SqlReadRowRecord(in, ColumnCount(), &old));
      }
    }
    if (!ok) {
      TempRecordFileDispose(out);
      return false;
    }
    TempRecordFileDispose(runs_);
    runs_ = out;
    streamAt_ = -1;
    rows_.clear();
    held_ = 0;
    merges_++;
    return true;
  }

  std::vector<std::string> names_;
  std::vector<SqlSortKey> keys_;
  size_t budget_;
  std::vector<SqlRow> rows_;  // held in memory; all of them when runs_ is null
  size_t held_ = 0;           // their bytes of values
  TempRecordFile* runs_ = nullptr;
  int32_t merges_ = 0;
  int32_t current_ = -1;
  SqlRow row_;          // the current row, read from runs_
  int32_t streamAt_ = -1;  // the record at which runs_'s data stream stands
};

}  // namespace

int SqlCompareValues(const SqlValue& a, const SqlValue& b) {
  int ra = Rank(a), rb = Rank(b);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0:
      return 0;
    case 1: {
      double x = Number(a), y = Number(b);
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: {
      // The weights are a permutation of the byte values: the first byte
      // that differs decides by its weight.
      size_t n = std::min(a.bytes.size(), b.bytes.size());
      const uint8_t* x = (const uint8_t*)a.bytes.data();
      const uint8_t* y = (const uint8_t*)b.bytes.data();
      for (size_t i = 0; i < n; i++)
        if (x[i] != y[i]) return kWeights[x[i]] < kWeights[y[i]] ? -1 : 1;
      if (a.bytes.size() != b.bytes.size()) return a.bytes.size() < b.bytes.size() ? -1 : 1;
      return 0;
    }
    default:
      if (a.type != b.type) return a.type < b.type ? -1 : 1;
      return Sign(a.bytes.compare(b.bytes));
  }
}

int SqlCompareRows(const std::vector<SqlValue>& a, const std::vector<SqlValue>& b,
                   const std::vector<SqlSortKey>& keys) {
  for (const SqlSortKey& key : keys) {
    if (key.index < 0 || key.index >= (int32_t)a.size() || key.index >= (int32_t)b.size())
      continue;
    int c = SqlCompareValues(a[key.index], b[key.index]);
    if (c) return key.descending ? -c : c;
  }
  for (size_t i = 0; i < a.size() && i < b.size(); i++)
    if (int c = SqlCompareValues(a[i], b[i])) return c;
  return 0;
}

void SqlSetSortBudget(int32_t bytes) { gBudget = bytes > 0 ? bytes : kSqlSortBudget; }

SqlRowSource* SqlOpenSorted(SqlRowSource* source, const std::vector<SqlSortKey>& keys,
                            SqlError* error, int32_t* merges) {
  SortedSource* sorted = new SortedSource(source, keys);
  bool ok = sorted->Read(source);
  delete source;
  if (merges) *merges = sorted->Merges();
  if (!ok) {
    // The run files go with it.
    delete sorted;
    error->Set(203, "The rows could not be sorted: a temporary file could not be written");
    return nullptr;
  }
  return sorted;
}
