/*
 * Runs a harness's code on many inputs and stops at the first one that breaks it. Main either
 * replays the files it is given or loops, making each input with the harness's generator or by
 * mutating a kept one. RunOne publishes the input in gCurrent, runs it through a Reader, and tells
 * whether it raised a feature not seen before, in which case Main keeps it for later mutation. A
 * failed check, a fatal signal and the watchdog end in SaveCurrent, which writes gCurrent to the
 * artifacts folder. That is why the run's state lives in globals, and why the reporter, handlers
 * and watchdog are set up before the first run.
 */
#include "FuzzEngine.h"

#include <errno.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "FuzzMemory.h"
#include "support/report/FailureReport.h"

// In the sanitizer build, a sanitizer that ends the program calls back
// after its report (the inputs are saved then).
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
constexpr bool kSanitized = true;
static void CallBackOnSanitizerDeath(void (*callback)(void)) {
  __sanitizer_set_death_callback(callback);
}
#else
constexpr bool kSanitized = false;
static void CallBackOnSanitizerDeath(void (*)(void)) {}
#endif

namespace fuzz {

// ---- choices ------------------------------------------------------------------

uint64_t Random::Next64() {
  // One SplitMix64 step: the state moves by a fixed odd constant and only the returned copy is
  // mixed. The sequence therefore depends on the seed alone, and a seed of 0 works like any other.
  uint64_t z = (mState += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Past the end this gives 0 and does not advance, so harness code can read on from a short input
// without checking its length.
uint8_t Reader::Byte() { return mAt < mSize ? mData[mAt++] : 0; }

// Low byte first, as Writer::U16 writes it. The low byte is read in a statement of its own,
// because the order of two calls within one expression is not fixed. With a single byte 0x34 left
// the result is 0x0034.
uint16_t Reader::U16() {
  uint16_t lo = Byte();
  return (uint16_t)(lo | Byte() << 8);
}

uint32_t Reader::U32() {
  uint32_t lo = U16();
  return lo | (uint32_t)U16() << 16;
}

// Takes eight bytes as the raw bit pattern, so NaNs, infinities and denormals can all come out.
double Reader::Double() {
  uint64_t bits = U32();
  bits |= (uint64_t)U32() << 32;
  double v;
  memcpy(&v, &bits, sizeof v);
  return v;
}

// The length prefix is folded into 0 to maxLength and then cut to what is left. With maxLength 4,
// a prefix of 7 gives 7 % 5 = 2 bytes, or 1 if only one byte remains.
std::string Reader::Text(size_t maxLength) {
  size_t length = U16() % (maxLength + 1);
  size_t left = mAt < mSize ? mSize - mAt : 0;
  if (length > left) length = left;
  std::string text((const char*)mData + mAt, length);
  mAt += length;
  return text;
}

std::string Reader::Rest() {
  std::string rest = mAt < mSize ? std::string((const char*)mData + mAt, mSize - mAt) : "";
  // Everything is consumed: later numbers read as 0 and later texts are empty.
  mAt = mSize;
  return rest;
}

void Writer::U16(uint16_t v) {
  Byte((uint8_t)v);
  Byte((uint8_t)(v >> 8));
}

void Writer::U32(uint32_t v) {
  U16((uint16_t)v);
  U16((uint16_t)(v >> 16));
}

void Writer::Double(double v) {
  uint64_t bits;
  memcpy(&bits, &v, sizeof bits);
  U32((uint32_t)bits);
  U32((uint32_t)(bits >> 32));
}

// The width depends on n alone, not on v, so a reader that knows n knows how many bytes to take:
// one for n = 256, four for n = 257. n must not be 0.
void Writer::Choice(uint32_t n, uint32_t v) {
  if (n <= 256)
    Byte((uint8_t)(v % n));
  else
    U32(v % n);
}

void Writer::Text(const std::string& text) {
  U16((uint16_t)text.size());
  mBytes += text.substr(0, 0xFFFF);
}

// The limit counts input bytes, not output characters: 200 unprintable bytes become 800
// characters. The backslash is escaped too, as \x5C, so that an escape in the output can't be
// mistaken for text of the input.
std::string Printable(const std::string& bytes, size_t most) {
  std::string out;
  for (size_t i = 0; i < bytes.size() && i < most; i++) {
    // Unsigned, since a negative char would be widened with its sign and print as more than two
    // hex digits.
    unsigned char c = (unsigned char)bytes[i];
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += (char)c;
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  if (bytes.size() > most) out += "...";
  return out;
}

// Places a copy of the bytes so that it ends exactly where an inaccessible page begins; reading
// one byte too far faults at once. With 4096-byte pages, 5000 bytes take two pages plus the fence,
// and the data starts at offset 8192 - 5000 = 3192. The start is therefore not aligned in general.
// For an empty input only the fence is mapped, and mData points at it.
FencedBytes::FencedBytes(const std::string& bytes) : mSize(bytes.size()) {
  size_t page = (size_t)sysconf(_SC_PAGESIZE);
  size_t pages = (bytes.size() + page - 1) / page;
  mMapped = (pages + 1) * page;
  mMapping = mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mMapping == MAP_FAILED) {
    fprintf(stderr, "fuzz: no memory for an input of %zu bytes\n", bytes.size());
    abort();
  }
  uint8_t* end = (uint8_t*)mMapping + pages * page;
  mprotect(end, page, PROT_NONE);
  uint8_t* start = end - bytes.size();
  if (!bytes.empty()) memcpy(start, bytes.data(), bytes.size());
  mData = start;
}

FencedBytes::~FencedBytes() { munmap(mMapping, mMapped); }

// ---- the state of a run -----------------------------------------------------------

namespace {

const Harness* gHarness = nullptr;
std::string gArtifacts = ".";
bool gVerbose = false;

// The input that runs now, for the handlers that save it.
std::string gCurrent;
// Atomic, because the watchdog thread reads this and gRunning while the main thread changes them.
std::atomic<uint64_t> gRunNumber{0};
std::atomic<bool> gRunning{false};
// Set by the first save and never cleared, so one death leaves one file even when it passes
// through several of the paths that save.
volatile sig_atomic_t gSaved = 0;

// The features of all runs so far; gRunFeatures holds those of the current run until RunOne merges
// them in.
std::set<uint32_t> gFeatures;
std::vector<uint32_t> gRunFeatures;
int gReports = 0;
std::string gLastCondition;
bool gForbidReports = false;
int gTotalReports = 0;

uint32_t Hash(const std::string& bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) h = (h ^ c) * 16777619u;
  return h;
}

// Writes the current input to the artifacts folder as KIND-HASH and says so
// on standard error. Only async-signal-safe calls: it runs in handlers.
void SaveCurrent(const char* kind) {
  if (gSaved) return;
  gSaved = 1;
  char path[512];
  uint32_t h = 2166136261u;
  // The same hash as Hash() computes, written out over gCurrent. An input that fails twice in the
  // same way gets the same name, and O_TRUNC replaces the earlier file.
  for (size_t i = 0; i < gCurrent.size(); i++) h = (h ^ (unsigned char)gCurrent[i]) * 16777619u;
  static const char kHex[] = "0123456789abcdef";
  size_t n = 0;
  // The two limits keep room for the rest of the name: the folder stops at 472 characters and the
  // kind at 492, which leaves 20 for the dash, eight hex digits and the terminator.
  for (const char* p = gArtifacts.c_str(); *p && n < sizeof path - 40; p++) path[n++] = *p;
  path[n++] = '/';
  for (const char* p = kind; *p && n < sizeof path - 20; p++) path[n++] = *p;
  path[n++] = '-';
  for (int shift = 28; shift >= 0; shift -= 4) path[n++] = kHex[(h >> shift) & 15];
  path[n] = 0;
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    size_t done = 0;
    // write may take only part of the bytes, so it goes on from where the last call stopped and
    // gives up on an error.
    while (done < gCurrent.size()) {
      ssize_t w = write(fd, gCurrent.data() + done, gCurrent.size() - done);
      if (w <= 0) break;
      done += (size_t)w;
    }
    close(fd);
  }
  const char* lines[] = {"\n", gHarness ? gHarness->name : "fuzz", ": ", kind,
                         ": the input is saved as ", path, "\n"};
  for (const char* line : lines) {
    ssize_t ignored = write(2, line, strlen(line));
    (void)ignored;
  }
}

void OnDeath() { SaveCurrent("crash"); }

// Fail and the watchdog save before they call abort, so their SIGABRT arrives here with gSaved
// set: no stack is printed and no second file is written under the kind "abort".
void OnSignal(int signal) {
  // Where it happened, unless a failed check said so already.
  if (!gSaved) {
    void* frames[48];
    int n = backtrace(frames, 48);
    // Writes straight to the descriptor; backtrace_symbols would allocate, which can deadlock if
    // the signal came from inside malloc.
    backtrace_symbols_fd(frames, n, 2);
  }
  // Between runs, and during the harness's setUp, no input is to blame, so none is saved.
  if (gRunning) SaveCurrent(signal == SIGABRT ? "abort" : "crash");
  // SA_RESETHAND put the default action back: raise it again.
  raise(signal);
}

void InstallHandlers() {
  CallBackOnSanitizerDeath(OnDeath);
  // A sanitizer catches the faults itself (and reports them); a handler of
  // ours would take its place.
  static char altStack[64 * 1024];
  stack_t ss = {};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof altStack;
  sigaltstack(&ss, nullptr);
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  // SA_NODEFER leaves the signal unblocked inside its handler, so that the raise at the end of
  // OnSignal takes effect there.
  action.sa_flags = SA_RESETHAND | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  // Needed in both builds, since failed checks and hangs end in abort.
  sigaction(SIGABRT, &action, nullptr);
  if (!kSanitized)
    for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) sigaction(s, &action, nullptr);
}

// Ends the program when one input runs longer than the limit: a thread of
// its own watches the run number, so that no signal interrupts the calls
// of the code under test.
void StartWatchdog(int seconds) {
  std::thread([seconds] {
    uint64_t seen = 0;
    int still = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
      uint64_t now = gRunNumber.load();
      // A new run number, or no run at all, restarts the count. With a limit of 3, the first look
      // at a run only notes its number and the next three looks, a second apart, end the program;
      // a run thus gets slightly more than the limit.
      if (!gRunning.load() || now != seen) {
        seen = now;
        still = 0;
        continue;
      }
      if (++still >= seconds) {
        SaveCurrent("hang");
        fprintf(stderr, "%s: one input ran for more than %d seconds\n", gHarness->name, seconds);
        abort();
      }
    }
  }).detach();
}

