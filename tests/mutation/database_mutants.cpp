// The database mutation test: damaged copies of a sample database file,
// each opened and used (every table walked with its keys, seeks and BLOBs,
// rows added, deleted and updated, committed and rolled back, the file
// closed, opened again and walked again) in a child process of its own
// with a time limit. It fails when a child ends by a signal, exits with
// anything but 0, or runs past its limit; a damaged file must open and
// work, or give errors.
//
//   database_mutants --seed S [--count N] [--seconds T] [--jobs J]
//                    [--time-limit L] [--only I]
//
// Mutant i of a seed is always the same; a failure names its seed and index
// and keeps the damaged file in /tmp, and --only I runs it alone.
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>

#include "database/StoreSamples.h"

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

double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

const uint32_t kLongs[] = {0,          1,          2,          3,          0x7FFFFFFF, 0xFFFFFFFF,
                           0x80000000, 8174,       8175,       0xFFFF,     0x41000000, 0xBEEF0002,
                           0xBEEF0003, 0x0001BEEF, 0x00FFFFFF, 0x01000000};
const uint16_t kShorts[] = {0, 1, 5, 6, 9, 10, 11, 12, 17, 18, 19, 8174, 8175, 0xFFFF, 0x8000};

class Mutator {
 public:
  Mutator(uint64_t seed, long index) : mRandom(seed * 0x100000001B3ull + (uint64_t)index) {}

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
  // The offset of a record in block n's data: the k-th, or the end.
  size_t RecordAt(const std::string& b, uint32_t n) {
    size_t block = 64 + (size_t)n * 8192;
    const uint8_t* data = (const uint8_t*)b.data() + block + 18;
    uint32_t used = qndb::BlockUsed(data - 18);
    if (used > 8174) return block + 18;
    std::vector<uint32_t> starts;
    for (uint32_t at = 0; at + 6 <= used && starts.size() < 1000;) {
      starts.push_back(at);
      uint32_t length = qndb::RecordLength(data + at);
      if (length < 6) break;
      at += length;
    }
    return block + 18 + (starts.empty() ? 0 : starts[Below((uint32_t)starts.size())]);
  }

  void Step(std::string* bytes) {
    uint32_t blocks = bytes->size() > 64 ? (uint32_t)((bytes->size() - 64) / 8192) : 0;
    if (blocks == 0) {
      if (!bytes->empty()) (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
      return;
    }
    uint32_t n = Below(blocks);
    size_t block = 64 + (size_t)n * 8192;
    size_t record = RecordAt(*bytes, n);
    switch (Below(12)) {
      case 0:  // bytes flipped anywhere
        for (uint32_t k = 1 + Below(8); k > 0; --k)
          (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
        break;
      case 1:  // the file cut short
        bytes->resize(Below((uint32_t)bytes->size()));
        break;
      case 2:  // a header field; at times an unfinished transaction to repair
        if (Below(2)) {
          Put32(bytes, 12, 1);
          Put32(bytes, 8, Below(2) ? qndb::Load32((const uint8_t*)bytes->data() + block + 8)
                                   : SomeLong(blocks));
        } else {
          Put32(bytes, 4 * Below(6), SomeLong(blocks));
        }
        break;
      case 3:  // a block's tag, owner, stamp or chain
        Put32(bytes, block + 4 * Below(4), SomeLong(blocks));
        break;
      case 4:  // a block's used count
        Put16(bytes, block + 16, SomeShort());
        break;
      case 5:  // a record's length
        Put16(bytes, record, SomeShort());
        break;
      case 6:  // a record's status or stamp
        if (Below(2)) (*bytes)[record + 2] = "ADX\0"[Below(4)];
        else Put32(bytes, record + 2, SomeLong(blocks));
        break;
      case 7:  // an index child, a directory root, or a record id
        Put32(bytes, record + (Below(2) ? 8 : 10), SomeLong(blocks));
        break;
      case 8:  // a name length or a column entry's type or length
        if (Below(2)) Put32(bytes, record + 14, SomeLong(blocks));
        else (*bytes)[record + 11] = (char)Below(20);
        break;
      case 9:  // a text or BLOB length word
        Put32(bytes, record + 12 + Below(8), SomeLong(blocks));
        break;
      case 10: {  // one block copied over another
        uint32_t from = Below(blocks);
        bytes->replace(block, 8192, bytes->substr(64 + (size_t)from * 8192, 8192));
        break;
      }
      default:  // an index record turned to its own block or its parent's
        Put32(bytes, record + 8, Below(2) ? n : Below(blocks));
        break;
    }
  }

  std::mt19937_64 mRandom;
};

// How a child ended, as its exit status.
enum { kOpenedWhole = 0, kFoundDamage = 10, kRefused = 11, kRefusedSilently = 3, kNoFolder = 4 };

// Uses a damaged file as an application would. Everything may fail; nothing
// may fault or hang.
int Exercise(const std::string& path) {
  qndbStoreError error;
  qndbFile* file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) return error.code ? kRefused : kRefusedSilently;  // a refusal must say why
  bool failed;
  WalkDatabase(file, &failed);
  int outcome = failed ? kFoundDamage : kOpenedWhole;
  for (const SampleTable& t : SampleTables()) {
    AddRow(file, t.name, t.keyColumns, Row({Int(1, 7), Text(2, "added"), Int(3, 1)}), false);
    qndbTree* tree = FindTableTree(file, string(t.name), nullptr,
                                   (const uint8_t*)t.keyColumns.data(),
                                   (uint32_t)t.keyColumns.size());
    for (int i = 0; tree && i < 40 && tree->StepMatching(); ++i) {
      if (i % 5 == 1) tree->DeleteCurrent();
      if (i % 7 == 2) {
        std::string row = Row({Int(1, i), Text(2, "updated " + std::to_string(i))});
        tree->UpdateCurrent((const uint8_t*)row.data(), (uint32_t)row.size(), i % 2);
      }
    }
    delete tree;
  }
  RollbackTransaction(file);
  AddRow(file, "log", "", Row({Text(1, "kept")}), false);
  CommitTransaction(file);
  WalkDatabase(file, &failed);
  CloseDatabaseFile(file);
  file = OpenDatabaseFile(string(path.c_str()), &error);
  if (!file) return outcome;
  WalkDatabase(file, &failed);
  CloseDatabaseFile(file);
  return outcome;
}

int RunChild(const std::string& bytes) {
  // Reports of the damage found go nowhere.
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  char folder[64];
  snprintf(folder, sizeof folder, "/tmp/qn-dbmutant-%d-XXXXXX", (int)getpid());
  if (!mkdtemp(folder)) _exit(kNoFolder);
  std::string path = std::string(folder) + "/m.db";
  if (!WriteFileBytes(path, bytes)) _exit(kNoFolder);
  int outcome = Exercise(path);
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
  std::string bytes;
  double started;
};

class MutationRun {
 public:
  MutationRun(const Options& o, const std::string& sample) : mOptions(o), mSample(sample) {}

