// The database mutation test: damaged copies of a database written through
// the built-in engine with known rows, one kind of damage per copy. Each is
// read through the engine, every table with every value and BLOB, and what
// it answers is compared with the rows written; then it is used (walked by
// every reader of the store, rows added, deleted and updated through the
// engine, rolled back and committed, the file closed, opened and read
// again) in a child process of its own with a time limit. It fails when a
// child ends by a signal, exits with anything but 0, or runs past its
// limit (a damaged file must open and work, or give errors), and when a
// copy with block-level damage answers a row never written, an emptied
// BLOB or a row of nulls without an error. It prints what each kind of
// damage led to.
//
//   database_mutants --seed S [--count N] [--seconds T] [--jobs J]
//                    [--time-limit L] [--only I]
//
// Mutant i of a seed is always the same; a failure names its seed and index
// and keeps the damaged file in /tmp, and --only I runs it alone (and shows
// its first wrong answer).
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <string>

#include "ChildPool.h"
#include "DatabaseSample.h"
#include "JournalMutants.h"
#include "database/StoreSamples.h"
#include "database/builtin/Records.h"
#include "database/builtin/Schema.h"
#include "database/builtin/TableCursor.h"

using namespace dbtest;

namespace {

struct Options {
  uint64_t seed = 1;
  long count = 1000;
  long seconds = 0;  // a budget: no mutant starts after it
  long only = -1;
  unsigned jobs = 4;
  unsigned timeLimit = 20;
};

const uint32_t kLongs[] = {0,          1,          2,          3,          0x7FFFFFFF, 0xFFFFFFFF,
                           0x80000000, 8174,       8175,       0xFFFF,     0x41000000, 0xBEEF0002,
                           0xBEEF0003, 0x0001BEEF, 0x00FFFFFF, 0x01000000};
const uint16_t kShorts[] = {0, 1, 5, 6, 9, 10, 11, 12, 17, 18, 19, 8174, 8175, 0xFFFF, 0x8000};

// The kinds of damage. Each mutant has one kind (its index modulo their
// number) in one to three places. The block-level kinds must never lead
// the engine to answer a row never written, an emptied BLOB or a row of
// nulls without an error: a block or its head in the wrong place is
// visible by its tag, owner and position. Bits flipped inside values
// cannot be told from data (the file has no checksums): they are counted
// apart.
enum Kind {
  kFlipsAnywhere,
  kCutShort,
  kHeaderField,
  kBlockHeadField,
  kUsedCount,
  kRecordLength,
  kRecordStatus,
  kRecordNumber,
  kEntryHead,
  kLengthWord,
  kIndexToItself,
  kCopiedBlock,
  kSwappedBlocks,
  kZeroedBlock,
  kZeroedHead,
  kOwnerEdit,
  kTagEdit,
  kValueFlips,
  kNextRecordId,
  kSharedRoot,
  // A file killed in a transaction whose blocks went out early, beside a
  // journal (JournalMutants.h).
  kOwnJournal,
  kForeignJournal,
  kOtherStateJournal,
  kKindCount
};

const char* const kKindNames[kKindCount] = {
    "bytes flipped anywhere", "file cut short",        "header field",
    "block head field",       "used count",            "record length",
    "record status or stamp", "record's block or id",  "entry type or name length",
    "length word",            "index to its own block", "copied blocks",
    "swapped blocks",         "zeroed blocks",         "zeroed heads",
    "owner edits",            "tag edits",             "bits flipped in values",
    "next record id",         "directory roots shared",
    "killed, its own journal", "another file's journal", "another state's journal"};

bool BlockLevel(int kind) { return kind >= kCopiedBlock && kind <= kTagEdit; }
// Kinds whose reading after the changes must not answer wrong rows without
// an error either: a record id handed out twice shows only then.
bool IdLevel(int kind) { return kind == kNextRecordId || kind == kSharedRoot; }
bool MustAnswerRight(int kind) { return BlockLevel(kind) || IdLevel(kind); }
// A journal that is not the file's must be refused, and the file's own must
// repair it: either way nothing wrong is ever answered, rows lost and
// deleted rows back included.
bool JournalKind(int kind) { return kind >= kOwnJournal && kind <= kOtherStateJournal; }

class Mutator {
 public:
  Mutator(uint64_t seed, long index)
      : mKind((int)(index % kKindCount)), mRandom(seed * 0x100000001B3ull + (uint64_t)index) {}

