#include "database/sql/SqlSorted.h"

#include <string.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "builtins/text/NumberText.h"
#include "database/sql/SqlRowRecord.h"
#include "database/store/TempRecordFile.h"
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
int Rank(uint8_t type) {
  switch (type) {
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

double Number(const SqlValueRef& v) {
  switch (v.type) {
    case kDbTypeSmallInt: {
      int16_t n;
      memcpy(&n, v.data, 2);
      return n;
    }
    case kDbTypeInteger: {
      int32_t n;
      memcpy(&n, v.data, 4);
      return n;
    }
    case kDbTypeFloat: {
      float f;
      memcpy(&f, v.data, 4);
      return f;
    }
    default: {
      double d;
      memcpy(&d, v.data, 8);
      return d;
    }
  }
}

int CompareBytes(const SqlValueRef& a, const SqlValueRef& b) {
  int c = memcmp(a.data, b.data, std::min(a.size, b.size));
  if (c) return c < 0 ? -1 : 1;
  return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
}

int32_t gBudget = kSqlSortBudget;

// The order of rows: the keys, then all columns; the first valid key
// (first, -1 for none) also gives each row a prefix, a number whose order
// agrees with the rows' wherever two prefixes differ, so that most
// comparisons are one of numbers.
struct RowOrder {
  std::vector<SqlSortKey> keys;
  int32_t columns = 0;
  int32_t first = -1;
  bool firstDescending = false;

  RowOrder(const std::vector<SqlSortKey>& sortKeys, int32_t columnCount)
      : columns(columnCount) {
    for (const SqlSortKey& key : sortKeys)
      if (key.index >= 0 && key.index < columnCount) keys.push_back(key);
    if (!keys.empty()) {
      first = keys[0].index;
      firstDescending = keys[0].descending;
    }
  }

  // The rank in the top byte, then for a text the weights of its first 7
  // bytes, a shorter one padded with the smallest weight; the order of
  // anything else within its rank is left to the comparison.
  uint64_t Prefix(const SqlValueRef& v) const {
    if (first < 0) return 0;
    int rank = Rank(v.type);
    uint64_t prefix = (uint64_t)rank << 56;
    if (rank == 2) {
      const uint8_t* p = (const uint8_t*)v.data;
      size_t n = std::min(v.size, (size_t)7);
      uint32_t high = 0, low = 0;  // bytes 0-2 and 3-6
      for (size_t i = 0; i < n && i < 3; i++) high |= (uint32_t)kWeights[p[i]] << (16 - 8 * i);
      for (size_t i = 3; i < n; i++) low |= (uint32_t)kWeights[p[i]] << (48 - 8 * i);
      prefix |= (uint64_t)high << 32 | low;
    }
    return firstDescending ? ~prefix : prefix;
  }
  uint64_t RecordPrefix(const char* record) const {
    return first < 0 ? 0 : Prefix(SqlRowRecordValue(record, first));
  }

  int Compare(const char* a, const char* b) const {
    for (const SqlSortKey& key : keys) {
      int c = SqlCompareValueRefs(SqlRowRecordValue(a, key.index), SqlRowRecordValue(b, key.index));
      if (c) return key.descending ? -c : c;
    }
    for (int32_t i = 0; i < columns; i++)
      if (int c = SqlCompareValueRefs(SqlRowRecordValue(a, i), SqlRowRecordValue(b, i))) return c;
    return 0;
  }
};

// A row held in memory: its prefix and where its record starts.
struct Held {
  uint64_t prefix;
  uint32_t offset;
};

// Byte b (0 the lowest) of a prefix.
inline uint32_t PrefixByte(uint64_t prefix, int b) {
  return b < 4 ? ((uint32_t)prefix >> (8 * b)) & 255 : ((uint32_t)(prefix >> 32) >> (8 * (b - 4))) & 255;
}

// The records of the rows held, back to back.
class Arena {
 public:
  // Room for n more bytes at the end; the bytes before may move.
  char* Grow(size_t n) {
    if (n > capacity_ - size_) {
      size_t capacity = std::max(capacity_ * 2, size_ + n + 4096);
      std::unique_ptr<char[]> bytes(new char[capacity]);
      if (size_) memcpy(bytes.get(), bytes_.get(), size_);
      bytes_ = std::move(bytes);
      capacity_ = capacity;
    }
    char* at = bytes_.get() + size_;
    size_ += n;
    return at;
  }
  // Drops the first n bytes.
  void Drop(size_t n) {
    memmove(bytes_.get(), bytes_.get() + n, size_ - n);
    size_ -= n;
  }
  char* data() const { return bytes_.get(); }
  size_t size() const { return size_; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// A run on disk, read a block at a time, and its current record.
struct Run {
  int64_t next;   // the first byte of the run not yet read
  int64_t end;    // the byte after the run
  std::string block;  // bytes read, from the current record on
  size_t at = 0;      // the current record's place in block
  int32_t size = 0;   // its bytes, head included; 0 before the first
  int64_t offset;     // its place in the data file
  uint64_t prefix = 0;
  const char* Record() const { return block.data() + at; }
};

class SortedSource : public SqlRowSource {
 public:
  SortedSource(SqlRowSource* source, const std::vector<SqlSortKey>& keys)
      : order_(keys, source->ColumnCount()), budget_((size_t)gBudget) {
    int32_t n = source->ColumnCount();
    for (int32_t i = 0; i < n; i++) names_.push_back(source->ColumnName(i));
    columns_ = n;
  }
  ~SortedSource() override { TempRecordFileDispose(file_); }

  // Reads every row of the source; false when the run file failed.
  bool Read(SqlRowSource* source) {
    int32_t n = ColumnCount();
    SqlValue scratch;
    uint32_t rows = 0;
    for (bool ok = source->First(); ok; ok = source->Next()) {
      // The row goes after the rows held, packed as its record.
      size_t start = arena_.size();
      arena_.Grow(kSqlRowRecordHead);
      size_t bytes = 0;
      uint64_t prefix = 0;
      for (int32_t i = 0; i < n; i++) {
        // Straight from where the source holds the value into the record.
        SqlValueRef v = source->ValueRef(i, &scratch);
        bytes += v.size;
        if (i == order_.first) prefix = order_.Prefix(v);
        SqlPutRecordValue(arena_.Grow(kSqlRowRecordColumnHead + v.size), v);
        if (v.held) source->ReleaseValueRef();
      }
      size_t rest = arena_.size() - start - kSqlRowRecordHead;
      if (rest > (size_t)(INT32_MAX - kSqlRowRecordHead)) return false;
      SqlPutRecordHead(arena_.data() + start, (int32_t)rest);
      if (!held_.empty() && heldBytes_ + bytes > budget_) {
        // The rows before it make a run; it starts the next.
        if (!Spill(start)) return false;
        arena_.Drop(start);
        start = 0;
      }
      heldBytes_ += bytes;
      held_.push_back(Held{prefix, (uint32_t)start});
      // Timers, background work and other threads go on during a long read
      // (asked every few rows: each asking reads the clock).
      if ((++rows & 63) == 0) RuntimeBackgroundTask();
    }
    if (!file_) {
      SortHeld();
      return true;
    }
    return (held_.empty() || Spill(arena_.size())) && StartMerge();
  }
  int32_t Merges() const { return (int32_t)runs_.size(); }

  bool First() override { return Seek(0); }
  bool Next() override {
    // Reading on through the merge is the common move: the next row served.
    if (file_ && position_ + 1 == served_ && position_ >= 0) {
      position_++;
      current_ = nullptr;
      return Serve();
    }
    return Seek(position_ + 1);
  }
  bool Seek(int32_t n) override {
    position_ = n;
    current_ = nullptr;
    if (n < 0) return false;
    if (!file_) {
      if (n >= (int32_t)held_.size()) return false;
      current_ = arena_.data() + held_[n].offset;
      return true;
    }
    if (n < served_) return n == served_ - 1 && pending_ >= 0 ? Take(pending_) : ReadServed(n);
    while (served_ <= n)
      if (!Serve()) return false;
    return true;
  }
  // Asked for every value served: a number kept, not the names' count.
  int32_t ColumnCount() override { return columns_; }
  std::string ColumnName(int32_t i) override {
    return i >= 0 && i < ColumnCount() ? names_[i] : std::string();
  }
  SqlValue Value(int32_t i) override {
    if (!current_ || i < 0 || i >= ColumnCount()) return SqlValue();
    return SqlValueFromRef(SqlRowRecordValue(current_, i));
  }
  SqlValueRef ValueRef(int32_t i, SqlValue*) override {
    if (!current_ || i < 0 || i >= ColumnCount()) return SqlValueRef();
    return SqlRowRecordValue(current_, i);
  }

 private:
  bool Before(const Held& a, const Held& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int c = order_.Compare(arena_.data() + a.offset, arena_.data() + b.offset);
    // Rows equal in every column keep the order they came in.
    return c ? c < 0 : a.offset < b.offset;
  }
  // By the prefixes first, a byte at a time from the lowest (a pass for
  // each byte in which they differ; each pass keeps the order of the one
  // before), then rows of equal prefixes by the comparison.
  void SortHeld() {
    size_t n = held_.size();
    auto before = [this](const Held& a, const Held& b) { return Before(a, b); };
    if (n < 64) {
      std::sort(held_.begin(), held_.end(), before);
      return;
    }
    std::vector<uint32_t> counts(8 * 256);
    for (const Held& h : held_)
      for (int b = 0; b < 8; b++) counts[256 * b + PrefixByte(h.prefix, b)]++;
    std::vector<Held> other(n);
    Held* from = held_.data();
    Held* to = other.data();
    for (int b = 0; b < 8; b++) {
      uint32_t* count = &counts[256 * b];
      if (count[PrefixByte(from[0].prefix, b)] == n) continue;
      uint32_t sum = 0;
      for (int k = 0; k < 256; k++) {
        uint32_t c = count[k];
        count[k] = sum;
        sum += c;
      }
      for (size_t i = 0; i < n; i++) to[count[PrefixByte(from[i].prefix, b)]++] = from[i];
      std::swap(from, to);
    }
    if (from != held_.data()) std::copy(from, from + n, held_.data());
    for (size_t i = 0; i < n;) {
      size_t j = i + 1;
      while (j < n && held_[j].prefix == held_[i].prefix) j++;
      if (j - i > 1) std::sort(held_.begin() + i, held_.begin() + j, before);
      i = j;
    }
  }

  // Sorts the rows held, whose records end at end in the arena, and
  // appends them to the data file as a new run; they are given up.
  bool Spill(size_t end) {
    if (!file_ && !(file_ = TempRecordFileCreate())) return false;
    SortHeld();
    std::string block;
    int64_t start = -1;
    const size_t kBlock = 65536;
    for (size_t i = 0; i < held_.size(); i++) {
      const char* record = arena_.data() + held_[i].offset;
      block.append(record, (size_t)(kSqlRowRecordHead + SqlRowRecordRest(record)));
      if (block.size() >= kBlock || i + 1 == held_.size()) {
        int64_t at = TempRecordFileAppendBytes(file_, block.data(), (int32_t)block.size());
        if (at < 0) return false;
        if (start < 0) start = at;
        block.clear();
      }
    }
    Run run;
    run.next = run.offset = start;
    run.end = start + (int64_t)end;
    runs_.push_back(std::move(run));
    held_.clear();
    heldBytes_ = 0;
    return true;
  }

  // Makes the run's next record current; false at its end or when it
  // cannot be read (failed_).
  bool Advance(Run* run) {
    run->offset += run->size;
    run->at += (size_t)run->size;
    run->size = 0;
    if (run->offset >= run->end) return false;
    if (!Fill(run, kSqlRowRecordHead)) return false;
    int32_t rest = SqlRowRecordRest(run->Record());
    if (rest < 0 || rest > run->end - run->offset - kSqlRowRecordHead ||
        !Fill(run, (size_t)(kSqlRowRecordHead + rest)) ||
        !SqlCheckRowRecord(run->Record(), kSqlRowRecordHead + rest, ColumnCount())) {
      failed_ = true;
      return false;
    }
    run->size = kSqlRowRecordHead + rest;
    run->prefix = order_.RecordPrefix(run->Record());
    return true;
  }
  // Reads on until the run's block holds n bytes from its current record.
  bool Fill(Run* run, size_t n) {
    size_t have = run->block.size() - run->at;
    if (have >= n) return true;
    run->block.erase(0, run->at);
    run->at = 0;
    size_t want = std::min(std::max(n - have, blockSize_), (size_t)(run->end - run->next));
    if (have + want < n) {
      failed_ = true;
      return false;
    }
    run->block.resize(have + want);
    if (!TempRecordFileReadAt(file_, run->next, &run->block[have], (int32_t)want)) {
      failed_ = true;
      return false;
    }
    run->next += (int64_t)want;
    return true;
  }

  // Whether run a's record goes after run b's (the heap's order: its top
  // is the record that goes first); of equal rows the earlier run's first.
  bool After(int32_t a, int32_t b) const {
    const Run& x = runs_[a];
    const Run& y = runs_[b];
    if (x.prefix != y.prefix) return x.prefix > y.prefix;
    int c = order_.Compare(x.Record(), y.Record());
    return c ? c > 0 : a > b;
  }
  bool StartMerge() {
    // A block for each run out of the budget, between 4 and 64 KB.
    blockSize_ = std::min(std::max(budget_ / runs_.size(), (size_t)4096), (size_t)65536);
    for (int32_t r = 0; r < (int32_t)runs_.size(); r++)
      if (Advance(&runs_[r])) heap_.push_back(r);
    if (failed_) return false;
    for (size_t i = heap_.size() / 2; i-- > 0;) SiftDown(i);
    return true;
  }
  // Moves the run at place i of the heap down to where it belongs.
  void SiftDown(size_t i) {
    size_t n = heap_.size();
    int32_t r = heap_[i];
    for (;;) {
      size_t child = 2 * i + 1;
      if (child >= n) break;
      if (child + 1 < n && After(heap_[child], heap_[child + 1])) child++;
      if (!After(r, heap_[child])) break;
      heap_[i] = heap_[child];
      i = child;
    }
    heap_[i] = r;
  }
  // The next row of the merge, numbered in the data file.
  bool Serve() {
    if (pending_ >= 0) {
      pending_ = -1;
      // The run served last stands on top: its next record takes its place.
      if (!Advance(&runs_[heap_[0]])) {
        if (failed_) return false;
        heap_[0] = heap_.back();
        heap_.pop_back();
      }
      if (!heap_.empty()) SiftDown(0);
    }
    if (heap_.empty()) return false;
    int32_t r = heap_[0];
    if (!TempRecordFileAddRecord(file_, (int32_t)runs_[r].offset)) {
      failed_ = true;
      return false;
    }
    served_++;
    pending_ = r;
    return Take(r);
  }
  bool Take(int32_t r) {
    current_ = runs_[r].Record();
    return true;
  }
  // A row served before, read back where the numbering says it lies.
  bool ReadServed(int32_t n) {
    DataFile* in = TempRecordFileSeek(file_, n);
    char head[kSqlRowRecordHead];
    int32_t actual = 0;
    if (!in || !in->Read(head, kSqlRowRecordHead, &actual) || actual != kSqlRowRecordHead)
      return false;
    int32_t rest = SqlRowRecordRest(head);
    if (rest < 0) return false;
    row_.assign(head, (size_t)kSqlRowRecordHead);
    row_.resize((size_t)(kSqlRowRecordHead + rest));
    if (rest && (!in->Read(&row_[kSqlRowRecordHead], rest, &actual) || actual != rest)) return false;
    if (!SqlCheckRowRecord(row_.data(), (int32_t)row_.size(), ColumnCount())) return false;
    current_ = row_.data();
    return true;
  }

  std::vector<std::string> names_;
  int32_t columns_ = 0;
  RowOrder order_;
  size_t budget_;
  Arena arena_;             // the records of the rows held
  std::vector<Held> held_;  // all rows, sorted, when nothing was spilled
  size_t heldBytes_ = 0;    // their bytes of values
  TempRecordFile* file_ = nullptr;  // the runs; numbered in the merged order
  std::vector<Run> runs_;
  size_t blockSize_ = 65536;
  std::vector<int32_t> heap_;  // the runs with a record, first to go on top
  int32_t pending_ = -1;       // the run whose record was served last
  int32_t served_ = 0;         // rows the merge gave so far
  bool failed_ = false;
  int32_t position_ = -1;
  const char* current_ = nullptr;  // the current row's record
  std::string row_;                // a row served before, read back
};

SqlValueRef Ref(const SqlValue& v) {
  SqlValueRef ref;
  ref.type = v.type;
  ref.data = v.bytes.data();
  ref.size = v.bytes.size();
  return ref;
}

}  // namespace

int SqlCompareValueRefs(const SqlValueRef& a, const SqlValueRef& b) {
  int ra = Rank(a.type), rb = Rank(b.type);
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0:
      return 0;
    case 1: {
      // No number (NaN) goes before all others, so that the order stays
      // one a sort can rely on.
      double x = Number(a), y = Number(b);
      bool nx = std::isnan(x), ny = std::isnan(y);
      if (nx || ny) return nx == ny ? 0 : nx ? -1 : 1;
      return x < y ? -1 : x > y ? 1 : 0;
    }
    case 2: {
      // The weights are a permutation of the byte values: the first byte
      // that differs decides by its weight.
      size_t n = std::min(a.size, b.size);
      const uint8_t* x = (const uint8_t*)a.data;
      const uint8_t* y = (const uint8_t*)b.data;
      for (size_t i = 0; i < n; i++)
        if (x[i] != y[i]) return kWeights[x[i]] < kWeights[y[i]] ? -1 : 1;
      return a.size == b.size ? 0 : a.size < b.size ? -1 : 1;
    }
    default:
      if (a.type != b.type) return a.type < b.type ? -1 : 1;
      return CompareBytes(a, b);
  }
}

int SqlCompareValues(const SqlValue& a, const SqlValue& b) {
  return SqlCompareValueRefs(Ref(a), Ref(b));
}

void SqlValueIdentity(const SqlValueRef& v, std::string* identity) {
  int rank = Rank(v.type);
  identity->assign(1, (char)rank);
  switch (rank) {
    case 0: return;
    case 1: {
      // Every NaN is the rank alone; -0 is 0.
      double x = Number(v);
      if (std::isnan(x)) return;
      if (x == 0) x = 0;
      identity->append((const char*)&x, sizeof x);
      return;
    }
    case 2: identity->append(v.data, v.size); return;
    default:
      identity->push_back((char)v.type);
      identity->append(v.data, v.size);
      return;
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

int32_t SqlSortBudget() { return gBudget; }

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
