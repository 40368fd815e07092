// The clock of the benchmarks and the two ways they time a piece of work.
#pragma once
#include <time.h>

// Seconds on the monotonic clock.
inline double BenchNow() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// The mean time of rounds runs of f.
template <typename F>
double BenchMeanTime(int rounds, F f) {
  double start = BenchNow();
  for (int i = 0; i < rounds; ++i) f();
  return (BenchNow() - start) / rounds;
}

// The shortest of rounds runs of f (the least disturbed by other work on a
// shared machine).
template <typename F>
double BenchBestTime(int rounds, F f) {
  double best = 1e9;
  for (int i = 0; i < rounds; ++i) {
    double start = BenchNow();
    f();
    double t = BenchNow() - start;
    if (t < best) best = t;
  }
  return best;
}

// The shortest times of rounds runs of f and of g, taken in turn (f, g, f,
// g, ...), so that a change of load on a shared machine meets both alike.
template <typename F, typename G>
void BenchBestTimes(int rounds, F f, G g, double* bestF, double* bestG) {
  *bestF = *bestG = 1e9;
  for (int i = 0; i < rounds; ++i) {
    double start = BenchNow();
    f();
    double t = BenchNow() - start;
    if (t < *bestF) *bestF = t;
    start = BenchNow();
    g();
    t = BenchNow() - start;
    if (t < *bestG) *bestG = t;
  }
}
