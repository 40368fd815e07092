// The plug-in library mutation test: damaged copies of a plug-in library
// (libQNControlKit, the test plug-in), the damage put where the dynamic
// loader reads before any code of the library runs (the ELF header, the
// program headers, the dynamic section, the heads of the symbol hash
// tables, the relocations). Each copy goes through the runtime's library check in
// a child process of its own; a copy the check passes is then opened as
// the runtime opens a plug-in (dlopen), its main entry looked up and the
// library closed again. A copy must be refused by the check, or load, or
// be refused by the loader with its error: a child ended by a signal, by
// the loader's own abort, or past its time limit fails the test.
//
//   plugin_library_mutants --library FILE [--library FILE ...] --seed S [--count N]
//                          [--seconds T] [--jobs J] [--time-limit L] [--only I]
//
// Each library gets its own run of N mutants (and T seconds).
// Mutant i of a seed is always the same; a failure names its seed and index
// and keeps the damaged library in /tmp, and --only I runs it alone (and
// says why the check refused it).
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ChildPool.h"
#include "runtime/plugins/PluginLibraryCheck.h"

namespace {

enum Outcome { kLoaded = 0, kRefused = 10, kLoaderError = 11, kWriteFailed = 12 };

struct Options {
  std::vector<std::string> libraries;
  uint64_t seed = 1;
  long count = 300;
  long seconds = 0;  // a budget: no mutant starts after it
  long only = -1;
  unsigned jobs = 4;
  unsigned timeLimit = 20;
};

// The tags the loader reads, as replacements for a tag: a damaged tag is
// most often another real one.
const int32_t kTags[] = {DT_NULL, DT_NEEDED, DT_PLTRELSZ, DT_PLTGOT, DT_HASH, DT_STRTAB,
                         DT_SYMTAB, DT_RELA, DT_RELASZ, DT_RELAENT, DT_STRSZ, DT_SYMENT,
                         DT_INIT, DT_FINI, DT_SONAME, DT_RPATH, DT_SYMBOLIC, DT_REL, DT_RELSZ,
                         DT_RELENT, DT_PLTREL, DT_DEBUG, DT_TEXTREL, DT_JMPREL, DT_BIND_NOW,
                         DT_INIT_ARRAY, DT_FINI_ARRAY, DT_INIT_ARRAYSZ, DT_FINI_ARRAYSZ,
                         DT_RUNPATH, DT_FLAGS, DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ,
                         DT_GNU_HASH, DT_VERSYM, DT_RELCOUNT, DT_FLAGS_1, DT_VERDEF,
                         DT_VERDEFNUM, DT_VERNEED, DT_VERNEEDNUM, DT_FILTER, DT_AUXILIARY,
                         35 /* DT_RELRSZ */, 36 /* DT_RELR */, 37 /* DT_RELRENT */};
const uint32_t kSegmentTypes[] = {PT_NULL, PT_LOAD, PT_DYNAMIC, PT_INTERP, PT_NOTE, PT_PHDR,
                                  PT_TLS, PT_GNU_EH_FRAME, PT_GNU_STACK, PT_GNU_RELRO};

class Mutator {
 public:
  Mutator(uint64_t seed, long index) : mRandom(seed * 0x100000001B3ull + (uint64_t)index) {}

  std::string Mutate(std::string bytes) {
    int steps = 1 + (int)Below(2);
    for (int i = 0; i < steps; ++i) Step(&bytes);
    return bytes;
  }

 private:
  uint32_t Below(uint32_t n) { return n ? (uint32_t)(mRandom() % n) : 0; }

  // A new value for a word: near the old one, another word of the same
  // table, or one of the values a damaged field most often holds.
  uint32_t NewValue(uint32_t old, const std::vector<uint32_t>& others) {
    static const int32_t kDeltas[] = {1, -1, 2, -2, 3, -3, 4, -4, 8, -8, 16, -16, 0x100,
                                      -0x100, 0x1000, -0x1000, 0x10000};
    switch (Below(6)) {
      case 0: return old + (uint32_t)kDeltas[Below(sizeof kDeltas / sizeof *kDeltas)];
      case 1: return old ^ (1u << Below(32));
      case 2: return others.empty() ? old : others[Below(others.size())];
      case 3: {
        static const uint32_t kValues[] = {0, 1, 3, 4, 8, 16, 0x7FFFFFFF, 0x80000000,
                                           0xFFFFFFFF, 0xFFFFFFF0, 0x1000, 0x100000};
        return kValues[Below(sizeof kValues / sizeof *kValues)];
      }
      case 4: return (uint32_t)mRandom();
      default: return old + Below(64) * 4;
    }
  }