// Receives the failure reports of the code under test. A report is normally just behaviour: its
// condition's hash becomes a feature, so an input that reaches a new condition can enter the
// corpus. While reports are forbidden, it ends the program through Fail instead.
void Reporter(int32_t, int16_t, const char* sourcePath, int32_t line, const char* condition,
              const char*) {
  gReports++;
  gTotalReports++;
  gLastCondition = condition ? condition : "";
  if (gVerbose) fprintf(stderr, "failure report: %s:%d %s\n", sourcePath, line, condition);
  if (gForbidReports)
    Fail(sourcePath ? sourcePath : "?", line, std::string("failure report: ") + gLastCondition);
  Feature(0xFA11u, Hash(gLastCondition));
}

// ---- mutation ---------------------------------------------------------------------

const uint32_t kInterestingWords[] = {0,          1,          2,          0x7F,       0x80,
                                      0xFF,       0x100,      0x7FFF,     0x8000,     0xFFFF,
                                      0x10000,    0x7FFFFFFE, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE,
                                      0xFFFFFFFF, 0x40000000, 0x3FFFFFFF, 0xFF00,     0x8000100};
const char kInterestingBytes[] = "\0\x01\x7F\x80\xFF \t\r\n,.;:\\%#0-+eE()\"'";

// Applies a few random edits in a row, each to the result of the one before; n is taken afresh
// every round because edits change the length. Edits that need existing bytes do nothing on an
// empty string.
void Mutate(Random& r, std::string* s, const std::vector<std::string>& corpus,
            const std::vector<std::string>& dictionary, size_t maxLength) {
  int count = 1 + (int)r.Below(4);
  for (int k = 0; k < count; k++) {
    size_t n = s->size();
    switch (r.Below(11)) {
      case 0:  // flip a bit
        if (n) (*s)[r.Below((uint32_t)n)] ^= (char)(1 << r.Below(8));
        break;
      case 1:  // a random byte
        if (n) (*s)[r.Below((uint32_t)n)] = (char)r.Below(256);
        break;
      case 2:  // an interesting byte
        // sizeof less one leaves out only the terminator; strlen would give 0, as the list starts
        // with a zero byte.
        if (n) (*s)[r.Below((uint32_t)n)] = kInterestingBytes[r.Below(sizeof kInterestingBytes - 1)];
        break;
      case 3: {  // insert random bytes
        size_t at = r.Below((uint32_t)n + 1), len = 1 + r.Below(8);
        std::string bytes;
        for (size_t i = 0; i < len; i++) bytes += (char)r.Below(256);
        s->insert(at, bytes);
        break;
      }
      case 4:  // delete a range
        if (n) {
          // Removes at most 16 bytes and never reaches past the end: with n = 20 and at = 10, up
          // to 10.
          size_t at = r.Below((uint32_t)n), len = 1 + r.Below((uint32_t)(n - at < 16 ? n - at : 16));
          s->erase(at, len);
        }
        break;
      case 5:  // copy a range elsewhere
        if (n) {
          size_t from = r.Below((uint32_t)n), len = 1 + r.Below((uint32_t)(n - from));
          std::string chunk = s->substr(from, len);
          s->insert(r.Below((uint32_t)n + 1), chunk);
        }
        break;
      case 6:  // an interesting 16- or 32-bit value
        if (n >= 2) {
          uint32_t v = kInterestingWords[r.Below(sizeof kInterestingWords / 4)];
          size_t width = n >= 4 && r.OneIn(2) ? 4 : 2;
          // The whole value fits: with n = 5 and width 4, it can start at 0 or 1. Its bytes go in
          // low first, the order in which Reader puts numbers together.
          size_t at = r.Below((uint32_t)(n - width + 1));
          for (size_t i = 0; i < width; i++) (*s)[at + i] = (char)(v >> (8 * i));
        }
        break;
      case 7:  // add or take a little from a byte
        if (n) {
          size_t at = r.Below((uint32_t)n);
          (*s)[at] = (char)((unsigned char)(*s)[at] + (int)r.Below(33) - 16);
        }
        break;
      case 8:  // splice another input in
        if (!corpus.empty()) {
          const std::string& other = corpus[r.Below((uint32_t)corpus.size())];
          if (!other.empty()) {
            size_t from = r.Below((uint32_t)other.size());
            std::string chunk = other.substr(from, 1 + r.Below((uint32_t)(other.size() - from)));
            size_t at = r.Below((uint32_t)n + 1);
            if (r.OneIn(2))
              s->insert(at, chunk);
            else
              s->replace(at, chunk.size(), chunk);
          }
        }
        break;
      case 9:  // a word of the harness's dictionary
        if (!dictionary.empty()) {
          const std::string& word = dictionary[r.Below((uint32_t)dictionary.size())];
          size_t at = r.Below((uint32_t)n + 1);
          if (r.OneIn(2))
            s->insert(at, word);
          else
            s->replace(at, word.size(), word);
        }
        break;
      case 10:  // cut the end
        if (n) s->resize(r.Below((uint32_t)n));
        break;
    }
  }
  // Only the final result is cut; between rounds the string may exceed the limit, as copying a
  // range can double it.
  if (s->size() > maxLength) s->resize(maxLength);
}