  int Kind() const { return mKind; }
  uint32_t Below(uint32_t n) { return n ? (uint32_t)(mRandom() % n) : 0; }

  std::string Mutate(std::string bytes) {
    int steps = 1 + (int)Below(3);
    for (int i = 0; i < steps; ++i) Step(&bytes);
    return bytes;
  }

 private:
  uint32_t SomeLong(uint32_t blocks) {
    switch (Below(3)) {
      case 0: return kLongs[Below(sizeof kLongs / sizeof *kLongs)];
      case 1: return Below(blocks + 2);  // a block number, or just past the file
      default: return (uint32_t)mRandom();
    }
  }
  uint16_t SomeShort() {
    return Below(2) ? kShorts[Below(sizeof kShorts / sizeof *kShorts)] : (uint16_t)mRandom();
  }
  void Put32(std::string* b, size_t at, uint32_t v) {
    if (at + 4 <= b->size()) qndb::Store32((uint8_t*)&(*b)[at], v);
  }
  void Put16(std::string* b, size_t at, uint16_t v) {
    if (at + 2 <= b->size()) qndb::Store16((uint8_t*)&(*b)[at], v);
  }
  static size_t At(uint32_t n) { return 64 + (size_t)n * 8192; }
  static uint32_t TagOf(const std::string& b, uint32_t n) {
    return qndb::Load32((const uint8_t*)b.data() + At(n));
  }
  // The offsets in the data of block n at which its records start.
  std::vector<uint32_t> Records(const std::string& b, uint32_t n) {
    const uint8_t* data = (const uint8_t*)b.data() + At(n) + 18;
    uint32_t used = qndb::BlockUsed(data - 18);
    std::vector<uint32_t> starts;
    if (used > 8174) return starts;
    for (uint32_t at = 0; at + 6 <= used && starts.size() < 1000;) {
      starts.push_back(at);
      uint32_t length = qndb::RecordLength(data + at);
      if (length < 6) break;
      at += length;
    }
    return starts;
  }
  // The offset of a record in block n's data: the k-th, or the end.
  size_t RecordAt(const std::string& b, uint32_t n) {
    std::vector<uint32_t> starts = Records(b, n);
    return At(n) + 18 + (starts.empty() ? 0 : starts[Below((uint32_t)starts.size())]);
  }
  // Another block than n, at times one of the same tag.
  uint32_t Other(const std::string& b, uint32_t blocks, uint32_t n) {
    uint32_t other = Below(blocks);
    for (int tries = 0; Below(3) && tries < 20 && (other == n || TagOf(b, other) != TagOf(b, n));
         tries++)
      other = Below(blocks);
    return other;
  }
  // The file offsets of the value bytes of a row's entries (texts and
  // byte strings: after their length word).
  std::vector<size_t> ValueBytes(const std::string& b, size_t record) {
    std::vector<size_t> at;
    const uint8_t* r = (const uint8_t*)b.data() + record;
    uint32_t length = qndb::RecordLength(r);
    if (record + length > b.size()) return at;
    qndb::RowReader reader(r, length);
    qndb::ColumnEntry e;
    while (reader.Next(&e))
      for (uint32_t k = 0; k < e.length; k++) at.push_back((size_t)(e.value - r) + record + k);
    return at;
  }

  // The offsets of the live directory records of every directory block.
  std::vector<size_t> DirectoryRecords(const std::string& b, uint32_t blocks) {
    std::vector<size_t> at;
    for (uint32_t n = 0; n < blocks; n++) {
      if (TagOf(b, n) != 0xBEEF0002) continue;
      for (uint32_t r : Records(b, n))
        if (b[At(n) + 18 + r + 2] == 'A') at.push_back(At(n) + 18 + r);
    }
    return at;
  }

