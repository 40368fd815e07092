// The monotonic clock of the benchmarks and the mean time of a routine.
#pragma once
#include <time.h>

inline double Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Seconds per call of f, over rounds calls.
template <typename F>
double Time(int rounds, F f) {
  double start = Now();
  for (int i = 0; i < rounds; ++i) f();
  return (Now() - start) / rounds;
}