  static uint32_t Word(const std::string& b, size_t at) {
    uint32_t v = 0;
    if (at + 4 <= b.size()) memcpy(&v, b.data() + at, 4);
    return v;
  }
  static void SetWord(std::string* b, size_t at, uint32_t v) {
    if (at + 4 <= b->size()) memcpy(&(*b)[at], &v, 4);
  }

  // The words of [at, at + length) as candidates for another field.
  static std::vector<uint32_t> Words(const std::string& b, size_t at, size_t length) {
    std::vector<uint32_t> words;
    for (size_t i = 0; i + 4 <= length; i += 4) words.push_back(Word(b, at + i));
    return words;
  }

  void Step(std::string* b) {
    Elf32_Ehdr h;
    if (b->size() < sizeof h) return;
    memcpy(&h, b->data(), sizeof h);
    size_t phTable = h.e_phoff, phSize = (size_t)h.e_phnum * sizeof(Elf32_Phdr);
    if (phTable > b->size() || phSize > b->size() - phTable) phSize = 0;
    size_t dynamic = 0, dynamicSize = 0;
    for (size_t i = 0; i + sizeof(Elf32_Phdr) <= phSize; i += sizeof(Elf32_Phdr)) {
      Elf32_Phdr p;
      memcpy(&p, b->data() + phTable + i, sizeof p);
      if (p.p_type == PT_DYNAMIC && p.p_offset < b->size()) {
        dynamic = p.p_offset;
        dynamicSize = std::min<size_t>(p.p_filesz, b->size() - p.p_offset) & ~(size_t)7;
      }
    }
    uint32_t where = Below(24);
    if (where >= 20 && Tables(b, phTable, phSize, dynamic, dynamicSize, where < 22)) return;
    if (where < 2 || (!phSize && !dynamicSize)) {  // the ELF header
      static const size_t kFields[] = {offsetof(Elf32_Ehdr, e_phoff),
                                       offsetof(Elf32_Ehdr, e_phentsize) & ~3u,
                                       offsetof(Elf32_Ehdr, e_type), 4, 16};
      size_t at = kFields[Below(5)];
      SetWord(b, at, NewValue(Word(*b, at), {}));
    } else if (where < 9 && phSize) {  // a program header
      size_t entry = phTable + Below((uint32_t)(phSize / sizeof(Elf32_Phdr))) * sizeof(Elf32_Phdr);
      if (Below(8) == 0) {  // another type
        SetWord(b, entry, kSegmentTypes[Below(sizeof kSegmentTypes / sizeof *kSegmentTypes)]);
      } else if (Below(8) == 0) {  // two headers swapped
        size_t other = phTable + Below((uint32_t)(phSize / sizeof(Elf32_Phdr))) * sizeof(Elf32_Phdr);
        std::string saved = b->substr(entry, sizeof(Elf32_Phdr));
        b->replace(entry, sizeof(Elf32_Phdr), b->substr(other, sizeof(Elf32_Phdr)));
        b->replace(other, sizeof(Elf32_Phdr), saved);
      } else {
        size_t at = entry + 4 * Below(8);
        SetWord(b, at, NewValue(Word(*b, at), Words(*b, phTable, phSize)));
      }
    } else if (dynamicSize) {  // an entry of the dynamic section
      size_t count = dynamicSize / 8;
      size_t entry = dynamic + 8 * Below((uint32_t)count);
      switch (Below(6)) {
        case 0:  // another tag
          SetWord(b, entry, (uint32_t)kTags[Below(sizeof kTags / sizeof *kTags)]);
          break;
        case 1: {  // an entry taken out, the rest moved up
          std::string rest = b->substr(entry + 8, dynamic + dynamicSize - entry - 8);
          b->replace(entry, rest.size(), rest);
          SetWord(b, dynamic + dynamicSize - 8, DT_NULL);
          SetWord(b, dynamic + dynamicSize - 4, 0);
          break;
        }
        case 2: {  // another entry's copy
          size_t other = dynamic + 8 * Below((uint32_t)count);
          b->replace(entry, 8, b->substr(other, 8));
          break;
        }
        default: {  // another value
          std::vector<uint32_t> values;
          for (size_t i = 0; i < count; i++) values.push_back(Word(*b, dynamic + 8 * i + 4));
          SetWord(b, entry + 4, NewValue(Word(*b, entry + 4), values));
        }
      }
    }
  }