  void Step(std::string* bytes) {
    uint32_t blocks = bytes->size() > 64 ? (uint32_t)((bytes->size() - 64) / 8192) : 0;
    if (blocks == 0) {
      if (!bytes->empty()) (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
      return;
    }
    uint32_t n = Below(blocks);
    size_t block = At(n);
    size_t record = RecordAt(*bytes, n);
    switch (mKind) {
      case kFlipsAnywhere:
        for (uint32_t k = 1 + Below(8); k > 0; --k)
          (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
        break;
      case kCutShort: bytes->resize(Below((uint32_t)bytes->size())); break;
      case kHeaderField:  // at times an unfinished transaction to repair
        if (Below(2)) {
          Put32(bytes, 12, 1);
          Put32(bytes, 8, Below(2) ? qndb::Load32((const uint8_t*)bytes->data() + block + 8)
                                   : SomeLong(blocks));
        } else {
          Put32(bytes, 4 * Below(6), SomeLong(blocks));
        }
        break;
      case kBlockHeadField: Put32(bytes, block + 4 * Below(4), SomeLong(blocks)); break;
      case kUsedCount: Put16(bytes, block + 16, SomeShort()); break;
      case kRecordLength: Put16(bytes, record, SomeShort()); break;
      case kRecordStatus:
        if (Below(2)) (*bytes)[record + 2] = "ADX\0"[Below(4)];
        else Put32(bytes, record + 2, SomeLong(blocks));
        break;
      case kRecordNumber:  // an index child, a directory root, or a record id
        Put32(bytes, record + (Below(2) ? 8 : 10), SomeLong(blocks));
        break;
      case kEntryHead:  // a name length or a column entry's type
        if (Below(2)) Put32(bytes, record + 14, SomeLong(blocks));
        else (*bytes)[record + 11] = (char)Below(20);
        break;
      case kLengthWord: Put32(bytes, record + 12 + Below(8), SomeLong(blocks)); break;
      case kIndexToItself: Put32(bytes, record + 8, Below(2) ? n : Below(blocks)); break;
      case kCopiedBlock: {
        uint32_t from = Other(*bytes, blocks, n);
        bytes->replace(block, 8192, bytes->substr(At(from), 8192));
        break;
      }
      case kSwappedBlocks: {
        uint32_t other = Other(*bytes, blocks, n);
        std::string a = bytes->substr(block, 8192);
        bytes->replace(block, 8192, bytes->substr(At(other), 8192));
        bytes->replace(At(other), 8192, a);
        break;
      }
      case kZeroedBlock: bytes->replace(block, 8192, std::string(8192, '\0')); break;
      case kZeroedHead: bytes->replace(block, 18, std::string(18, '\0')); break;
      case kOwnerEdit: {
        uint32_t other = Other(*bytes, blocks, n);
        switch (Below(4)) {
          case 0: Put32(bytes, block + 4, qndb::Load32((const uint8_t*)bytes->data() + At(other) + 4)); break;
          case 1: Put32(bytes, block + 4, other); break;
          case 2: Put32(bytes, block + 4, n); break;
          default: Put32(bytes, block + 4, SomeLong(blocks)); break;
        }
        break;
      }
      case kTagEdit: {
        static const uint32_t kTags[] = {0xBEEF0002, 0xBEEF0003, 0x0001BEEF};
        Put32(bytes, block, Below(4) ? kTags[Below(3)] : SomeLong(blocks));
        break;
      }
      case kNextRecordId: {
        // Small ids (in use since the file was new), the ends of the range,
        // and ids just below the next one or anywhere below it.
        static const uint32_t kEnds[] = {0, 0xFFFFFFFF, 0xFFFFFFFE, 0x80000000};
        uint32_t next = qndb::Load32((const uint8_t*)bytes->data() + 16);
        switch (Below(4)) {
          case 0: Put32(bytes, 16, 1 + Below(100)); break;
          case 1: Put32(bytes, 16, kEnds[Below(4)]); break;
          case 2:
            Put32(bytes, 16, next > 1 ? next - 1 - Below(std::min<uint32_t>(next - 1, 64)) : 0);
            break;
          default: Put32(bytes, 16, Below(next + 1)); break;
        }
        break;
      }
      case kSharedRoot: {
        // One table's directory record names another table's tree.
        std::vector<size_t> records = DirectoryRecords(*bytes, blocks);
        if (records.size() < 2) break;
        size_t from = records[Below((uint32_t)records.size())], to = from;
        while (to == from) to = records[Below((uint32_t)records.size())];
        Put32(bytes, to + 10, qndb::Load32((const uint8_t*)bytes->data() + from + 10));
        break;
      }
      case kValueFlips: {
        // A row of a row block (another block when this one holds none).
        for (int tries = 0; tries < 50 && TagOf(*bytes, n) != 0xBEEF0003; tries++) {
          n = Below(blocks);
          record = RecordAt(*bytes, n);
        }
        std::vector<size_t> at = ValueBytes(*bytes, record);
        if (!at.empty()) (*bytes)[at[Below((uint32_t)at.size())]] ^= (char)(1 << Below(8));
        break;
      }
    }
  }

  int mKind;
  std::mt19937_64 mRandom;
};

// How a child ended, as its exit status.
enum { kOpenedWhole = 0, kFoundDamage = 10, kRefused = 11, kRefusedSilently = 3, kNoFolder = 4 };

// What the child's reading through the engine answered, sent to the
// parent through a pipe.
struct Verdict {
  int32_t opened = 0;
  int32_t error = 0;
  int32_t neverWritten = 0, emptiedBlobs = 0, allNull = 0, deletedBack = 0, lost = 0;
  // The reading after the changes: rows never written, emptied BLOBs and
  // rows of nulls answered while neither the changes nor the reading
  // reported an error.
  int32_t wrongAfterChanges = 0;
  char firstWrong[256] = {};
};

// The columns an added or updated row of each sample table fills.
const std::map<std::string, std::vector<std::pair<const char*, const char*>>>& AddedRows() {
  static const std::map<std::string, std::vector<std::pair<const char*, const char*>>> rows = {
      {"people", {{"name", "added"}, {"id", "7"}, {"photo", "new bytes"}}},
      {"numbers", {{"n", "7"}, {"f", "0.5"}, {"at", "1:2:3"}}},
      {"log", {{"line", "added"}, {"data", "more bytes"}}},
      {"notes", {{"id", "99999"}, {"body", "added"}}}};
  return rows;
}

// The first error the engine reported, in *error.
void Note(qndbEngine* engine, int32_t* error) {
  if (!*error && engine->errorCode) *error = engine->errorCode;
}

void AddThroughEngine(qndbEngine* engine, const std::string& table, int32_t* error) {
  std::deque<qndbColumnValue> values;
  for (const auto& v : AddedRows().at(table))
    values.push_back({nullptr, string(v.first), string(v.second)});
  for (size_t i = 0; i + 1 < values.size(); i++) values[i].next = &values[i + 1];
  QndbBeginCall(engine);
  QndbAddRecord(engine, string(table.c_str()), &values.front());
  Note(engine, error);
}

// Changes every table through the engine: a row added, rows of a walk
// deleted and updated (some values do not parse for their column), rolled
// back, then a row added and committed. Answers the first error the
// engine reported after the rollback (before it, refusals are expected).
int32_t ChangeThroughEngine(qndbEngine* engine, const dbmutant::Sample& sample) {
  int32_t before = 0, error = 0;
  for (const auto& table : sample.live) {
    AddThroughEngine(engine, table.first, &before);
    QndbBeginCall(engine);
    string star("*");
    ColumnNameNode all = {nullptr, star.Storage()};
    qndbTableCursor* c = QndbOpenTableCursor(engine, string(table.first.c_str()), &all, nullptr);
    for (int i = 0; c && i < 40 && QndbCursorMoveNext(c); ++i) {
      if (i % 5 == 1) QndbCursorDeleteRecord(c);
      if (i % 7 == 2 && QndbCursorColumnCount(c) > 0) {
        string value(std::to_string(i).c_str());
        PendingEdit edit = {nullptr, i % QndbCursorColumnCount(c), value.Storage()};
        QndbCursorUpdateRow(c, &edit);
      }
    }
    QndbCursorClose(c);
  }
  QndbBeginCall(engine);
  QndbRollback(engine);
  Note(engine, &error);
  AddThroughEngine(engine, "log", &error);
  QndbBeginCall(engine);
  QndbCommit(engine);
  Note(engine, &error);
  return error;
}

// Uses a damaged file as an application would: reads it through the
// engine and compares what it answers with the sample (the verdict), walks
// it with every reader of the store, changes it through the engine, and
// opens and reads it again. Everything may fail; nothing may fault or
// hang.
int Exercise(const std::string& path, const dbmutant::Sample& sample,
             const dbmutant::Sample& changed, Verdict* verdict) {
  dbmutant::Reading reading = dbmutant::ReadThroughEngine(path, sample);
  verdict->opened = reading.opened;
  verdict->error = reading.opened ? reading.error : reading.openError;
  verdict->neverWritten = (int32_t)reading.neverWritten;
  verdict->emptiedBlobs = (int32_t)reading.emptiedBlobs;
  verdict->allNull = (int32_t)reading.allNull;
  verdict->deletedBack = (int32_t)reading.deletedBack;
  verdict->lost = (int32_t)reading.lost;
  snprintf(verdict->firstWrong, sizeof verdict->firstWrong, "%s", reading.firstWrong.c_str());

  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) return error.code ? kRefused : kRefusedSilently;  // a refusal must say why
  bool failed;
  WalkDatabase(file, &failed);
  CloseDatabaseFile(file);
  int outcome = failed || reading.error ? kFoundDamage : kOpenedWhole;
  qndbEngine* engine = OpenBuiltinDatabase(string(path.c_str()), &error);
  if (!engine) return error.code ? outcome : kRefusedSilently;
  int32_t changeError = ChangeThroughEngine(engine, sample);
  if (!CloseBuiltinEngine(engine, &error) && !changeError) changeError = error.code;
  dbmutant::Reading after = dbmutant::ReadThroughEngine(path, changed);
  if (!changeError && after.opened && !after.error && after.Wrong()) {
    verdict->wrongAfterChanges = 1;
    snprintf(verdict->firstWrong, sizeof verdict->firstWrong, "after the changes, %s",
             after.firstWrong.c_str());
  }
  file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) return outcome;
  WalkDatabase(file, &failed);
  CloseDatabaseFile(file);
  return outcome;
}

void RunChild(const std::string& bytes, const std::string& journal,
              const dbmutant::Sample& sample, const dbmutant::Sample& changed,
              int verdictPipe) {
  // Reports of the damage found go nowhere.
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  // A memory file system, where there is one, makes the syncs of commits
  // cheap.
  char folder[64];
  snprintf(folder, sizeof folder, "%s/qn-dbmutant-%d-XXXXXX",
           access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp", (int)getpid());
  if (!mkdtemp(folder)) _exit(kNoFolder);
  std::string path = std::string(folder) + "/m.db";
  if (!WriteFileBytes(path, bytes)) _exit(kNoFolder);
  if (!journal.empty() && !WriteFileBytes(path + "-journal", journal)) _exit(kNoFolder);
  Verdict verdict;
  int outcome = Exercise(path, sample, changed, &verdict);
  // Well below the pipe's buffer: the write does not wait for the parent.
  if (write(verdictPipe, &verdict, sizeof verdict) != (ssize_t)sizeof verdict) _exit(kNoFolder);
  unlink(path.c_str());
  unlink((path + "-journal").c_str());
  rmdir(folder);
  _exit(outcome);
}

bool ParseOptions(int argc, char** argv, Options* o) {
  if (argc < 2) return false;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--seed") o->seed = strtoull(v, nullptr, 0);
    else if (a == "--count") o->count = strtol(v, nullptr, 0);
    else if (a == "--seconds") o->seconds = strtol(v, nullptr, 0);
    else if (a == "--only") o->only = strtol(v, nullptr, 0);
    else if (a == "--jobs") o->jobs = (unsigned)strtoul(v, nullptr, 0);
    else if (a == "--time-limit") o->timeLimit = (unsigned)strtoul(v, nullptr, 0);
    else return false;
  }
  return o->jobs > 0 && o->timeLimit > 0;
}

struct Running {
  long index;
  int kind;
  std::string bytes;
  std::string journal;
  int verdictPipe;  // the read end
};

// The outcomes of one kind of damage, in cases (damaged files).
struct KindCounts {
  long files = 0, refused = 0, damageFound = 0, whole = 0;
  long neverWritten = 0, emptiedBlobs = 0, allNull = 0, deletedBack = 0, lost = 0;
  long wrong = 0;  // any of the first three
  long wrongAfterChanges = 0;
};

class MutationRun {
 public:
  MutationRun(const Options& o, const std::string& bytes, const dbmutant::Sample& sample,
              const dbmutant::Sample& changed, const dbmutant::JournalCases& journals)
      : mOptions(o), mBytes(bytes), mSample(sample), mChanged(changed), mJournals(journals) {}

