/* A plug-in of the emulator (qemu-i386 -plugin) that counts the guest
 * instructions a benchmark executes between two marks. The benchmark marks
 * a region with a system call that no kernel has (BenchInstructions.h):
 * the number, then 1 and the region's id to start, 0 and the id to stop.
 * At each stop the plug-in writes "guest-instructions <id> <count>" to the
 * emulator's log (-D file). Built for the host, not the guest.
 *
 * With the argument "whole" (-plugin qemu_insn_count.so,whole=on) it also
 * writes, when the program ends, "guest-instructions-whole <all> <own>":
 * every instruction of the process, and those of the main program's own
 * code (not the dynamic linker's nor the shared libraries').
 *
 * With the argument "threads=on" each guest thread counts apart (a call
 * at every block instead of an inline addition, slower but exact), for
 * benchmarks whose threads run at once: the shared inline counter would
 * lose additions made at the same moment. The marks then count the
 * instructions of every thread between them.
 *
 * With the argument "profile=on" it also counts the instructions of each
 * translated block by the block's start address, and prints every block
 * that ran, most instructions first, as "guest-profile <address> <count>"
 * (hexadecimal guest address, decimal count) when the program ends. With
 * "region=<id>" as well, the counts start at that region's start mark and
 * are printed at its stop mark, so that the profile shows one piece of
 * work. scripts/bench_profile.py runs a benchmark so and names the
 * functions the addresses lie in.
 *
 * The few declarations below are the emulator's public plug-in interface
 * (version 1), written out because no package installs its header. */
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
typedef struct qemu_info_t qemu_info_t;
enum qemu_plugin_op { QEMU_PLUGIN_INLINE_ADD_U64 };
typedef void (*tb_trans_cb)(qemu_plugin_id_t id, struct qemu_plugin_tb* tb);
typedef void (*udata_cb)(qemu_plugin_id_t id, void* userdata);
typedef void (*vcpu_udata_cb)(unsigned int vcpu_index, void* userdata);
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS };
typedef void (*syscall_cb)(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1,
                           uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                           uint64_t a7, uint64_t a8);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t id, tb_trans_cb cb);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t id, syscall_cb cb);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb* tb);
void qemu_plugin_register_vcpu_tb_exec_inline(struct qemu_plugin_tb* tb, enum qemu_plugin_op op,
                                              void* ptr, uint64_t imm);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb* tb, vcpu_udata_cb cb,
                                          enum qemu_plugin_cb_flags flags, void* userdata);
void qemu_plugin_outs(const char* string);
uint64_t qemu_plugin_tb_vaddr(const struct qemu_plugin_tb* tb);
uint64_t qemu_plugin_start_code(void);
uint64_t qemu_plugin_end_code(void);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t id, udata_cb cb, void* userdata);

#define EXPORT __attribute__((visibility("default")))
EXPORT int qemu_plugin_version = 1;

/* Must match BenchInstructions.h. */
#define MARK_SYSCALL 0x51AE

static uint64_t executed;  /* every guest instruction since the start */
static uint64_t started;
static uint64_t own;  /* those of the main program's code */
static int wholeCounts; /* whole=on */

/* threads=on: a counter for each guest thread, on lines of their own. */
#define MAX_THREADS 256
static int perThread;
static struct {
  uint64_t count;
  char pad[56];
} threadCounts[MAX_THREADS];
static uint64_t otherThreads; /* threads beyond the table (rare; not exact) */

static void block_ran(unsigned int vcpu, void* n) {
  if (vcpu < MAX_THREADS) threadCounts[vcpu].count += (uintptr_t)n;
  else __atomic_fetch_add(&otherThreads, (uintptr_t)n, __ATOMIC_RELAXED);
}

static uint64_t total(void) {
  if (!perThread) return executed;
  uint64_t sum = __atomic_load_n(&otherThreads, __ATOMIC_RELAXED);
  for (int i = 0; i < MAX_THREADS; ++i) sum += __atomic_load_n(&threadCounts[i].count, __ATOMIC_RELAXED);
  return sum;
}

/* profile=on: a count for each block start address (open addressing; a
 * block translated again, after a flush, finds its old entry). */
#define PROFILE_SLOTS (1u << 20)
static int profiling;
static int64_t profileRegion = -1;
static struct block {
  uint64_t at;
  uint64_t count;
} *blocks;
static unsigned blockCount;