bool ReadFile(const char* path, std::string* bytes) {
  FILE* f = fopen(path, "rb");
  if (!f) return false;
  char buffer[65536];
  size_t n;
  bytes->clear();
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes->append(buffer, n);
  fclose(f);
  return true;
}

// Creates each parent in turn: "a/b" makes "a", then "a/b". Starting at 1 skips the empty path
// before a leading slash. Results are ignored, since a folder that already exists is the usual
// case.
void MakeFolders(const std::string& path) {
  for (size_t at = 1; at <= path.size(); at++)
    if (at == path.size() || path[at] == '/') mkdir(path.substr(0, at).c_str(), 0755);
}

// Runs one input; true when it showed a behaviour not seen before.
bool RunOne(const std::string& input) {
  // Set before gRunning, so that whatever interrupts the run finds the right input to save. The
  // Reader below points into this string, which must not change until the harness returns.
  gCurrent = input;
  gRunFeatures.clear();
  gReports = 0;
  gLastCondition.clear();
  gRunNumber++;
  gRunning = true;
  Reader reader((const uint8_t*)gCurrent.data(), gCurrent.size());
  gHarness->run(reader);
  gRunning = false;
  bool fresh = false;
  // No early exit: every feature has to be inserted, or a later run would count the rest as new.
  for (uint32_t f : gRunFeatures) fresh |= gFeatures.insert(f).second;
  return fresh;
}

