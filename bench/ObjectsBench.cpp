// Creating and releasing objects of a run-time class against new/delete of
// a C++ object of the same size on the same allocator (the runtime's own
// operator new), one at a time and 1,000 alive at a time. Prints the best
// round of each and "ratio objects <runtime / new+delete>" (one at a time)
// and "ratio objects_batch" (1,000 alive at a time).
//
// Run: qemu-i386 bench/bench_objects [count per round] [rounds]
#include <stdio.h>
#include <stdlib.h>

#include "BenchClock.h"
#include "objects/core/RuntimeObject.h"

namespace {

struct SameSized {
  SameSized() : a(0), b(0) {}
  virtual ~SameSized() {}
  void* header[5];
  int32_t a, b;
};

constexpr long kBatch = 1000;

void Report(const char* name, const char* what, long count, double ours, double peer) {
  printf("%-40s %10ld: runtime %7.3f ms, new/delete %7.3f ms\n", what, count, ours * 1e3,
         peer * 1e3);
  printf("ratio %s %.3f\n", name, ours / peer);
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? atol(argv[1]) : 1000000;
  int rounds = argc > 2 ? atoi(argv[2]) : 5;
  if (count < kBatch) count = kBatch;
  if (rounds < 1) rounds = 1;
  RuntimeClass* root = RuntimeNewClass(nullptr, 0, 0, 0, 0, 0);
  root->instanceSize = 24;
  RuntimeClass* c = RuntimeNewClass(root, 0, 0, 0, 0, 0);
  c->instanceSize = (int32_t)sizeof(SameSized);

  // Ours and the peer in turn, round by round, so that a change of load on a
  // shared machine meets both alike.
  volatile long sink = 0;
  double ours, peer;
  BenchBestTimes(
      rounds,
      [&] {
        for (long i = 0; i < count; i++) {
          RuntimeObject* o = RuntimeNewObject(c);
          sink += o->refCount;
          RuntimeUnlockObject(o);
        }
      },
      [&] {
        for (long i = 0; i < count; i++) {
          SameSized* volatile p = new SameSized();
          sink += p->a;
          delete p;
        }
      },
      &ours, &peer);
  Report("objects", "create + release, one at a time", count, ours, peer);

  // Many objects alive at once: the live list and the allocator's pools.
  static RuntimeObject* live[kBatch];
  static SameSized* peers[kBatch];
  double oursBatch, peerBatch;
  BenchBestTimes(
      rounds,
      [&] {
        for (long i = 0; i < count; i += kBatch) {
          for (long j = 0; j < kBatch; j++) live[j] = RuntimeNewObject(c);
          for (long j = 0; j < kBatch; j++) RuntimeUnlockObject(live[j]);
        }
      },
      [&] {
        for (long i = 0; i < count; i += kBatch) {
          for (long j = 0; j < kBatch; j++) peers[j] = new SameSized();
          for (long j = 0; j < kBatch; j++) delete peers[j];
        }
      },
      &oursBatch, &peerBatch);
  Report("objects_batch", "create + release, 1,000 alive at a time", count, oursBatch, peerBatch);
  printf("checksum %ld\n", (long)sink);
  return 0;
}
