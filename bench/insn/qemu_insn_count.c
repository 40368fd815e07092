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
 * With the argument "sample=<region>" it also counts the instructions of
 * each translated block of the main program's code while that region
 * runs, and at the region's stop writes the busiest blocks, one line each:
 * "sample <offset> <instructions>", the offset from the start of the
 * program's code (the first executable segment), for addr2line or nm
 * once the segment's own address is added; "sample-other <instructions>"
 * counts the shared libraries' and the dynamic linker's.
 *
 * The few declarations below are the emulator's public plug-in interface
 * (version 1), written out because no package installs its header. */
#include <inttypes.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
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

/* threads=on: a counter for each guest thread, on lines of their own. */
#define MAX_THREADS 256
static int perThread;
static struct {
  uint64_t count;
  char pad[56];
} threadCounts[MAX_THREADS];
static uint64_t otherThreads; /* threads beyond the table (rare; not exact) */

/* sample=<region>: a counter for each translated block of the program. */
#include <stdlib.h>
static int sampleRegion = -1;
static int sampling;
typedef struct {
  uint64_t at;
  uint64_t count;
} Block;
static Block** blocks;
static size_t blockCount, blockRoom;

static Block* new_block(uint64_t at) {
  if (blockCount == blockRoom) {
    blockRoom = blockRoom ? 2 * blockRoom : 4096;
    blocks = realloc(blocks, blockRoom * sizeof *blocks);
  }
  Block* b = calloc(1, sizeof *b);
  b->at = at;
  return blocks[blockCount++] = b;
}

static int by_address(const void* a, const void* b) {
  const Block* x = *(Block* const*)a;
  const Block* y = *(Block* const*)b;
  return x->at < y->at ? -1 : x->at > y->at;
}
static int by_count(const void* a, const void* b) {
  const Block* x = a;
  const Block* y = b;
  return x->count > y->count ? -1 : x->count < y->count;
}

/* Writes the busiest blocks (a block translated again adds to the first). */
static void write_samples(uint64_t all) {
  if (!blockCount) return;
  qsort(blocks, blockCount, sizeof *blocks, by_address);
  Block* order = malloc(blockCount * sizeof *order);
  size_t n = 0;
  uint64_t mine = 0;
  for (size_t i = 0; i < blockCount; i++) {
    mine += blocks[i]->count;
    if (n && order[n - 1].at == blocks[i]->at) order[n - 1].count += blocks[i]->count;
    else order[n++] = *blocks[i];
  }
  qsort(order, n, sizeof *order, by_count);
  char line[96];
  for (size_t i = 0; i < n && i < 400 && order[i].count; i++) {
    snprintf(line, sizeof line, "sample %" PRIx64 " %" PRIu64 "\n",
             order[i].at - qemu_plugin_start_code(), order[i].count);
    qemu_plugin_outs(line);
  }
  free(order);
  snprintf(line, sizeof line, "sample-other %" PRIu64 "\n", all - mine);
  qemu_plugin_outs(line);
}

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

static void translated(qemu_plugin_id_t id, struct qemu_plugin_tb* tb) {
  (void)id;
  size_t n = qemu_plugin_tb_n_insns(tb);
  if (perThread)
    qemu_plugin_register_vcpu_tb_exec_cb(tb, block_ran, QEMU_PLUGIN_CB_NO_REGS, (void*)(uintptr_t)n);
  else
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &executed, n);
  uint64_t at = qemu_plugin_tb_vaddr(tb);
  if (at >= qemu_plugin_start_code() && at < qemu_plugin_end_code()) {
    qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64, &own, n);
    if (sampleRegion >= 0)
      qemu_plugin_register_vcpu_tb_exec_inline(tb, QEMU_PLUGIN_INLINE_ADD_U64,
                                               &new_block(at)->count, n);
  }
}

static void exited(qemu_plugin_id_t id, void* userdata) {
  (void)id, (void)userdata;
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
    started = total();
    if ((int64_t)region == sampleRegion) {
      for (size_t i = 0; i < blockCount; i++) blocks[i]->count = 0;
      sampling = 1;
    }
    return;
  }
  if (sampling && (int64_t)region == sampleRegion) {
    sampling = 0;
    write_samples(total() - started);
  }
  char line[96];
  snprintf(line, sizeof line, "guest-instructions %" PRIu64 " %" PRIu64 "\n", region,
           total() - started);
  qemu_plugin_outs(line);
}

EXPORT int qemu_plugin_install(qemu_plugin_id_t id, const qemu_info_t* info, int argc,
                               char** argv) {
  (void)info;
  qemu_plugin_register_vcpu_tb_trans_cb(id, translated);
  for (int i = 0; i < argc; ++i)
    if (strcmp(argv[i], "whole=on") == 0)
      qemu_plugin_register_atexit_cb(id, exited, NULL);
    else if (strcmp(argv[i], "threads=on") == 0)
      perThread = 1;
    else if (strncmp(argv[i], "sample=", 7) == 0)
      sampleRegion = atoi(argv[i] + 7);
  qemu_plugin_register_vcpu_syscall_cb(id, syscall_seen);
  return 0;
}
