// The image mutation test: mutants of sample application images (every
// block but the code block damaged, appended or as loose files), each run
// as apprunner runs an image, in parallel children with a time limit. It
// fails when a child ends by a signal or hangs, unless the evidence leaves
// the fault to the application (MutantChild.h names the rules); each fault
// left to the application is listed with its rule.
//
//   image_mutants --apps FOLDER --seed S [--count N] [--seconds T] [--jobs J]
//                 [--time-limit L] [--only I] APP...
//
// Mutant i of a seed is always the same; a failure names its seed and index
// and keeps its files (the folder is printed), and --only I runs it alone.
#include <errno.h>
#include <ftw.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "AppRunner.h"
#include "ChildPool.h"
#include "ImageMutator.h"
#include "MutantChild.h"
#include "runtime/linking/GuiEntryPoints.h"
#include "support/platform/GuiLibraries.h"

namespace {

struct Options {
  std::string apps;
  uint64_t seed = 1;
  long count = 1000;
  long seconds = 0;  // when set: as many as fit (at most count when given)
  bool countGiven = false;
  long only = -1;
  unsigned jobs = 4;
  unsigned timeLimit = 20;
  std::vector<std::string> names;
};

struct Running {
  long index;
  std::string folder;
  Mutant mutant;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a.rfind("--", 0) == 0 && !v) return false;
    if (a == "--apps") o->apps = argv[++i];
    else if (a == "--seed") o->seed = strtoull(argv[++i], nullptr, 0);
    else if (a == "--count") o->count = strtol(argv[++i], nullptr, 0), o->countGiven = true;
    else if (a == "--seconds") o->seconds = strtol(argv[++i], nullptr, 0);
    else if (a == "--only") o->only = strtol(argv[++i], nullptr, 0);
    else if (a == "--jobs") o->jobs = (unsigned)strtoul(argv[++i], nullptr, 0);
    else if (a == "--time-limit") o->timeLimit = (unsigned)strtoul(argv[++i], nullptr, 0);
    else if (a.rfind("--", 0) == 0) return false;
    else o->names.push_back(a);
  }
  return !o->apps.empty() && !o->names.empty() && o->jobs > 0 && o->timeLimit > 0;
}

// Removed here rather than by a shell: under the emulator every process
// started costs as much as a mutant.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

void RemoveFolder(const std::string& folder) {
  if (nftw(folder.c_str(), RemoveEntry, 8, FTW_DEPTH | FTW_PHYS) != 0)
    fprintf(stderr, "cannot remove %s: %s\n", folder.c_str(), strerror(errno));
}

// The child's verdict: "RULE<tab>DETAIL"; empty when it wrote none.
std::string ReadVerdict(const std::string& folder) {
  FILE* f = fopen((folder + "/verdict").c_str(), "rb");
  if (!f) return std::string();
  char line[1024] = "";
  if (!fgets(line, sizeof line, f)) line[0] = 0;
  fclose(f);
  std::string verdict = line;
  if (!verdict.empty() && verdict.back() == '\n') verdict.pop_back();
  return verdict;
}

class MutationRun {
 public:
  MutationRun(const Options& o, std::vector<ImageUnderTest> images, std::vector<SiteLinks> seeds)
      : mOptions(o), mImages(std::move(images)), mSeeds(std::move(seeds)) {}

  int Run() {
    double deadline = mOptions.seconds ? MonotonicSeconds() + mOptions.seconds : 0;
    long first = mOptions.only >= 0 ? mOptions.only : 0;
    long last = mOptions.only >= 0 ? mOptions.only + 1 : mOptions.count;
    for (long i = first; More(i, last, deadline); i++) {
      while (mRunning.Size() >= mOptions.jobs) Reap();
      if (!Start(i)) return 2;
    }
    while (!mRunning.Empty()) Reap();
    printf("%ld mutants (seed %llu, %zu images): %ld ran to their end, %ld were refused "
           "(status 1), %ld faults or hangs left to the application",
           mStarted, (unsigned long long)mOptions.seed, mImages.size(), mEnded, mRefused,
           mApplicationFaults);
    for (const auto& rule : mByRule) printf(", %ld by \"%s\"", rule.second, rule.first.c_str());
    printf("; %ld failures\n", mFailures);
    return mFailures ? 1 : 0;
  }

 private:
  // Whether mutant i is to run: below the count, and with a time budget
  // only while it lasts (then the count bounds it only when given).
  bool More(long i, long last, double deadline) const {
    if (mOptions.only >= 0 || !deadline) return i < last;
    return MonotonicSeconds() < deadline && (!mOptions.countGiven || i < last);
  }