  // A word of a table the dynamic section points at, damaged: a field of a
  // symbol hash table's head, or an entry of a relocation table (its
  // target most often moved by a few bytes). False when the library has
  // no such table in its file.
  bool Tables(std::string* b, size_t phTable, size_t phSize, size_t dynamic, size_t dynamicSize,
              bool hashTable) {
    std::vector<Elf32_Phdr> loads;
    for (size_t i = 0; i + sizeof(Elf32_Phdr) <= phSize; i += sizeof(Elf32_Phdr)) {
      Elf32_Phdr p;
      memcpy(&p, b->data() + phTable + i, sizeof p);
      if (p.p_type == PT_LOAD) loads.push_back(p);
    }
    std::map<int32_t, uint32_t> values;
    for (size_t i = 0; i + 8 <= dynamicSize; i += 8) {
      int32_t tag = (int32_t)Word(*b, dynamic + i);
      if (tag == DT_NULL) break;
      values[tag] = Word(*b, dynamic + i + 4);
    }
    // The file offset of [address, address + length), or 0 when no loaded
    // segment holds it in the file.
    auto at = [&](uint32_t address, uint32_t length) -> size_t {
      for (const Elf32_Phdr& p : loads)
        if (address >= p.p_vaddr && (uint64_t)address - p.p_vaddr + length <= p.p_filesz &&
            (uint64_t)p.p_offset + (address - p.p_vaddr) + length <= b->size())
          return p.p_offset + (address - p.p_vaddr);
      return 0;
    };
    if (hashTable) {
      std::vector<size_t> heads;
      if (values.count(DT_GNU_HASH))
        if (size_t head = at(values[DT_GNU_HASH], 16))
          for (size_t w = 0; w < 4; w++) heads.push_back(head + 4 * w);
      if (values.count(DT_HASH))
        if (size_t head = at(values[DT_HASH], 8))
          for (size_t w = 0; w < 2; w++) heads.push_back(head + 4 * w);
      if (heads.empty()) return false;
      size_t word = heads[Below((uint32_t)heads.size())];
      SetWord(b, word, NewValue(Word(*b, word), {}));
      return true;
    }
    static const int32_t kTables[][2] = {{DT_REL, DT_RELSZ}, {DT_JMPREL, DT_PLTRELSZ},
                                         {36 /* DT_RELR */, 35 /* DT_RELRSZ */}};
    std::vector<std::pair<size_t, uint32_t>> tables;
    for (const auto& t : kTables)
      if (values.count(t[0]) && values[t[1]] >= 4)
        if (size_t table = at(values[t[0]], values[t[1]]))
          tables.push_back({table, values[t[1]] / 4});
    if (tables.empty()) return false;
    const auto& table = tables[Below((uint32_t)tables.size())];
    size_t word = table.first + 4 * Below(table.second);
    uint32_t old = Word(*b, word);
    static const int32_t kMoves[] = {1, -1, 2, -2, 3, -3, 4, -4, 8, -8};
    SetWord(b, word, Below(2) ? old + (uint32_t)kMoves[Below(sizeof kMoves / sizeof *kMoves)]
                              : NewValue(old, {}));
    return true;
  }

  std::mt19937_64 mRandom;
};

bool ParseOptions(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--library") o->libraries.push_back(v);
    else if (a == "--seed") o->seed = strtoull(v, nullptr, 0);
    else if (a == "--count") o->count = strtol(v, nullptr, 0);
    else if (a == "--seconds") o->seconds = strtol(v, nullptr, 0);
    else if (a == "--only") o->only = strtol(v, nullptr, 0);
    else if (a == "--jobs") o->jobs = (unsigned)strtoul(v, nullptr, 0);
    else if (a == "--time-limit") o->timeLimit = (unsigned)strtoul(v, nullptr, 0);
    else return false;
  }
  return !o->libraries.empty() && o->jobs > 0 && o->timeLimit > 0;
}

// The child: the damaged library written, checked and opened as the runtime
// opens a plug-in. Ends with its outcome.
[[noreturn]] void RunChild(const std::string& bytes, const std::string& path, bool explain) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f || fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || fclose(f) != 0)
    _exit(kWriteFailed);
  // The runtime checks the bytes of a descriptor and loads that same
  // descriptor through its /proc entry.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  unlink(path.c_str());
  if (fd < 0) _exit(kWriteFailed);
  string reason;
  if (!CheckPluginLibraryFile(fd, string("the library"), &reason)) {
    if (explain) fprintf(stderr, "%s\n", reason.CString());
    _exit(kRefused);
  }
  std::string loaded = "/proc/self/fd/" + std::to_string(fd);
  void* handle = dlopen(loaded.c_str(), RTLD_LAZY);
  if (!handle) _exit(kLoaderError);
  dlsym(handle, "QUILPluginMain");
  dlclose(handle);
  _exit(kLoaded);
}