  int Run() {
    double deadline = mOptions.seconds ? MonotonicSeconds() + mOptions.seconds : 0;
    long first = mOptions.only >= 0 ? mOptions.only : 0;
    long last = mOptions.only >= 0 ? mOptions.only + 1 : mOptions.count;
    for (long i = first; i < last && (!deadline || MonotonicSeconds() < deadline); i++) {
      while (mRunning.Size() >= mOptions.jobs) Reap();
      Mutator mutator(mOptions.seed, i);
      std::string bytes, journal;
      if (JournalKind(mutator.Kind())) JournalMutant(mutator.Kind(), i, &bytes, &journal);
      else bytes = mutator.Mutate(mBytes);
      int pipeEnds[2];
      if (pipe(pipeEnds) != 0) {
        perror("pipe");
        return 2;
      }
      fflush(stdout);
      pid_t pid = ForkChild();
      if (pid < 0) {
        perror("fork");
        return 2;
      }
      if (pid == 0) {
        close(pipeEnds[0]);
        RunChild(bytes, journal, mSample, mChanged, pipeEnds[1]);
      }
      close(pipeEnds[1]);
      mRunning.Add(pid, {i, mutator.Kind(), bytes, journal, pipeEnds[0]});
      mStarted++;
    }
    while (!mRunning.Empty()) Reap();
    printf("%ld damaged database files (seed %llu): %ld refused with an error, %ld opened "
           "and found damaged, %ld opened and worked whole; %ld failures\n",
           mStarted, (unsigned long long)mOptions.seed, mOutcomes[kRefused],
           mOutcomes[kFoundDamage], mOutcomes[kOpenedWhole], mFailures);
    PrintKinds();
    return mFailures ? 1 : 0;
  }

