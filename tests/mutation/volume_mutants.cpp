// The volume mutation test: damaged copies of a sample virtual volume, each
// opened and used (listed, read, written, moved, renamed, deleted, flushed)
// in a child process of its own with a time limit. It fails when a child
// ends by a signal, exits with anything but 0, or runs past its limit.
//
//   volume_mutants --seed S [--count N] [--seconds T] [--jobs J]
//                  [--time-limit L] [--only I]
//
// Mutant i of a seed is always the same; a failure names its seed and index
// and keeps the damaged volume in /tmp, and --only I runs it alone.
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

#include "ChildPool.h"
#include "files/VolumeSamples.h"

namespace {

struct Options {
  uint64_t seed = 1;
  long count = 300;
  long seconds = 0;  // a budget: no mutant starts after it
  long only = -1;
  unsigned jobs = 4;
  unsigned timeLimit = 20;
};

// Values that damaged fields are most worth holding.
const double kLengths[] = {0, 1, 31, 32, 33, 36, 40, 1023, 1025, 1e300, -1, -1024, 4294967296.0,
                           2147483648.0, 0.5, 1e-300};
const uint32_t kLongs[] = {0, 1, 2, 3, 4, 5, 6, 7, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 1000,
                           0x666F6C64};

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
  double SomeDouble(const std::string& bytes) {
    switch (Below(4)) {
      case 0: return kLengths[Below(sizeof kLengths / sizeof *kLengths)];
      case 1: return (double)Below((uint32_t)bytes.size() + 64);
      case 2: return 0.0 / 0.0;
      default: {
        std::vector<StoredBlock> blocks = StoredBlocks(bytes);
        return blocks.empty() ? 8.0 : (double)blocks[Below((uint32_t)blocks.size())].position +
                                          (Below(2) ? 0 : Below(64));
      }
    }
  }
  uint32_t SomeLong() {
    return Below(2) ? kLongs[Below(sizeof kLongs / sizeof *kLongs)] : (uint32_t)mRandom();
  }

  void Step(std::string* bytes) {
    std::vector<StoredBlock> blocks = StoredBlocks(*bytes);
    if (blocks.empty() || bytes->size() < 64) {
      if (!bytes->empty()) (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
      return;
    }
    const StoredBlock& block = blocks[Below((uint32_t)blocks.size())];
    size_t at = block.position;
    size_t map = bytes->find("BMap");
    switch (Below(9)) {
      case 0:  // bytes flipped anywhere
        for (uint32_t n = 1 + Below(8); n > 0; --n)
          (*bytes)[Below((uint32_t)bytes->size())] ^= (char)(1 + Below(255));
        break;
      case 1:  // the host file cut short
        bytes->resize(Below((uint32_t)bytes->size()));
        break;
      case 2:
        PutDouble(bytes, at + 12, SomeDouble(*bytes));
        break;
      case 3:
        PutDouble(bytes, at + 20, SomeDouble(*bytes));
        break;
      case 4:
        PutLong(bytes, at + 4 + 4 * Below(2), SomeLong());
        break;
      case 5:  // the stored map: its length, count or an entry
        if (map != std::string::npos && map + 20 <= bytes->size())
          PutLong(bytes, map - 4 + 4 * Below(5), SomeLong());
        break;
      case 6:  // an item's size, type, parent, count or first children
        if (at + 28 + 272 <= bytes->size()) {
          static const size_t fields[] = {8, 12, 256, 260, 264, 268};
          size_t field = at + 28 + fields[Below(6)];
          if (Below(3) == 0) PutDouble(bytes, at + 28, SomeDouble(*bytes));
          else PutLong(bytes, field, SomeLong());
        }
        break;
      case 7:  // a trailer or a magic
        PutLong(bytes, Below(2) ? at : at + (size_t)block.length - 4, SomeLong());
        break;
      default:  // the host header or the idnum counter
        PutLong(bytes, 4 * Below(2) + (Below(2) ? 32 : 0), SomeLong());
        break;
    }
  }

  std::mt19937_64 mRandom;
};

int RunChild(const std::string& bytes) {
  // Reports of the damage found go nowhere.
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  std::unique_ptr<FileHandle> stream = StreamOf(bytes);
  ExerciseVolume(stream.get());
  stream->SetPosition(0);
  ExerciseVolume(stream.get());
  _exit(0);
}

bool ParseOptions(int argc, char** argv, Options* o) {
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
};

class MutationRun {
 public:
  explicit MutationRun(const Options& o) : mOptions(o), mSample(SampleVolume()) {}

  int Run() {
    double deadline = mOptions.seconds ? MonotonicSeconds() + mOptions.seconds : 0;
    long first = mOptions.only >= 0 ? mOptions.only : 0;
    long last = mOptions.only >= 0 ? mOptions.only + 1 : mOptions.count;
    for (long i = first; i < last && (!deadline || MonotonicSeconds() < deadline); i++) {
      while (mRunning.Size() >= mOptions.jobs) Reap();
      std::string bytes = Mutator(mOptions.seed, i).Mutate(mSample);
      pid_t pid = ForkChild();
      if (pid < 0) {
        perror("fork");
        return 2;
      }
      if (pid == 0) RunChild(bytes);
      mRunning.Add(pid, {i, bytes});
      mStarted++;
    }
    while (!mRunning.Empty()) Reap();
    printf("%ld damaged volumes (seed %llu): %ld failures\n", mStarted,
           (unsigned long long)mOptions.seed, mFailures);
    return mFailures ? 1 : 0;
  }

 private:
  void Reap() {
    ChildPool<Running>::Ended ended = mRunning.Wait();
    if (ended.overdue)
      Fail(ended.record, "hung past the time limit");
    else
      Ended(ended.record, ended.status);
  }

  void Ended(const Running& r, int status) {
    if (WIFSIGNALED(status))
      Fail(r, std::string("ended by signal ") + strsignal(WTERMSIG(status)));
    else if (WEXITSTATUS(status) != 0)
      Fail(r, "exited with status " + std::to_string(WEXITSTATUS(status)));
  }

  void Fail(const Running& r, const std::string& why) {
    mFailures++;
    char path[64];
    snprintf(path, sizeof path, "/tmp/qn-volume-mutant-%llu-%ld",
             (unsigned long long)mOptions.seed, r.index);
    if (FILE* f = fopen(path, "wb")) {
      fwrite(r.bytes.data(), 1, r.bytes.size(), f);
      fclose(f);
    }
    printf("FAILED mutant %ld (seed %llu): %s; the volume is in %s\n", r.index,
           (unsigned long long)mOptions.seed, why.c_str(), path);
  }

  Options mOptions;
  std::string mSample;
  ChildPool<Running> mRunning{(double)mOptions.timeLimit};
  long mStarted = 0;
  long mFailures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr,
            "usage: volume_mutants --seed S [--count N] [--seconds T] [--jobs J] "
            "[--time-limit L] [--only I]\n");
    return 2;
  }
  return MutationRun(options).Run();
}
