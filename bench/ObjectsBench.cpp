// Creating and releasing objects of a run-time class against new/delete of
// a C++ object of the same size: qemu-i386 bench/bench_objects [count]
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include "objects/RuntimeObject.h"

namespace {

struct SameSized {
  SameSized() : a(0), b(0) {}
  virtual ~SameSized() {}
  void* header[5];
  int32_t a, b;
};

double Seconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void Report(const char* what, long count, double seconds) {
  printf("%-36s %10ld in %7.3f s  %12.0f per second\n", what, count, seconds, count / seconds);
}

}  // namespace

int main(int argc, char** argv) {
  long count = argc > 1 ? atol(argv[1]) : 10000000;
  RuntimeClass* root = RuntimeNewClass(nullptr, 0, 0, 0, 0, 0);
  root->instanceSize = 24;
  RuntimeClass* c = RuntimeNewClass(root, 0, 0, 0, 0, 0);
  c->instanceSize = (int32_t)sizeof(SameSized);

  double start = Seconds();
  for (long i = 0; i < count; i++) RuntimeUnlockObject(RuntimeNewObject(c));
  Report("RuntimeNewObject + RuntimeUnlockObject", count, Seconds() - start);

  start = Seconds();
  for (long i = 0; i < count; i++) {
    SameSized* volatile p = new SameSized();
    delete p;
  }
  Report("new + delete (same size)", count, Seconds() - start);

  // Many objects alive at once: the live list and the allocator's pools.
  const long batch = 1000;
  RuntimeObject* live[batch];
  start = Seconds();
  for (long i = 0; i < count; i += batch) {
    for (long j = 0; j < batch; j++) live[j] = RuntimeNewObject(c);
    for (long j = 0; j < batch; j++) RuntimeUnlockObject(live[j]);
  }
  Report("same, 1000 alive at a time", count, Seconds() - start);
  return 0;
}
