// Guest instructions of a benchmark's regions, for the builds whose i386
// programs run under the emulator (where times say little about the code):
// the benchmark runs itself again under the emulator with the counting
// plug-in (bench/insn/qemu_insn_count.c), marking each region it measures,
// and reads the counts back. Natively the marks are system calls that fail
// at once, and no counting run is made.
//
//   if (BenchCountingRun(argc, argv)) {  // the counting run: marked work only
//     BenchMarkStart(1); Ours(); BenchMarkStop(1);
//     BenchMarkStart(2); Peer(); BenchMarkStop(2);
//     return 0;
//   }
//   ... timed rounds ...
//   std::map<int, double> counts = BenchCountInstructions(argv[0]);
#pragma once
#include <glib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <map>
#include <string>

// The number no kernel gives a system call; the plug-in watches for it.
constexpr long kBenchMarkSyscall = 0x51AE;
constexpr const char kBenchCountingFlag[] = "--count-instructions";

inline void BenchMarkStart(int region) { syscall(kBenchMarkSyscall, 1, region); }
inline void BenchMarkStop(int region) { syscall(kBenchMarkSyscall, 0, region); }

// QN_BENCH_MAPS=<file>: the counting run copies its memory map there as it
// ends (the emulator shows the guest's own addresses in /proc/self/maps), so
// that scripts/bench_profile.py can name the functions of a profile.
inline void BenchWriteMaps() {
  const char* path = getenv("QN_BENCH_MAPS");
  if (!path) return;
  gchar* maps = nullptr;
  gsize length = 0;
  if (g_file_get_contents("/proc/self/maps", &maps, &length, nullptr))
    g_file_set_contents(path, maps, (gssize)length, nullptr);
  g_free(maps);
}

// Whether this run is the counting run that BenchCountInstructions starts.
inline bool BenchCountingRun(int argc, char** argv) {
  bool counting = argc > 1 && strcmp(argv[1], kBenchCountingFlag) == 0;
  if (counting && getenv("QN_BENCH_MAPS")) atexit(BenchWriteMaps);
  return counting;
}

// Runs the program again under the emulator with the counting plug-in and
// answers the instructions of each region it marked; empty where programs
// run natively or the run fails. threads: the benchmark's threads run at
// once, and each counts apart (the plug-in's "threads=on"); a region then
// counts the work of every thread.
//
// QN_BENCH_INSN_LOG=<log>: scripts/bench.sh made the same counting run
// already, beside the timed runs of other programs (the counts are exact
// whatever the load), and writes "<log>.done" ("<status> <threads on|off>")
// when it ends; the counts are read from there once it has ended, and the
// run is made here only when that one failed or was made with other
// threads.
inline bool BenchReadCounts(const char* log, std::map<int, double>* counts) {
  FILE* in = fopen(log, "r");
  if (!in) return false;
  int region = 0;
  double count = 0;
  char line[128];
  while (fgets(line, sizeof line, in))
    if (sscanf(line, "guest-instructions %d %lf", &region, &count) == 2) (*counts)[region] = count;
  fclose(in);
  return true;
}

inline bool BenchCountsMadeBefore(bool threads, std::map<int, double>* counts) {
  const char* log = getenv("QN_BENCH_INSN_LOG");
  if (!log || !*log) return false;
  std::string done = std::string(log) + ".done";
  // The script ends every counting run it starts; the bound only keeps a
  // run whose script was killed from waiting for ever.
  for (int i = 0; i < 4 * 3600 * 10 && access(done.c_str(), F_OK) != 0; ++i) g_usleep(100000);
  int status = -1;
  char made[8] = "";
  FILE* in = fopen(done.c_str(), "r");
  if (!in) return false;
  bool read = fscanf(in, "%d %7s", &status, made) == 2;
  fclose(in);
  if (!read || status != 0 || strcmp(made, threads ? "on" : "off") != 0) return false;
  return BenchReadCounts(log, counts);
}

inline std::map<int, double> BenchCountInstructions(const char* self, bool threads = false) {
  std::map<int, double> counts;
#if defined(QN_BENCH_EMULATOR) && defined(QN_BENCH_INSN_PLUGIN)
  if (BenchCountsMadeBefore(threads, &counts)) return counts;
  counts.clear();
  char log[] = "/tmp/qn_bench_insn_XXXXXX";
  int fd = mkstemp(log);
  if (fd < 0) return counts;
  close(fd);
  std::string plugin = std::string(QN_BENCH_INSN_PLUGIN) + (threads ? ",threads=on" : "");
  const char* argv[] = {QN_BENCH_EMULATOR, "-plugin", plugin.c_str(), "-d", "plugin",
                        "-D", log, self, kBenchCountingFlag, nullptr};
  gint status = -1;
  if (g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_STDOUT_TO_DEV_NULL,
                   nullptr, nullptr, nullptr, nullptr, &status, nullptr) &&
      status == 0)
    BenchReadCounts(log, &counts);
  unlink(log);
#else
  (void)self;
  (void)threads;
#endif
  return counts;
}
