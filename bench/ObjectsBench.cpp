// Creating and releasing objects of a run-time class against new/delete of
// a C++ object of the same size on the same allocator (the runtime's own
// operator new), one at a time and 1,000 alive at a time. Prints the best
// round of each and "ratio objects <runtime / new+delete>" (one at a time)
// and "ratio objects_batch" (1,000 alive at a time). Where i386 runs under
// the emulator, the guest instructions of 100,000 of each are counted too
// (BenchInstructions.h): "ratio objects_insns" and "ratio
// objects_batch_insns".
//
// Run: qemu-i386 bench/bench_objects [count per round] [rounds]
#include <stdio.h>
#include <stdlib.h>

#include <map>

#include "BenchClock.h"
#include "BenchInstructions.h"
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

  volatile long sink = 0;
  static RuntimeObject* live[kBatch];
  static SameSized* peers[kBatch];
  auto oursOne = [&](long n) {
    for (long i = 0; i < n; i++) {
      RuntimeObject* o = RuntimeNewObject(c);
      sink += o->refCount;
      RuntimeUnlockObject(o);
    }
  };
  auto peerOne = [&](long n) {
    for (long i = 0; i < n; i++) {
      SameSized* volatile p = new SameSized();
      sink += p->a;
      delete p;
    }
  };
  // Many objects alive at once: the live list and the allocator's pools.
  auto oursBatch = [&](long n) {
    for (long i = 0; i < n; i += kBatch) {
      for (long j = 0; j < kBatch; j++) live[j] = RuntimeNewObject(c);
      for (long j = 0; j < kBatch; j++) RuntimeUnlockObject(live[j]);
    }
  };
  auto peerBatch = [&](long n) {
    for (long i = 0; i < n; i += kBatch) {
      for (long j = 0; j < kBatch; j++) peers[j] = new SameSized();
      for (long j = 0; j < kBatch; j++) delete peers[j];
    }
  };

  if (BenchCountingRun(argc, argv)) {
    constexpr long kCounted = 100000;
    // A round of each first: the pools and the allocator's arenas stand.
    oursOne(kCounted), peerOne(kCounted), oursBatch(kCounted), peerBatch(kCounted);
    BenchMarkStart(1);
    oursOne(kCounted);
    BenchMarkStop(1);
    BenchMarkStart(2);
    peerOne(kCounted);
    BenchMarkStop(2);
    BenchMarkStart(3);
    oursBatch(kCounted);
    BenchMarkStop(3);
    BenchMarkStart(4);
    peerBatch(kCounted);
    BenchMarkStop(4);
    return 0;
  }

  // Ours and the peer in turn, round by round, so that a change of load on a
  // shared machine meets both alike.
  double ours, peer;
  BenchBestTimes(rounds, [&] { oursOne(count); }, [&] { peerOne(count); }, &ours, &peer);
  Report("objects", "create + release, one at a time", count, ours, peer);
  double oursBatchTime, peerBatchTime;
  BenchBestTimes(rounds, [&] { oursBatch(count); }, [&] { peerBatch(count); }, &oursBatchTime,
                 &peerBatchTime);
  Report("objects_batch", "create + release, 1,000 alive at a time", count, oursBatchTime,
         peerBatchTime);
  std::map<int, double> counts = BenchCountInstructions(argv[0]);
  if (counts.count(2) && counts.count(4) && counts[2] > 0 && counts[4] > 0) {
    printf("guest instructions  runtime %10.0f / %10.0f   new/delete %10.0f / %10.0f\n",
           counts[1], counts[3], counts[2], counts[4]);
    printf("ratio objects_insns %.3f\n", counts[1] / counts[2]);
    printf("ratio objects_batch_insns %.3f\n", counts[3] / counts[4]);
  }
  printf("checksum %ld\n", (long)sink);
  return 0;
}