 private:
  void PrintKinds() {
    printf("\nCases by kind of damage (read through the engine; the columns after \"whole\" "
           "count files\nwhose reading answered so while the engine reported no error; "
           "\"after\": wrong rows read\nafter the changes, with no error from them either):\n");
    printf("%-26s %6s %7s %7s %6s | %7s %7s %7s | %7s %6s | %5s\n", "kind", "files", "refused",
           "damaged", "whole", "unwrit.", "emptied", "nulls", "deleted", "lost", "after");
    for (int k = 0; k < kKindCount; k++) {
      const KindCounts& c = mKinds[k];
      if (!c.files) continue;
      printf("%-26s %6ld %7ld %7ld %6ld | %7ld %7ld %7ld | %7ld %6ld | %5ld%s\n", kKindNames[k],
             c.files, c.refused, c.damageFound, c.whole, c.neverWritten, c.emptiedBlobs,
             c.allNull, c.deletedBack, c.lost, c.wrongAfterChanges,
             IdLevel(k)       ? "  (must be 0 | 0 0 0 | ... 0)"
             : BlockLevel(k)  ? "  (must be 0 | 0 0 0)"
             : JournalKind(k) ? "  (all must be 0)"
                              : "");
    }
  }

  void Reap() {
    ChildPool<Running>::Ended ended = mRunning.Wait();
    if (ended.overdue) {
      close(ended.record.verdictPipe);
      Fail(ended.record, "hung past the time limit");
    } else {
      Ended(ended.record, ended.status);
    }
  }