double Now() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

}  // namespace

// Does not return. The message goes out first, then the input is saved as "failure", and only then
// does abort raise the signal.
void Fail(const char* file, int line, const std::string& what) {
  fprintf(stderr, "\n%s: check failed at %s:%d\n  %s\n  input (%zu bytes): %s\n", gHarness->name,
          file, line, what.c_str(), gCurrent.size(), Printable(gCurrent, 200).c_str());
  SaveCurrent("failure");
  abort();
}

void Feature(uint32_t feature) { gRunFeatures.push_back(feature); }

int FailureReportCount() { return gReports; }
const std::string& LastFailureCondition() { return gLastCondition; }
// Stays in force across inputs, as RunOne does not reset it.
void ForbidFailureReports(bool forbid) { gForbidReports = forbid; }

// Returns 0 after a full run or replay, 1 when memory grew too much, and 2 for bad arguments or an
// unreadable file. A failing input never gets to a return: it ends the process by a signal.
int Main(int argc, char** argv, const Harness& harness) {
  gHarness = &harness;
  double seconds = 3;
  // Zero runs means that the time decides; any other number makes the loop ignore --seconds.
  uint64_t runs = 0, seed = 1;
  int timeout = 20;
  size_t maxLength = 4096;
  std::vector<const char*> files;
  gArtifacts = std::string("fuzz-artifacts/") + harness.name;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        fprintf(stderr, "%s: %s needs a value\n", harness.name, name);
        exit(2);
      }
      // Steps i past the value, so the loop does not take it for an option or an input file.
      return argv[++i];
    };
    if (a == "--seconds") seconds = atof(value("--seconds"));
    else if (a == "--runs") runs = strtoull(value("--runs"), nullptr, 10);
    else if (a == "--seed") seed = strtoull(value("--seed"), nullptr, 10);
    else if (a == "--timeout") timeout = atoi(value("--timeout"));
    else if (a == "--artifacts") gArtifacts = value("--artifacts");
    else if (a == "--max-length") maxLength = (size_t)atol(value("--max-length"));
    else if (a == "--verbose") gVerbose = true;
    else if (a.compare(0, 2, "--") == 0) {
      fprintf(stderr,
              "usage: %s [--seconds S] [--runs N] [--seed N] [--timeout S] [--artifacts DIR]\n"
              "       [--max-length N] [--verbose] [INPUT_FILE...]\n",
              harness.name);
      return 2;
    } else {
      files.push_back(argv[i]);
    }
  }
  // Must come before any run, because SaveCurrent opens its file without creating folders.
  MakeFolders(gArtifacts);
  SetFailureReporter(Reporter);
  InstallHandlers();
  StartWatchdog(timeout);
  if (harness.setUp) harness.setUp();

  if (!files.empty()) {
    for (const char* path : files) {
      std::string input;
      if (!ReadFile(path, &input)) {
        fprintf(stderr, "%s: cannot read %s\n", harness.name, path);
        return 2;
      }
      // A replay only has to survive the input, so the result is ignored. gReports still holds
      // this input's count afterwards, as RunOne clears it at the start.
      RunOne(input);
      printf("%s: %s ran (%zu bytes, %d failure reports)\n", harness.name, path, input.size(),
             gReports);
    }
    return 0;
  }

  Random random(seed);
  std::vector<std::string> corpus;
  std::vector<std::string> dictionary = harness.dictionary;
  for (const std::string& s : harness.seeds) {
    // Seeds join the corpus whether or not they show anything new, but their features are
    // recorded, so later inputs must go beyond them.
    RunOne(s);
    corpus.push_back(s);
  }
  constexpr size_t kMostInCorpus = 4096;
  // Seeds count as runs: --runs 100 with 10 seeds leaves 90 for the loop.
  uint64_t count = harness.seeds.size(), generated = 0;
  const double start = Now();
  // The memory is sampled once the corpus has settled (a tenth of the
  // runs, or of the time), and at the end.
  MemorySample settled;
  size_t corpusBytes = 0, settledCorpusBytes = 0;
  bool sampled = false;
  for (;;) {
    // With --runs 1000 the sample is taken at run 100. This test stands before the exit test, so
    // that settled is filled even when the seeds alone use up the runs.
    if (!sampled && (runs ? count >= runs / 10 : Now() - start >= seconds / 10)) {
      settled = SampleMemory();
      settledCorpusBytes = corpusBytes;
      sampled = true;
    }
    if (runs ? count >= runs : Now() - start >= seconds) break;
    std::string input;
    // About one input in three is built afresh; the others start as a copy of a corpus entry, so
    // the entry itself stays unchanged.
    if (corpus.empty() || random.OneIn(3)) {
      Writer w;
      harness.generate(random, w);
      input = w.Bytes();
      generated++;
    } else {
      input = corpus[random.Below((uint32_t)corpus.size())];
      Mutate(random, &input, corpus, dictionary, maxLength);
    }
    if (input.size() > maxLength) input.resize(maxLength);
    if (RunOne(input)) {
      corpusBytes += input.size();
      if (corpus.size() < kMostInCorpus)
        corpus.push_back(input);
      else
        corpus[random.Below((uint32_t)corpus.size())] = input;
      // Words for the mutator: short runs of the inputs that found something.
      if (input.size() >= 2 && dictionary.size() < 512)
        dictionary.push_back(input.substr(random.Below((uint32_t)input.size() - 1),
                                          2 + random.Below(6)));
    }
    count++;
  }
  double elapsed = Now() - start;
  // The corpus and the mutator's words hold copies of the inputs kept:
  // twice their bytes, and the containers' own, explain their growth.
  MemorySample end = SampleMemory();
  printf("%s: %s\n", harness.name, MemoryLine(settled, end).c_str());
  // Only growth since the settled sample is excused: 10,000 bytes of inputs kept after it allow
  // for 40,000.
  std::string problem = MemoryGrowthProblem(settled, end, 4 * (corpusBytes - settledCorpusBytes));
  if (!problem.empty()) {
    fprintf(stderr, "%s: %s\n", harness.name, problem.c_str());
    return 1;
  }
  printf("%s: %llu runs (%llu generated) in %.1f s from seed %llu: corpus %zu, behaviours %zu, "
         "failure reports %d; no failure\n",
         harness.name, (unsigned long long)count, (unsigned long long)generated, elapsed,
         (unsigned long long)seed, corpus.size(), gFeatures.size(), gTotalReports);
  return 0;
}

}  // namespace fuzz