  int Run() {
    double deadline = mOptions.seconds ? Now() + mOptions.seconds : 0;
    long first = mOptions.only >= 0 ? mOptions.only : 0;
    long last = mOptions.only >= 0 ? mOptions.only + 1 : mOptions.count;
    for (long i = first; i < last && (!deadline || Now() < deadline); i++) {
      while (mRunning.size() >= mOptions.jobs) Reap();
      std::string bytes = Mutator(mOptions.seed, i).Mutate(mSample);
      fflush(stdout);
      pid_t pid = fork();
      if (pid < 0) {
        perror("fork");
        return 2;
      }
      if (pid == 0) RunChild(bytes);
      mRunning[pid] = {i, bytes, Now()};
      mStarted++;
    }
    while (!mRunning.empty()) Reap();
    printf("%ld damaged database files (seed %llu): %ld refused with an error, %ld opened "
           "and found damaged, %ld opened and worked whole; %ld failures\n",
           mStarted, (unsigned long long)mOptions.seed, mOutcomes[kRefused],
           mOutcomes[kFoundDamage], mOutcomes[kOpenedWhole], mFailures);
    return mFailures ? 1 : 0;
  }

 private:
  void Reap() {
    int status = 0;
    pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      Ended(pid, status);
      return;
    }
    for (auto& running : mRunning) {
      if (Now() - running.second.started > mOptions.timeLimit) {
        kill(running.first, SIGKILL);
        waitpid(running.first, &status, 0);
        Fail(running.second, "hung past the time limit");
        mRunning.erase(running.first);
        return;
      }
    }
    usleep(2000);
  }

  void Ended(pid_t pid, int status) {
    auto found = mRunning.find(pid);
    if (found == mRunning.end()) return;
    if (WIFSIGNALED(status))
      Fail(found->second, std::string("ended by signal ") + strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) == kRefusedSilently)
      Fail(found->second, "refused without saying why");
    else if (WEXITSTATUS(status) != kOpenedWhole && WEXITSTATUS(status) != kFoundDamage &&
             WEXITSTATUS(status) != kRefused)
      Fail(found->second, "exited with status " + std::to_string(WEXITSTATUS(status)));
    else
      mOutcomes[WEXITSTATUS(status)]++;
    mRunning.erase(found);
  }

  void Fail(const Running& r, const std::string& why) {
    mFailures++;
    char path[64];
    snprintf(path, sizeof path, "/tmp/qn-database-mutant-%llu-%ld",
             (unsigned long long)mOptions.seed, r.index);
    WriteFileBytes(path, r.bytes);
    printf("FAILED mutant %ld (seed %llu): %s; the file is in %s\n", r.index,
           (unsigned long long)mOptions.seed, why.c_str(), path);
  }

  Options mOptions;
  std::string mSample;
  std::map<pid_t, Running> mRunning;
  long mStarted = 0;
  long mFailures = 0;
  std::map<int, long> mOutcomes;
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
  // Enough rows for index blocks in every table.
  if (!BuildSampleDatabase(path, 300)) {
    fprintf(stderr, "the sample database cannot be built\n");
    return 2;
  }
  return MutationRun(options, ReadFileBytes(path)).Run();
}