  void Ended(const Running& r, int status) {
    Verdict verdict;
    bool told = read(r.verdictPipe, &verdict, sizeof verdict) == (ssize_t)sizeof verdict;
    close(r.verdictPipe);
    if (WIFSIGNALED(status))
      Fail(r, std::string("ended by signal ") + strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) == kRefusedSilently)
      Fail(r, "refused without saying why");
    else if ((WEXITSTATUS(status) != kOpenedWhole && WEXITSTATUS(status) != kFoundDamage &&
              WEXITSTATUS(status) != kRefused) ||
             !told)
      Fail(r, "exited with status " + std::to_string(WEXITSTATUS(status)));
    else
      Count(r, WEXITSTATUS(status), verdict);
  }

  void Count(const Running& r, int outcome, const Verdict& v) {
    mOutcomes[outcome]++;
    KindCounts& c = mKinds[r.kind];
    c.files++;
    if (!v.opened) c.refused++;
    else if (v.error) c.damageFound++;
    else if (!v.neverWritten && !v.emptiedBlobs && !v.allNull && !v.deletedBack && !v.lost)
      c.whole++;
    c.neverWritten += v.neverWritten > 0;
    c.emptiedBlobs += v.emptiedBlobs > 0;
    c.allNull += v.allNull > 0;
    c.deletedBack += v.deletedBack > 0;
    c.lost += v.lost > 0;
    bool wrong = v.neverWritten || v.emptiedBlobs || v.allNull;
    c.wrong += wrong;
    c.wrongAfterChanges += v.wrongAfterChanges;
    if (JournalKind(r.kind) && (wrong || v.deletedBack || v.lost))
      Fail(r, std::string(kKindNames[r.kind]) + ": answered " + std::to_string(v.neverWritten) +
                  " rows never written, " + std::to_string(v.deletedBack) +
                  " deleted rows back and lost " + std::to_string(v.lost) +
                  " rows without an error (first wrong: " + v.firstWrong + ")");
    else if (r.kind == kOwnJournal && (!v.opened || v.error))
      Fail(r, std::string(kKindNames[r.kind]) + ": not repaired (error " +
                  std::to_string(v.error) + ")");
    else if (wrong && MustAnswerRight(r.kind))
      Fail(r, std::string(kKindNames[r.kind]) + ": answered " +
                  std::to_string(v.neverWritten) + " rows never written, " +
                  std::to_string(v.emptiedBlobs) + " emptied BLOBs and " +
                  std::to_string(v.allNull) + " rows of nulls without an error (first: " +
                  v.firstWrong + ")");
    else if (v.wrongAfterChanges && IdLevel(r.kind))
      Fail(r, std::string(kKindNames[r.kind]) +
                  ": answered wrong rows without an error when read after the changes (" +
                  v.firstWrong + ")");
    else if (mOptions.only >= 0 && v.firstWrong[0])
      printf("mutant %ld (%s): first wrong answer %s\n", r.index, kKindNames[r.kind],
             v.firstWrong);
  }