  bool Start(long index) {
    MutationRandom random(mOptions.seed * 0x100000001B3ull + (uint64_t)index);
    uint32_t which = random.Below((uint32_t)mImages.size());
    const ImageUnderTest& image = mImages[which];
    Mutant mutant = MakeMutant(image, &random);
    char folder[] = "/tmp/qn-mutant-XXXXXX";
    if (!mkdtemp(folder) || !WriteMutant(mutant, folder)) {
      fprintf(stderr, "cannot write mutant %ld: %s\n", index, strerror(errno));
      return false;
    }
    pid_t pid = StartMutant(mutant, mSeeds[which], folder, mOptions.timeLimit);
    if (pid < 0) {
      fprintf(stderr, "cannot start mutant %ld: %s\n", index, strerror(errno));
      return false;
    }
    mRunning.Add(pid, {index, folder, mutant});
    mStarted++;
    return true;
  }

  // Waits for a child to end. One past its limit (with some grace for its
  // own alarm) is killed, and counts as hung.
  void Reap() {
    ChildPool<Running>::Ended ended = mRunning.Wait();
    Finish(ended.record, ended.status);
  }

  void Finish(const Running& r, int status) {
    std::string failure;
    if (WIFSIGNALED(status)) {
      int sig = WTERMSIG(status);
      failure = sig == SIGALRM || sig == SIGKILL ? "hung" : std::string("ended by ") + strsignal(sig);
    } else if (WEXITSTATUS(status) == kApplicationFault) {
      std::string verdict = ReadVerdict(r.folder);
      size_t tab = verdict.find('\t');
      std::string rule = verdict.substr(0, tab);
      if (tab == std::string::npos) {
        failure = "ended with the application-fault status but no verdict";
      } else {
        mApplicationFaults++;
        mByRule[rule]++;
        printf("application's: mutant %ld (seed %llu) of %s, %s: %s: %s\n  %s\n", r.index,
               (unsigned long long)mOptions.seed, r.mutant.app.c_str(),
               r.mutant.loose ? "loose files" : "appended", rule.c_str(),
               verdict.substr(tab + 1).c_str(), r.mutant.steps.c_str());
      }
    } else if (WEXITSTATUS(status) == 1) {
      mRefused++;
    } else {
      mEnded++;
    }
    if (failure.empty()) {
      RemoveFolder(r.folder);
      return;
    }
    mFailures++;
    printf("FAIL mutant %ld (seed %llu) of %s, %s: %s\n  %s\n  files and output kept in %s\n",
           r.index, (unsigned long long)mOptions.seed, r.mutant.app.c_str(),
           r.mutant.loose ? "loose files" : "appended", failure.c_str(), r.mutant.steps.c_str(),
           r.folder.c_str());
    fflush(stdout);
  }

  const Options& mOptions;
  std::vector<ImageUnderTest> mImages;
  std::vector<SiteLinks> mSeeds;  // each image's undamaged link
  ChildPool<Running> mRunning{mOptions.timeLimit + 10.0};
  std::map<std::string, long> mByRule;
  long mStarted = 0, mEnded = 0, mRefused = 0, mApplicationFaults = 0;
  long mFailures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr, "usage: %s --apps FOLDER --seed S [--count N] [--seconds T] [--jobs J] "
                    "[--time-limit L] [--only I] APP...\n", argv[0]);
    return 2;
  }
  std::vector<ImageUnderTest> images;
  for (const std::string& name : options.names) {
    ImageUnderTest image;
    std::string problem;
    if (!LoadImageUnderTest(options.apps + "/" + name, &image, &problem)) {
      fprintf(stderr, "%s\n", problem.c_str());
      return 2;
    }
    images.push_back(image);
  }
  setvbuf(stdout, nullptr, _IOLBF, 0);
  // The runtime starts once, here; each child forked from this state loads
  // and runs its mutant (the emulator then translates the start-up once).
  unsetenv("DISPLAY");
  char name[] = "apprunner";
  char* runtimeArgv[] = {name, nullptr};
  // As in apprunner, a mutant that needs the GUI libraries loads them.
  GuiUseStubTable(&QNGuiStubTable);
  RegisterGuiEntryPoints(QNGuiLayerFunctions, QNGuiLayerFunctionCount);
  StartAppRunner(1, runtimeArgv);
  std::vector<SiteLinks> seeds;
  for (const ImageUnderTest& image : images) {
    char folder[] = "/tmp/qn-undamaged-XXXXXX";
    std::string problem;
    SiteLinks links;
    if (!mkdtemp(folder) || !LinkUndamaged(image, folder, &links, &problem)) {
      fprintf(stderr, "%s\n", problem.empty() ? strerror(errno) : problem.c_str());
      return 2;
    }
    RemoveFolder(folder);
    seeds.push_back(std::move(links));
  }
  return MutationRun(options, std::move(images), std::move(seeds)).Run();
}