static uint64_t* block_counter(uint64_t at) {
  uint64_t key = at + 1; /* 0 marks a free slot */
  unsigned slot = (unsigned)((key * 0x9E3779B97F4A7C15ull) >> 44) & (PROFILE_SLOTS - 1);
  for (unsigned probes = 0; probes < PROFILE_SLOTS; ++probes, slot = (slot + 1) & (PROFILE_SLOTS - 1)) {
    uint64_t seen = 0;
    if (__atomic_compare_exchange_n(&blocks[slot].at, &seen, key, 0, __ATOMIC_RELAXED,
                                    __ATOMIC_RELAXED)) {
      __atomic_fetch_add(&blockCount, 1, __ATOMIC_RELAXED);
      return &blocks[slot].count;
    }
    if (seen == key) return &blocks[slot].count;
  }
  return NULL; /* full: the block goes uncounted */
}

static int by_count(const void* a, const void* b) {
  uint64_t x = ((const struct block*)a)->count, y = ((const struct block*)b)->count;
  return x < y ? 1 : x > y ? -1 : 0;
}

static void profile_print(void) {
  struct block* ran = malloc(sizeof *ran * (blockCount ? blockCount : 1));
  if (!ran) return;
  unsigned n = 0;
  for (unsigned i = 0; i < PROFILE_SLOTS; ++i)
    if (blocks[i].at && blocks[i].count && n < blockCount) {
      ran[n].at = blocks[i].at - 1;
      ran[n++].count = blocks[i].count;
    }
  qsort(ran, n, sizeof *ran, by_count);
  for (unsigned i = 0; i < n; ++i) {
    char line[64];
    snprintf(line, sizeof line, "guest-profile %" PRIx64 " %" PRIu64 "\n", ran[i].at, ran[i].count);
    qemu_plugin_outs(line);
  }
  free(ran);
}

static void profile_clear(void) {
  for (unsigned i = 0; i < PROFILE_SLOTS; ++i) __atomic_store_n(&blocks[i].count, 0, __ATOMIC_RELAXED);
}

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  size_t n = qemu_plugin_tb_n_insns(tb);
  if (perThread)
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_ran, QEMU_PLUGIN_CB_NO_REGS, (void*)(uintptr_t)n);
  else
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
  uint64_t at = qemu_plugin_tb_vaddr(tb);
  if (at >= qemu_plugin_start_code() && at < qemu_plugin_end_code())
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &own, n);
  if (profiling) {
    uint64_t* counter = block_counter(at);
    if (counter) qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, counter, n);
  }
}

static void exited(qemu_plugin_id_t id, void* userdata) {
  (void)id, (void)userdata;
  if (profiling && profileRegion < 0) profile_print();
  if (!wholeCounts) return;
  char line[96];
  snprintf(line, sizeof line, "guest-instructions-whole %" PRIu64 " %" PRIu64 "\n", total(), own);
  qemu_plugin_outs(line);
}

static void syscall_seen(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t on,
                         uint64_t region, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                         uint64_t a7, uint64_t a8) {
  (void)id, (void)vcpu, (void)a3, (void)a4, (void)a5, (void)a6, (void)a7, (void)a8;
  if (num != MARK_SYSCALL) return;
  if (on) {
    if (profiling && (int64_t)region == profileRegion) profile_clear();
    started = total();
    return;
  }
  if (profiling && (int64_t)region == profileRegion) profile_print();
  char line[96];
  snprintf(line, sizeof line, "guest-instructions %" PRIu64 " %" PRIu64 "\n", region,
           total() - started);
  qemu_plugin_outs(line);
}

EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                               char** argv) {
  (void)info;
  for (int i = 0; i < argc; ++i)
    if (strcmp(argv[i], "whole=on") == 0)
      wholeCounts = 1;
    else if (strcmp(argv[i], "threads=on") == 0)
      perThread = 1;
    else if (strcmp(argv[i], "profile=on") == 0)
      profiling = 1;
    else if (strncmp(argv[i], "region=", 7) == 0)
      profileRegion = strtoll(argv[i] + 7, NULL, 10);
  if (profiling && !(blocks = calloc(PROFILE_SLOTS, sizeof *blocks))) return -1;
  if (wholeCounts || profiling) qemu_plugin_register_atexit_cb(id, exited, NULL);
  qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
  qemu_plugin_register_vcpu_syscall_cb(id, syscall_seen);
  return 0;
}