  void Fail(const Running& r, const std::string& why) {
    mFailures++;
    char path[64];
    snprintf(path, sizeof path, "/tmp/qn-database-mutant-%llu-%ld",
             (unsigned long long)mOptions.seed, r.index);
    WriteFileBytes(path, r.bytes);
    if (!r.journal.empty()) WriteFileBytes(std::string(path) + "-journal", r.journal);
    printf("FAILED mutant %ld (seed %llu): %s; the file is in %s\n", r.index,
           (unsigned long long)mOptions.seed, why.c_str(), path);
  }

  // The killed file and a journal beside it: its own, or one of another
  // file or state made to name its transaction and size (in turn: with
  // their own identity and tag, with the file's, as an earlier build wrote
  // them).
  void JournalMutant(int kind, long index, std::string* bytes, std::string* journal) {
    uint32_t n = (uint32_t)(index / kKindCount);
    const auto& own = mJournals.own;
    const auto& other = kind == kForeignJournal ? mJournals.foreign : mJournals.other;
    const dbmutant::Killed& killed = own[n % own.size()];
    *bytes = killed.file;
    *journal = kind == kOwnJournal ? killed.journal
                                   : dbmutant::MisplacedJournal(
                                         killed, other[n / 3 % other.size()].journal, n);
  }

  Options mOptions;
  std::string mBytes;
  const dbmutant::Sample& mSample;
  const dbmutant::Sample& mChanged;
  const dbmutant::JournalCases& mJournals;
  ChildPool<Running> mRunning{(double)mOptions.timeLimit};
  long mStarted = 0;
  long mFailures = 0;
  std::map<int, long> mOutcomes;
  KindCounts mKinds[kKindCount];
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr,
            "usage: database_mutants --seed S [--count N] [--seconds T] [--jobs J] "
            "[--time-limit L] [--only I]\n");
    return 2;
  }
  TempFolder folder;
  std::string path = folder.File("sample.db");
  dbmutant::Sample sample;
  if (!dbmutant::BuildEngineSample(path, &sample)) {
    fprintf(stderr, "the sample database cannot be built\n");
    return 2;
  }
  // What the sound file holds after the changes each mutant goes through.
  std::string changedPath = folder.File("changed.db");
  dbmutant::Sample changed;
  changed.deleted = sample.deleted;
  qndbEngine* engine = WriteFileBytes(changedPath, ReadFileBytes(path))
                           ? OpenBuiltinDatabase(string(changedPath.c_str()))
                           : nullptr;
  bool changedWell = engine && ChangeThroughEngine(engine, sample) == 0;
  changedWell = CloseBuiltinEngine(engine) && changedWell &&
                dbmutant::ReadSampleRows(changedPath, sample, &changed.live);
  if (!changedWell) {
    fprintf(stderr, "the sample database cannot be changed as the mutants are\n");
    return 2;
  }
  dbmutant::JournalCases journals;
  if (!dbmutant::BuildJournalCases(path, folder.path, &journals)) {
    fprintf(stderr, "the journals of a killed sample cannot be made\n");
    return 2;
  }
  return MutationRun(options, ReadFileBytes(path), sample, changed, journals).Run();
}