struct Running {
  long index;
  std::string bytes;
};

class MutationRun {
 public:
  MutationRun(const Options& o, std::string name, std::string library)
      : mOptions(o), mName(std::move(name)), mLibrary(std::move(library)) {}

  int Run() {
    double deadline = mOptions.seconds ? MonotonicSeconds() + mOptions.seconds : 0;
    long first = mOptions.only >= 0 ? mOptions.only : 0;
    long last = mOptions.only >= 0 ? mOptions.only + 1 : mOptions.count;
    for (long i = first; i < last && (!deadline || MonotonicSeconds() < deadline); i++) {
      while (mRunning.Size() >= mOptions.jobs) Reap();
      std::string bytes = Mutator(mOptions.seed, i).Mutate(mLibrary);
      std::string path = "/tmp/qn-plugin-mutant-" + std::to_string(getpid()) + "-" +
                         std::to_string(i) + ".so";
      fflush(stdout);
      pid_t pid = ForkChild();
      if (pid < 0) {
        perror("fork");
        return 2;
      }
      if (pid == 0) RunChild(bytes, path, mOptions.only >= 0);
      mRunning.Add(pid, {i, bytes});
      mStarted++;
    }
    while (!mRunning.Empty()) Reap();
    printf("%s: %ld damaged libraries (seed %llu): %ld refused by the check, %ld loaded, "
           "%ld refused by the loader; %ld failures\n",
           mName.c_str(), mStarted, (unsigned long long)mOptions.seed, mOutcomes[kRefused],
           mOutcomes[kLoaded],
           mOutcomes[kLoaderError], mFailures);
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
    if (WIFSIGNALED(status)) {
      Fail(r, std::string("ended by signal ") + strsignal(WTERMSIG(status)));
    } else {
      int code = WEXITSTATUS(status);
      if (code == kLoaded || code == kRefused || code == kLoaderError)
        mOutcomes[code]++;
      else
        Fail(r, "exited with status " + std::to_string(code) +
                    (code == 127 ? " (the loader gave up)" : ""));
    }
    unlink(("/tmp/qn-plugin-mutant-" + std::to_string(getpid()) + "-" +
            std::to_string(r.index) + ".so").c_str());
  }

  void Fail(const Running& r, const std::string& why) {
    mFailures++;
    char path[256];
    snprintf(path, sizeof path, "/tmp/qn-plugin-library-mutant-%s-%llu-%ld", mName.c_str(),
             (unsigned long long)mOptions.seed, r.index);
    if (FILE* f = fopen(path, "wb")) {
      fwrite(r.bytes.data(), 1, r.bytes.size(), f);
      fclose(f);
    }
    printf("FAILED %s mutant %ld (seed %llu): %s; the library is in %s\n", mName.c_str(),
           r.index, (unsigned long long)mOptions.seed, why.c_str(), path);
  }

  Options mOptions;
  std::string mName;  // the library's file name
  std::string mLibrary;
  ChildPool<Running> mRunning{(double)mOptions.timeLimit};
  std::map<int, long> mOutcomes;
  long mStarted = 0;
  long mFailures = 0;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    fprintf(stderr,
            "usage: plugin_library_mutants --library FILE [--library FILE ...] --seed S "
            "[--count N] [--seconds T] [--jobs J] [--time-limit L] [--only I]\n");
    return 2;
  }
  int result = 0;
  for (const std::string& path : options.libraries) {
    std::ifstream in(path, std::ios::binary);
    std::string library((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (library.size() < sizeof(Elf32_Ehdr)) {
      fprintf(stderr, "%s: cannot be read\n", path.c_str());
      return 2;
    }
    // The undamaged library must pass and load, or the run shows nothing.
    pid_t pid = fork();
    if (pid == 0)
      RunChild(library, "/tmp/qn-plugin-undamaged-" + std::to_string(getppid()) + ".so", true);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != kLoaded) {
      fprintf(stderr, "%s: the undamaged library does not load (status %#x)\n", path.c_str(),
              status);
      return 1;
    }
    std::string name = path.substr(path.rfind('/') + 1);
    if (MutationRun(options, name, library).Run() != 0) result = 1;
  }
  return result;
}
